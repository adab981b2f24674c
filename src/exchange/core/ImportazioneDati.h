#pragma once

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class Transazione;

/// How an import went: the records taken (or that would be taken, in a
/// trial), the problems met and the warnings. A problem stops a real import
/// and leaves the database as it was; a warning names a record left out or
/// read differently from its bytes, or a donation file that could not be
/// read and was skipped: the import goes on, and says so at its end.
struct EsitoImportazione {
    bool riuscita = false;
    int importati = 0;
    QStringList problemi;
    QStringList avvisi;
    /// The donation files skipped, by name ("12.DBF"); each also has its warning.
    QStringList fileSaltati;
};

/// The one-time import of the old program's dBASE registers: donors,
/// donations and supporters. Each import replaces its tables in one unit of
/// work, all or nothing, and writes no journal rows.
class ImportazioneDati {
public:
    enum class Registro { Donatori, Donazioni, Simpatizzanti };

    /// A donor whose donation file is looked for: code and card number.
    using DonatoreDaCercare = QPair<QString, int>;

    explicit ImportazioneDati(QSqlDatabase db);

    /// A trial reads and checks everything, reports every problem and
    /// writes nothing.
    bool prova = false;
    /// Progress: value and maximum of the import's bar.
    std::function<void(int valore, int massimo)> suAvanzamento;
    /// Each line of the donations log, as it is written.
    std::function<void(const QString& riga)> suRigaLog;

    /// DONATORI joined with DATIDON from the folder: the donor rows, their
    /// enablement and award rows; the donor's other rows go with the old donors.
    EsitoImportazione ImportaDonatori(const QString& cartella);
    /// One file per donor, named by the code, in the folder; the log (when a
    /// path is given) lists the files read. Without a list the donors are
    /// those of the database.
    EsitoImportazione ImportaDonazioni(const QString& cartellaDonazioni, const QString& fileLog,
                                       const QList<DonatoreDaCercare>& donatori = {});
    /// SIMPATIZ from the folder, numbered from 0 in name order.
    EsitoImportazione ImportaSimpatizzanti(const QString& cartella);

    /// Several imports as one: in a trial each is tried (the donations on the
    /// donors of the folder when those are tried too); for real they run in
    /// one transaction, so a failure of any leaves the database as it was.
    /// One result per register, up to the first that failed.
    QList<EsitoImportazione> Importa(const QList<Registro>& registri, const QString& cartella,
                                     const QString& cartellaDonazioni, const QString& fileLog);

    /// Rows now in the tables that an import would replace.
    qint64 RigheEsistenti(Registro registro) const;

    /// The donors an import of this folder would bring, code and card, to
    /// try the donations of a folder not imported yet.
    static QList<DonatoreDaCercare> DonatoriDelleCartella(const QString& cartella, QString* errore);

    inline static const QString kDonazioniNonTrovate = QStringLiteral("Cartella DONAZIONI non trovata!");

private:
    void avanza(int valore, int massimo) const;
    QList<DonatoreDaCercare> donatoriDelDatabase(QString* errore) const;
    /// Commits the import and sets the table's generator to its last number.
    void concludi(Transazione& transazione, const QString& generatore, const QString& tabella,
                  const QString& colonna, EsitoImportazione* esito);

    [[nodiscard]] bool impostaGeneratore(const QString& generatore, const QString& tabella, const QString& colonna,
                           QString* errore) const;

    QSqlDatabase m_db;
    /// Inside Importa(): the generators are set once everything is committed.
    bool m_inUnaTransazione = false;
    struct Generatore {
        QString nome;
        QString tabella;
        QString colonna;
    };
    QList<Generatore> m_generatori;
};
