/*
 * Reads, normalises, checks and writes one label sheet's row of TB_IMPOSTAETICHETTE. leggi and
 * salva share kColonne, so the SELECT's value indexes and the bound values follow a single column
 * order. effettive gives the values a sheet is laid out with, while controlla gives the reason a
 * row cannot be stored.
 */
#include "ImpostazioniEtichette.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// leggi's value indexes and salva's bind order both depend on this order; a new column must be
// added to all three together.
const QString kColonne = QStringLiteral(
    "STIPO, NPAGEWIDTH, NPAGEHEIGHT, NMARGSX, NMARGDX, NMARGSUP, NMARGINF, NCOLONNE, NINTERSPCOL, NRIGHE, "
    "NCOLVUOTE, NRIGHEVUOTE, NETICHETTE, NDIMFONT, SFONT, BFONTBOLD");

double positivo(double valore, double ripiego) {
    return valore > 0 ? valore : ripiego;
}

} // namespace

ImpostazioniEtichette ImpostazioniEtichette::nuove(const QString& tipo) {
    ImpostazioniEtichette i;
    i.tipo = tipo;
    return i;
}

std::optional<ImpostazioniEtichette> ImpostazioniEtichette::leggi(QSqlDatabase db, const QString& tipo,
                                                                  QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM TB_IMPOSTAETICHETTE WHERE STIPO = ?").arg(kColonne));
    q.addBindValue(tipo);
    if (!q.exec()) {
        if (errore)
            *errore = q.lastError().text();
        return std::nullopt;
    }
    // No row gives nullopt with *errore untouched, so a caller tells absence from failure only by
    // the error text.
    if (!q.next())
        return std::nullopt;
    ImpostazioniEtichette i;
    i.tipo = q.value(0).toString().trimmed();
    i.larghezzaPagina = q.value(1).toDouble();
    i.altezzaPagina = q.value(2).toDouble();
    i.margineSx = q.value(3).toDouble();
    i.margineDx = q.value(4).toDouble();
    i.margineSup = q.value(5).toDouble();
    i.margineInf = q.value(6).toDouble();
    i.colonne = q.value(7).toInt();
    i.spazioColonne = q.value(8).toDouble();
    i.righe = q.value(9).toInt();
    i.colonneVuote = q.value(10).toInt();
    i.righeVuote = q.value(11).toInt();
    i.etichette = q.value(12).toInt();
    i.dimensioneFont = q.value(13).toDouble();
    i.font = q.value(14).toString().trimmed();
    const QString grassetto = q.value(15).toString().trimmed();
    // An empty or null BFONTBOLD counts as bold, matching a new row's default; otherwise only "S"
    // does.
    i.grassetto = grassetto.isEmpty() || grassetto == QLatin1String("S");
    return i;
}

ImpostazioniEtichette ImpostazioniEtichette::effettive() const {
    ImpostazioniEtichette e = *this;
    // Only page size, columns, column space, rows and font size fall back; the margins are kept as
    // stored, even when zero or negative.
    e.larghezzaPagina = positivo(larghezzaPagina, 210);
    e.altezzaPagina = positivo(altezzaPagina, 297);
    e.colonne = colonne > 0 ? colonne : 2;
    // A negative column space becomes 0.
    e.spazioColonne = positivo(spazioColonne, 0);
    e.righe = righe > 0 ? righe : 5;
    e.dimensioneFont = positivo(dimensioneFont, 8);
    if (e.font.trimmed().isEmpty())
        e.font = QStringLiteral("Arial");
    // A position stored for a larger sheet is brought onto this one.
    e.colonneVuote = qBound(0, colonneVuote, e.colonne - 1);
    e.righeVuote = qBound(0, righeVuote, e.righe - 1);
    e.etichette = qMax(0, etichette);
    return e;
}

bool ImpostazioniEtichette::salva(QSqlDatabase db, QString* errore) const {
    QSqlQuery q(db);
    // UPDATE OR INSERT … MATCHING (STIPO) updates the kind's row or creates it in one statement.
    q.prepare(QStringLiteral("UPDATE OR INSERT INTO TB_IMPOSTAETICHETTE (%1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) MATCHING (STIPO)")
                  .arg(kColonne));
    // Bold is stored as "S" or "N", which leggi reads back.
    for (const QVariant& valore :
         {QVariant(tipo), QVariant(larghezzaPagina), QVariant(altezzaPagina), QVariant(margineSx),
          QVariant(margineDx), QVariant(margineSup), QVariant(margineInf), QVariant(colonne),
          QVariant(spazioColonne), QVariant(righe), QVariant(colonneVuote), QVariant(righeVuote),
          QVariant(etichette), QVariant(dimensioneFont), QVariant(font.trimmed()),
          QVariant(grassetto ? QStringLiteral("S") : QStringLiteral("N"))})
        q.addBindValue(valore);
    if (!q.exec()) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    return true;
}

// Checks the values as entered, not effettive(), and returns the first rule that fails; used
// positions beyond the sheet pass, since effettive brings them back onto it.
QString ImpostazioniEtichette::controlla() const {
    if (righe < 1 || colonne < 1)
        return QStringLiteral("Il foglio deve avere almeno una riga e una colonna di etichette.");
    if (larghezzaPagina <= 0 || altezzaPagina <= 0)
        return QStringLiteral("Indicare l'altezza e la larghezza della pagina.");
    if (margineSup + margineInf >= altezzaPagina || margineSx + margineDx >= larghezzaPagina)
        return QStringLiteral("I margini non lasciano spazio per le etichette.");
    if (colonneVuote < 0 || righeVuote < 0 || etichette < 0)
        return QStringLiteral("Le etichette vuote e il numero di etichette non possono essere negativi.");
    return {};
}
