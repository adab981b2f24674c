/*
 * Anonymises one ex-donor's register row. Esegui reads the row, refuses unknown cards and states
 * other than X, D and P, and collects through cambia only the columns whose value would change,
 * each with a readable line. A dry run stops there. Otherwise one transaction sets a context
 * variable, updates the donor, clears his donation notes, masks the matching history rows and
 * writes his journal row before committing. Each step runs only when the previous one succeeded.
 */
#include "AnonimizzazioneDonatore.h"

#include "ContestoOperatore.h"
#include "ErroreSql.h"
#include "Transazione.h"

#include <QDate>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString kAnonimo = QStringLiteral("ANONIMO");
const QString kCancellato = QStringLiteral("(anonimizzato)");

// Renders a value for the change list: null as "-", dates as dd/MM/yyyy, bytes as UTF-8 text,
// anything else trimmed. The result is cut to 40 characters.
QString testo(const QVariant& valore) {
    if (valore.isNull())
        return QStringLiteral("-");
    if (valore.typeId() == QMetaType::QDate)
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valore.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valore.toByteArray()).left(40);
    return valore.toString().trimmed().left(40);
}

// Runs one statement with positional values. On failure it writes the driver's error text to
// *errore, which must not be null.
bool esegui(QSqlDatabase db, const QString& sql, const QVariantList& valori, QString* errore) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    // A SELECT runs its functions only when its row is fetched.
    if (q.exec() && (!q.isSelect() || q.next()))
        return true;
    *errore = TestoErrore(q.lastError());
    return false;
}

} // namespace

AnonimizzazioneDonatore::AnonimizzazioneDonatore(QSqlDatabase db, const ContestoGiornale& contesto)
    : m_db(db), m_contesto(contesto) {}

const QStringList& AnonimizzazioneDonatore::ColonneCancellate() {
    static const QStringList colonne = {
        QStringLiteral("SNOME"),           QStringLiteral("SIN"),           QStringLiteral("SCODFISC"),
        QStringLiteral("SLIBR_SANITARIO"), QStringLiteral("SINDIRIZZO"),    QStringLiteral("SCAP"),
        QStringLiteral("SNATO_A"),         QStringLiteral("STELEFONO"),     QStringLiteral("STELEFONO2"),
        QStringLiteral("STELEFONO3"),      QStringLiteral("SEMAIL"),        QStringLiteral("SPROFESSIONE"),
        QStringLiteral("ID_FAMIGLIA"),     QStringLiteral("ITIPODOC"),      QStringLiteral("SNUMDOC0"),
        QStringLiteral("DDOCDEL0"),        QStringLiteral("SDOCRILASCDA0"), QStringLiteral("SNUMDOC1"),
        QStringLiteral("DDOCDEL1"),        QStringLiteral("SDOCRILASCDA1"), QStringLiteral("SNUMDOC2"),
        QStringLiteral("DDOCDEL2"),        QStringLiteral("SDOCRILASCDA2"), QStringLiteral("MNOTE"),
        QStringLiteral("DINFORMATIVA"),    QStringLiteral("SCONSENSO_SMS"), QStringLiteral("SCONSENSO_EMAIL"),
        QStringLiteral("SCONSENSO_POSTA")};
    return colonne;
}

EsitoAnonimizzazione AnonimizzazioneDonatore::Esegui(int tessera, bool prova) {
    EsitoAnonimizzazione esito;
    QSqlQuery lettura(m_db);
    lettura.prepare(QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = ?"));
    lettura.addBindValue(tessera);
    if (!lettura.exec()) {
        esito.errore = TestoErrore(lettura.lastError());
        return esito;
    }
    if (!lettura.next()) {
        esito.errore = QStringLiteral("Donatore con tessera %1 inesistente.").arg(tessera);
        return esito;
    }
    const QSqlRecord riga = lettura.record();
    // Compared trimmed, so "X " counts as "X".
    const QString stato = riga.value(QStringLiteral("IDSTATO")).toString().trimmed();
    if (stato != QLatin1String("X") && stato != QLatin1String("D") && stato != QLatin1String("P")) {
        esito.errore =
            QStringLiteral("Si anonimizza solo un ex donatore (stato Ex o Deceduto, o Pensionato): "
                           "la tessera %1 è nello stato \"%2\".")
                .arg(tessera)
                .arg(stato);
        return esito;
    }

    // The new values of the columns this database has.
    QStringList colonne;
    QVariantList valori;
    const auto cambia = [&](const QString& colonna, const QVariant& nuovo) {
        const int indice = riga.indexOf(colonna);
        // Columns this database lacks, and values already equal or both null, are skipped. The
        // UPDATE and the change list then hold only real changes and may be empty.
        if (indice < 0 || riga.value(indice) == nuovo || (riga.value(indice).isNull() && nuovo.isNull()))
            return;
        colonne << colonna + QStringLiteral(" = ?");
        valori << nuovo;
        esito.modifiche
            << QStringLiteral("%1: %2 -> %3").arg(colonna, testo(riga.value(indice)), testo(nuovo));
    };
    cambia(QStringLiteral("SCOGNOME"), kAnonimo);
    // A birth date of 12/05/1970 becomes 01/01/1970. A date already on 1 January is left out as
    // unchanged, and an invalid or null date is not touched.
    const QDate nascita = riga.value(QStringLiteral("DNATO_IL")).toDate();
    if (nascita.isValid())
        cambia(QStringLiteral("DNATO_IL"), QDate(nascita.year(), 1, 1));
    for (const QString& colonna : ColonneCancellate()) {
        const int indice = riga.indexOf(colonna);
        if (indice >= 0)
            cambia(colonna, QVariant(riga.field(indice).metaType()));
    }
    QSqlQuery note(m_db);
    note.prepare(
        QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = ? AND SNOTE IS NOT NULL"));
    note.addBindValue(tessera);
    // Only reported, and only when the count runs and is above zero; the notes themselves are
    // cleared by the UPDATE further on.
    if (note.exec() && note.next() && note.value(0).toInt() > 0)
        esito.modifiche << QStringLiteral("Note di %1 donazioni cancellate").arg(note.value(0).toInt());
    // A dry run returns here with the planned changes and nothing written.
    if (prova) {
        esito.riuscita = true;
        return esito;
    }

    Transazione transazione(m_db);
    QString errore;
    // Read from the row fetched before any write, for the journal row below.
    const int numeroDonatore = riga.value(QStringLiteral("INUMDONATORE")).toInt();
    // RDB$SET_CONTEXT stores, in the USER_TRANSACTION namespace, the variable named by kAnonimizza
    // with the card as value, for the rest of this transaction. The && chain stops at the first
    // failing statement, and the donor UPDATE is skipped when there is nothing to change.
    bool fatto =
        esegui(m_db, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', ?, ?) FROM RDB$DATABASE"),
               {QString::fromLatin1(ContestoOperatore::kAnonimizza), tessera}, &errore) &&
        (colonne.isEmpty() || esegui(m_db,
                                     QStringLiteral("UPDATE TB_DONATORI SET %1 WHERE ITESSERA = ?")
                                         .arg(colonne.join(QStringLiteral(", "))),
                                     valori + QVariantList{tessera}, &errore)) &&
        esegui(
            m_db,
            QStringLiteral("UPDATE TB_DONAZIONI SET SNOTE = NULL WHERE ITESSERA = ? AND SNOTE IS NOT NULL"),
            {tessera}, &errore);
    // The history keeps that the columns changed, not what they held; the
    // anonymisation's own rows, just written, included.
    const QStringList personali =
        ColonneCancellate() + QStringList{QStringLiteral("SCOGNOME"), QStringLiteral("DNATO_IL")};
    QString elenco;
    // Values are bound in this order: SVECCHIO's replacement, the value SNUOVO keeps, SNUOVO's
    // replacement, the card, then one column name per placeholder. That makes 28 emptied columns
    // plus SCOGNOME and DNATO_IL, so 30 placeholders.
    QVariantList valoriStorico{kCancellato, kAnonimo, kCancellato, tessera};
    for (const QString& colonna : personali) {
        elenco += (elenco.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?"));
        valoriStorico << colonna;
    }
    // A null old or new value stays null, and a new value equal to "ANONIMO" stays. Every other
    // old or new value of those columns, and of the donation notes, becomes "(anonimizzato)".
    fatto =
        fatto &&
        esegui(m_db,
               QStringLiteral("UPDATE TB_STORICO SET SVECCHIO = IIF(SVECCHIO IS NULL, NULL, ?), "
                              "SNUOVO = IIF(SNUOVO IS NULL OR SNUOVO = ?, SNUOVO, ?) WHERE ITESSERA = ? AND "
                              "((STABELLA = 'TB_DONATORI' AND SCAMPO IN (%1)) OR "
                              "(STABELLA = 'TB_DONAZIONI' AND SCAMPO = 'SNOTE'))")
                   .arg(elenco),
               valoriStorico, &errore);
    // On failure it returns before the journal row and the commit.
    if (!fatto) {
        esito.errore = errore;
        return esito;
    }
    // The provincial office hears of the change as of any other of the donor.
    GiornaleEsportazioni(m_db, m_contesto)
        .RegistraEsportazione(TipoRiga::Donatore, numeroDonatore, Operazione::Modifica);
    // The journal row is written before the commit, inside the same transaction.
    if (!transazione.conferma()) {
        esito.errore = TestoErrore(transazione.errore());
        return esito;
    }
    esito.riuscita = true;
    return esito;
}
