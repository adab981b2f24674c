#pragma once

#include "LunghezzeColonne.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

/// The rules of saving the section's own row, TB_AZIENDA: the checks before
/// the save and the work after it (the whole-section group "Tutti" and the
/// president row of the journal for the provincial office).
class SalvataggioAzienda {
public:
    inline static const QString kTitolo = QStringLiteral("Sezione Luma");
    inline static const QString kPresidenteMancante =
        QStringLiteral("Per Continuare è obbligatorio inserire il Presidente della Sede!");
    inline static const QString kCellulareMancante =
        QStringLiteral("Per Continuare è obbligatorio inserire il Cellulare per la ricezione degli SMS dalla "
                       "sede provinciale!");
    inline static const QString kSezioneMancante =
        QStringLiteral("Per Continuare è obbligatorio selezionare una Sezione!");
    inline static const QString kNomeGruppoTutti = QStringLiteral("Tutti");

    /// The fields of the page "Sezione" with their labels, in the order checked.
    static QList<LunghezzeColonne::Campo> campi();

    explicit SalvataggioAzienda(QSqlDatabase db);

    /// President and mobile number as stored: a journal row is written only
    /// when a save changes them.
    void ricorda(const QSqlRecord& riga);
    bool presidenteCambiato(const QSqlRecord& riga) const;

    /// The checks before the save, in order; the first refusal names its column.
    std::optional<LunghezzeColonne::Eccesso> controlla(const QSqlRecord& riga) const;

    /// After the save of a row whose section is chosen: creates the group 0
    /// "Tutti" when no group 0 exists, and writes the section's president row
    /// of the journal when president or mobile changed. Until a section is
    /// chosen, both wait for a later save. False with the reason when a step
    /// fails; a failed journal row is tried again at the next save.
    [[nodiscard]] bool dopoSalvataggio(const QSqlRecord& riga, QString* errore);

    /// Creates the group 0 "Tutti" of the section when no group 0 exists:
    /// without it an operator could reach only the donors of a named group.
    [[nodiscard]] bool assicuraGruppoTutti(int idSezione, QString* errore);

private:
    QSqlDatabase m_db;
    LunghezzeColonne m_lunghezze;
    QString m_presidente;
    QString m_cellulare;
};
