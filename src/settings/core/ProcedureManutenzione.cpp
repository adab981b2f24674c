/*
 * Runs maintenance procedures on the database. Each procedure reports lines through the m_scrivi
 * callback and ends through fine(), which writes kFine and passes the procedure's result back.
 * Column additions read TB_DONATORI's columns from the system tables and add only the missing ones
 * in one ALTER TABLE. They then rebuild the history triggers when a history exists. SvuotaDatabase
 * runs all its deletions and generator resets in one transaction, writing each step's lines as its
 * statements are reached. Single statements go through esegui, which writes the engine's error
 * text.
 */
#include "ProcedureManutenzione.h"

#include "EseguiSql.h"
#include "StoricoModifiche.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

ProcedureManutenzione::ProcedureManutenzione(QSqlDatabase db, Scrittura scrivi)
    : m_db(db), m_scrivi(std::move(scrivi)) {}

bool ProcedureManutenzione::AggiungiCheckVerifica() {
    return aggiungiColonne(QStringLiteral("Aggiunta Check Verifica a Donatori"),
                           QStringLiteral("Aggiunta Check Verifica a Donatori Terminata"),
                           {{QStringLiteral("BVERIFICATO"), QStringLiteral("BOOLEANO")}});
}

bool ProcedureManutenzione::AggiungiCampiDocumenti() {
    return aggiungiColonne(QStringLiteral("Aggiunta Campi Documenti a Donatori"),
                           QStringLiteral("Aggiunta Campi Documenti a Donatori Terminata"),
                           {{QStringLiteral("ITIPODOC"), QStringLiteral("INTERO")},
                            {QStringLiteral("SNUMDOC0"), QStringLiteral("STRINGA15")},
                            {QStringLiteral("SNUMDOC1"), QStringLiteral("STRINGA15")},
                            {QStringLiteral("DDOCDEL0"), QStringLiteral("DATA")},
                            {QStringLiteral("DDOCDEL1"), QStringLiteral("DATA")},
                            {QStringLiteral("SDOCRILASCDA0"), QStringLiteral("STRINGA100")},
                            {QStringLiteral("SDOCRILASCDA1"), QStringLiteral("STRINGA100")}});
}

bool ProcedureManutenzione::SvuotaSecondoDocumento() {
    // Clears the second document's number, date and issuer on every donor, in one statement
    // confirmed on its own.
    m_scrivi(QStringLiteral("Aggiunta Campo PAssaporto a Donatori"));
    if (!esegui(
            QStringLiteral("UPDATE TB_DONATORI SET SNUMDOC1 = NULL, DDOCDEL1 = NULL, SDOCRILASCDA1 = NULL")))
        return fine(false);
    m_scrivi(QStringLiteral("Aggiunta Campo PAssaporto a Donatori Terminata"));
    return fine(true);
}

bool ProcedureManutenzione::SvuotaDatabase() {
    struct Passo {
        QString inizio;
        QStringList fine;
        QStringList istruzioni;
    };
    const QList<Passo> passi{
        {QStringLiteral("Pulizia Tabella Donatori"),
         {QStringLiteral("Pulizia Tabella Donatori Terminata")},
         // Every per-donor table goes with the donors: new donors taking the
         // card numbers again must not inherit awards, deliveries or intervals.
         {QStringLiteral("DELETE FROM TB_DONATORI"), QStringLiteral("DELETE FROM TB_ABILITAZIONI"),
          QStringLiteral("DELETE FROM TB_CONSEGNATI"), QStringLiteral("DELETE FROM TB_BENEMERENZE"),
          QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA <> 0"),
          QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO 0")}},
        {QStringLiteral("Pulizia Tabella Donazioni"),
         {QStringLiteral("Pulizia Tabella Donazioni Terminata")},
         {QStringLiteral("DELETE FROM TB_DONAZIONI")}},
        {QStringLiteral("Pulizia Tabella Etichette"),
         {QStringLiteral("Pulizia Tabella Etichette Terminata")},
         {QStringLiteral("DELETE FROM TB_ETICHETTE")}},
        {QStringLiteral("Pulizia Tabella Recupero Tessere"),
         {QStringLiteral("Pulizia Tabella Recupero Tessere Terminata")},
         {QStringLiteral("DELETE FROM TB_RECUP_TESS")}},
        {QStringLiteral("Pulizia Tabella Simpatizzanti"),
         {QStringLiteral("Pulizia Tabella Simpatizzanti Tessere"), QString()},
         {QStringLiteral("DELETE FROM TB_SIMPATIZZANTI"),
          QStringLiteral("SET GENERATOR GEN_TB_SIMPATIZZANTI_ID TO 0")}},
        {QStringLiteral("Pulizia Tabella Traguardi"),
         {QStringLiteral("Pulizia Tabella Traguardi Terminata")},
         {QStringLiteral("DELETE FROM TB_TRAGUARDI")}},
    };
    // All or nothing, in one transaction; each line is written as its work starts or ends.
    QStringList istruzioni;
    // righePrima maps a statement's index to the lines due before it runs: the end lines of the
    // previous step, then the start line of its own. The first step has indices 0 to 5, so index 0
    // gets "Pulizia Tabella Donatori". Index 6 gets "Pulizia Tabella Donatori Terminata" and
    // "Pulizia Tabella Donazioni".
    QHash<int, QStringList> righePrima;
    // Lines not yet tied to a statement: a step's start line until its first statement, then its
    // end lines until the next step's first statement.
    QStringList righeInSospeso;
    for (const Passo& passo : passi) {
        righeInSospeso << passo.inizio;
        for (const QString& sql : passo.istruzioni) {
            righePrima.insert(int(istruzioni.size()), righeInSospeso);
            righeInSospeso.clear();
            istruzioni << sql;
        }
        righeInSospeso << passo.fine;
    }
    QString errore;
    const bool riuscito = EseguiInTransazionePropria(
        m_db, istruzioni,
        [this, &righePrima](int indice) {
            // Indices with no entry yield an empty list and write nothing.
            for (const QString& riga : righePrima.value(indice))
                m_scrivi(riga);
        },
        &errore);
    // On failure, the engine's reason and kFine are written, and the pending end lines are
    // dropped.
    if (!riuscito) {
        m_scrivi(QStringLiteral("Errore: ") + errore);
        return fine(false);
    }
    // The last step's end lines have no following statement, so they are written only after
    // success.
    for (const QString& riga : std::as_const(righeInSospeso))
        m_scrivi(riga);
    return fine(true);
}

bool ProcedureManutenzione::aggiungiColonne(const QString& inizio, const QString& fineLavoro,
                                            const QList<Colonna>& colonne) {
    m_scrivi(inizio);
    QSqlQuery q(m_db);
    // RDB$FIELD_NAME is a fixed-width column, so TRIM is needed for the names to match exactly.
    q.prepare(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                             "WHERE RDB$RELATION_NAME = 'TB_DONATORI'"));
    if (!q.exec()) {
        m_scrivi(QStringLiteral("Errore: impossibile leggere le colonne di TB_DONATORI."));
        return fine(false);
    }
    QStringList esistenti;
    while (q.next())
        esistenti << q.value(0).toString();
    QStringList presenti;
    QStringList aggiunte;
    for (const Colonna& colonna : colonne) {
        // The comparison is exact, so the names given must match the stored column names character
        // for character.
        if (esistenti.contains(colonna.nome))
            presenti << colonna.nome;
        else
            aggiunte << QStringLiteral("ADD %1 %2").arg(colonna.nome, colonna.dominio);
    }
    if (!presenti.isEmpty())
        m_scrivi(presenti.size() == 1
                     ? QStringLiteral("Il campo %1 esiste già in TB_DONATORI.").arg(presenti.first())
                     : QStringLiteral("I campi %1 esistono già in TB_DONATORI.")
                           .arg(presenti.join(QStringLiteral(", "))));
    // When every column already exists, no ALTER runs, no end line is written and the result is
    // success.
    if (aggiunte.isEmpty())
        return fine(true);
    // All missing columns go in one statement, e.g. "ALTER TABLE TB_DONATORI ADD BVERIFICATO
    // BOOLEANO", so they are added together or not at all.
    if (!esegui(QStringLiteral("ALTER TABLE TB_DONATORI ") + aggiunte.join(QStringLiteral(", "))))
        return fine(false);
    // The history follows the new columns too.
    QString errore;
    // Triggers are rebuilt only when StoricoModifiche::Presente finds a history. A failure after
    // the ALTER still leaves the new columns in place.
    if (StoricoModifiche::Presente(m_db) && !StoricoModifiche::CreaTrigger(m_db, &errore)) {
        m_scrivi(QStringLiteral("Errore: ") + errore);
        return fine(false);
    }
    m_scrivi(fineLavoro);
    return fine(true);
}

bool ProcedureManutenzione::esegui(const QString& sql) {
    QString errore;
    // The statement runs with no bound values and is confirmed by EseguiEConferma itself.
    if (EseguiEConferma(m_db, sql, {}, &errore))
        return true;
    m_scrivi(QStringLiteral("Errore: ") + errore);
    return false;
}

// Every procedure ends here, so kFine is written once, whatever the outcome.
bool ProcedureManutenzione::fine(bool riuscita) {
    m_scrivi(kFine);
    return riuscita;
}
