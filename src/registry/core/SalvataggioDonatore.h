#pragma once

#include "ControlliDonatore.h"
#include "GiornaleEsportazioni.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

/// A change of the awards grid waiting for the donor's save.
struct ConsegnaBenemerenza {
    int traguardo = 0; ///< IDTRAGUARDO
    bool consegnata = false;
    QDate data; ///< DCONSEGNA; empty when not handed over
};

/// What the operator asks to save: the record as it stands on the screen and
/// the working values of the screen.
struct RichiestaSalvataggio {
    bool inserimento = true;
    Archivio archivio = Archivio::Donatori;
    QVariantMap valori; ///< columns of TB_DONATORI by name, ITESSERA included
    /// The row as it was read when the edit began. When given, a change
    /// writes only the columns the operator changed since, so that what
    /// another workstation wrote meanwhile (a donation's new state, say) is
    /// kept; a column changed both here and there is a conflict, and nothing
    /// is written.
    QVariantMap originali;
    int tesseraIniziale = 0; ///< card number when the edit or insert began
    int tesseraRecuperata = 0;
    bool donatoreCambiato = false; ///< state, sex, birth date, group or Rh changed: a journal row goes out
    /// The state selector was used during the edit: today becomes the state
    /// date and an exams or suspension state leaves today's entry, with the
    /// save and never without it.
    bool statoScelto = false;
    QMap<QString, bool> abilitazioni;       ///< enablement by donation type, changed in the grid
    QList<ConsegnaBenemerenza> benemerenze; ///< award rows changed in the grid
    /// The operator saw the tax-code warnings and goes on.
    bool avvisiAccettati = false;
};

/// How a save ended.
struct EsitoSalvataggio {
    bool salvato = false;
    std::optional<RifiutoDonatore> rifiuto; ///< a check refused the record; nothing written
    /// The tax code disagrees with the person's data or another donor holds
    /// it: nothing written until the operator accepts (avvisiAccettati).
    QStringList avvisi;
    int tesseraProposta = 0; ///< another workstation took the number: the next free one
    int tessera = 0;         ///< the card number saved
    /// After a conflict: the row as the other workstation left it, and the
    /// same with the operator's own changes on top. Saving valoriUniti with
    /// valoriAttuali as the originals writes the operator's changes over and
    /// keeps the rest of the other's.
    QVariantMap valoriAttuali;
    QVariantMap valoriUniti;
};

/// Saves a donor with every row that goes with him, in one transaction: the
/// clean-up of whatever a new number still holds, the donor row, enablement,
/// renumbering of every per-donor row, award and delivery rows and the journal
/// rows. A failure at any point writes nothing; the journal's own failures
/// stay marks on the rows, as everywhere.
class SalvataggioDonatore {
public:
    /// operatore names the delivery rows; recupero is the workstation's
    /// "RecupTessere", used for the number proposed after a clash.
    SalvataggioDonatore(QSqlDatabase db, const ContestoGiornale& contesto, const QString& operatore,
                        bool recupero);

    /// Runs the checks, then saves. On a refusal or a failure nothing is
    /// written and the caller keeps the record in edit.
    EsitoSalvataggio Salva(const RichiestaSalvataggio& richiesta);

private:
    QDate oggi() const;
    [[nodiscard]] bool scrivi(const RichiestaSalvataggio& richiesta, QString* errore);
    [[nodiscard]] bool liberaNumero(int tessera, QString* errore);
    [[nodiscard]] bool scriviRiga(const RichiestaSalvataggio& richiesta, QString* errore);
    [[nodiscard]] bool soloCambiate(const RichiestaSalvataggio& richiesta, QStringList* colonne, QVariantList* parametri,
                      QString* errore);
    [[nodiscard]] bool abilita(int tessera, const RichiestaSalvataggio& richiesta, QString* errore);
    [[nodiscard]] bool rinumera(int vecchia, int nuova, QString* errore);
    [[nodiscard]] bool benemerenze(int tessera, const QList<ConsegnaBenemerenza>& cambiate, QString* errore);
    [[nodiscard]] bool consegne(int tessera, QString* errore);
    [[nodiscard]] bool esegui(const QString& sql, const QVariantList& valori, QString* errore);
    EsitoSalvataggio conflitto(int tessera);

    QSqlDatabase m_db;
    ContestoGiornale m_contesto;
    QString m_operatore;
    bool m_recupero;
    QVariantMap m_attuali; ///< the row found changed by another workstation
    QVariantMap m_uniti;   ///< the same with the operator's changes on top
};
