/*
 * Gathers every row the database holds under one card number into a single JSON document and
 * writes it to a file. Raccogli reads the donor's TB_DONATORI row first and stops when it is
 * missing. It then runs the statement istruzione returns for each Sezioni key, in list order,
 * binding the card number to every placeholder. righe turns each result row into an object of
 * trimmed column names and values converted by valoreJson. ScriviJson writes the indented document
 * through ScritturaCompleta.
 */
#include "DatiPersona.h"

#include "ErroreSql.h"
#include "ScritturaCompleta.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace DatiPersona {

namespace {

// A null stays JSON null; dates and times become ISO text, date-times are written without a zone,
// byte arrays are read as UTF-8, integers and doubles stay numbers, and every other type becomes
// trimmed text.
QJsonValue valoreJson(const QVariant& valore) {
    if (valore.isNull())
        return QJsonValue::Null;
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return valore.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return valore.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::QTime:
        return valore.toTime().toString(Qt::ISODate);
    case QMetaType::QByteArray: // text blobs come back as UTF-8 bytes
        return QString::fromUtf8(valore.toByteArray());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return valore.toLongLong();
    case QMetaType::Double:
        return valore.toDouble();
    default:
        return valore.toString().trimmed();
    }
}

// Appends to risultato instead of replacing it; a failed statement returns false with the engine's
// text before any row is added.
bool righe(QSqlDatabase db, const QString& sql, const QVariantList& valori, QJsonArray* risultato,
           QString* errore) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    while (q.next()) {
        const QSqlRecord record = q.record();
        QJsonObject riga;
        // Every column becomes a key, so the 'consegne' rows also carry SCONSEGNA beside the
        // columns of D.*.
        for (int i = 0; i < record.count(); ++i)
            riga.insert(record.fieldName(i).trimmed(), valoreJson(q.value(i)));
        risultato->append(riga);
    }
    return true;
}

// The statement of each section; every value bound is the card number.
QString istruzione(const QString& chiave) {
    if (chiave == QLatin1String("donazioni"))
        return QStringLiteral("SELECT * FROM TB_DONAZIONI WHERE ITESSERA = ? ORDER BY SDATA, INUMDONAZIONE");
    if (chiave == QLatin1String("benemerenze"))
        return QStringLiteral("SELECT * FROM TB_BENEMERENZE WHERE ITESSERA = ? ORDER BY IDTRAGUARDO");
    if (chiave == QLatin1String("consegne"))
        return QStringLiteral("SELECT C.SDESCRIZIONE AS SCONSEGNA, D.* FROM TB_CONSEGNATI D "
                              "LEFT JOIN TB_CONSEGNE C ON C.ICONSEGNA = D.ICONSEGNA WHERE D.ITESSERA = ? "
                              "ORDER BY D.ICONSEGNA");
    if (chiave == QLatin1String("abilitazioni"))
        return QStringLiteral("SELECT * FROM TB_ABILITAZIONI WHERE ITESSERA = ? ORDER BY IDTIPODONAZ");
    if (chiave == QLatin1String("intervalli"))
        return QStringLiteral("SELECT * FROM TB_INTERVALLI WHERE ITESSERA = ? ORDER BY IDTIPODONAZOLD, "
                              "IDTIPODONAZNEW");
    if (chiave == QLatin1String("giornale"))
        // Donor rows carry his INUMDONATORE, donation rows their INUMDONAZIONE.
        return QStringLiteral(
            "SELECT * FROM TB_ESPORTAZIONI E WHERE (E.STIPO = 'T' AND E.IDDON = (SELECT INUMDONATORE FROM "
            "TB_DONATORI WHERE ITESSERA = ?)) OR (E.STIPO = 'Z' AND E.IDDON IN (SELECT INUMDONAZIONE FROM "
            "TB_DONAZIONI WHERE ITESSERA = ?)) ORDER BY E.IPROGESPORTAZIONE");
    // Any key not matched above reads TB_STORICO, so a new section key without its own branch
    // would silently get the change history.
    return QStringLiteral("SELECT * FROM TB_STORICO WHERE ITESSERA = ? ORDER BY ID_STORICO");
}

} // namespace

// Raccogli fills the sections in this order, one JSON key per chiave.
const QList<Sezione>& Sezioni() {
    static const QList<Sezione> sezioni = {
        {QStringLiteral("donazioni"), QStringLiteral("Donazioni")},
        {QStringLiteral("benemerenze"), QStringLiteral("Benemerenze")},
        {QStringLiteral("consegne"), QStringLiteral("Consegne")},
        {QStringLiteral("abilitazioni"), QStringLiteral("Abilitazioni")},
        {QStringLiteral("intervalli"), QStringLiteral("Intervalli personalizzati")},
        {QStringLiteral("giornale"), QStringLiteral("Comunicazioni alla sede provinciale")},
        {QStringLiteral("storico"), QStringLiteral("Storico delle modifiche")},
    };
    return sezioni;
}

bool Raccogli(QSqlDatabase db, int tessera, QJsonObject* documento, QString* errore) {
    QJsonArray donatore;
    if (!righe(db, QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = ?"), {tessera}, &donatore,
               errore))
        return false;
    // An unknown card gives an error instead of a document of empty sections.
    if (donatore.isEmpty()) {
        *errore = QStringLiteral("Donatore con tessera %1 inesistente.").arg(tessera);
        return false;
    }
    QJsonObject risultato;
    risultato.insert(QStringLiteral("tessera"), tessera);
    risultato.insert(QStringLiteral("generato"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    risultato.insert(QStringLiteral("donatore"), donatore.first());
    // documento is assigned only after every section has been read, so a failure midway leaves it
    // unchanged.
    for (const Sezione& sezione : Sezioni()) {
        const QString sql = istruzione(sezione.chiave);
        QJsonArray elenco;
        // One bound value per '?': 'giornale' has two placeholders and every other section has
        // one, and the card number fills them all.
        if (!righe(db, sql, QVariantList(sql.count(QLatin1Char('?')), tessera), &elenco, errore))
            return false;
        risultato.insert(sezione.chiave, elenco);
    }
    *documento = risultato;
    return true;
}

bool ScriviJson(const QString& percorso, const QJsonObject& documento, QString* errore) {
    ScritturaCompleta file(percorso);
    if (!file.apri()) {
        *errore = file.errore();
        return false;
    }
    file.write(QJsonDocument(documento).toJson(QJsonDocument::Indented));
    // Success is decided by conferma; otherwise its error text is passed on.
    if (file.conferma())
        return true;
    *errore = file.errore();
    return false;
}

} // namespace DatiPersona
