/*
 * Fills the work table TB_ETICHETTE for one donation and builds the report that prints it. Riempi
 * reads the donation and its donor through leggiDonazione. In one transaction it then replaces the
 * table's rows with blank rows for the used sheet positions, followed by the donation's labels.
 * Leggi reads the table back, adds the printed code line, card number and date, and for a sheet
 * reorders the rows with FoglioEtichette::ordineDiStampa. PreparaFoglio lays out the label band
 * from the sheet's geometry and PreparaSingola loads a stored template; both register the rows
 * under kDati, so Riempi runs before Leggi and Leggi's rows feed the Prepara call.
 */
#include "EtichetteDonazione.h"

#include "ColonneGruppo.h"
#include "DatiMemoria.h"
#include "DatiSql.h"
#include "Report.h"
#include "Transazione.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Code line printed on a non-blank label whose code does not read as a number above 0, as decided
// in Leggi.
const QString kPrimaDonazione = QStringLiteral("1ª DONAZIONE");

// The values of one donation that Riempi writes unchanged to every non-blank label row.
struct Donazione {
    int tessera = 0;
    QDate data;
    QString codice;
    QString donatore;
    QString gruppo;
};

// Looks a column up by name in the row set; a column the row set lacks gives an empty string
// rather than an error, and values come back trimmed.
QString campo(const RigheDati& righe, const QVariantList& riga, const char* nome) {
    const int i = righe.indice(QLatin1String(nome));
    return i < 0 ? QString() : riga.at(i).toString().trimmed();
}

// Two lookups in order: the donation row gives card number and date, then the donor row found by
// that card number gives code, name and group. Fails with the reason in *errore when either row is
// missing or a query fails.
bool leggiDonazione(QSqlDatabase db, int numero, Donazione& d, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ITESSERA, SDATA FROM TB_DONAZIONI WHERE INUMDONAZIONE = ?"));
    q.addBindValue(numero);
    if (!q.exec()) {
        *errore = q.lastError().text();
        return false;
    }
    if (!q.next()) {
        *errore = QStringLiteral("Donazione n° %1 non trovata.").arg(numero);
        return false;
    }
    d.tessera = q.value(0).toInt();
    d.data = q.value(1).toDate();
    ColonneGruppo donatore(
        db,
        std::make_shared<DatiSql>(db, QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = :ITESSERA"),
                                  QVariantMap{{QStringLiteral("ITESSERA"), d.tessera}}),
        false);
    RigheDati righe;
    if (!donatore.leggi({}, righe, *errore))
        return false;
    // Only the first donor row is used; an empty result counts as a missing donor, not as a
    // database error.
    if (righe.righe.isEmpty()) {
        *errore = QStringLiteral("Donatore con tessera n° %1 non trovato.").arg(d.tessera);
        return false;
    }
    const QVariantList& r = righe.righe.first();
    d.codice = campo(righe, r, "ICODICE");
    // The name reads surname, space, name, then " in " and the SIN value only when that is not
    // empty, then the birth date in brackets.
    d.donatore = campo(righe, r, "SCOGNOME") + QLatin1Char(' ') + campo(righe, r, "SNOME");
    const QString in = campo(righe, r, "SIN");
    if (!in.isEmpty())
        d.donatore += QStringLiteral(" in ") + in;
    const QDate nato = r.at(righe.indice(QStringLiteral("DNATO_IL"))).toDate();
    // An invalid or null birth date still appends " ()".
    d.donatore +=
        QStringLiteral(" (%1)").arg(nato.isValid() ? nato.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    d.gruppo = campo(righe, r, "StaGruppo");
    return true;
}

// ordine 0 marks a blank row and 1 a label; Leggi tells them apart only by this value.
bool inserisci(QSqlQuery& q, const QVariant& codice, const QVariant& data, const QVariant& donatore,
               const QVariant& gruppo, int ordine) {
    for (const QVariant& v : {codice, data, donatore, gruppo, QVariant(ordine)})
        q.addBindValue(v);
    return q.exec();
}

} // namespace

bool EtichetteDonazione::DaOffrire(QSqlDatabase db, int numeroDonazione, const QDate& oggi, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT T.BSTAMPAETICHETTE FROM TB_DONAZIONI Z "
                             "JOIN TB_TIPODONAZIONI T ON T.IDTIPODONAZ = Z.IDTIPO "
                             "WHERE Z.INUMDONAZIONE = ? AND Z.SDATA = ?"));
    q.addBindValue(numeroDonazione);
    q.addBindValue(oggi);
    if (!q.exec()) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    // True only when a row matches both the number and the date oggi and the type's
    // BSTAMPAETICHETTE is "S" after trimming; a missing donation gives false with *errore left
    // untouched.
    return q.next() && q.value(0).toString().trimmed() == QLatin1String("S");
}

bool EtichetteDonazione::Riempi(QSqlDatabase db, int numeroDonazione,
                                const ImpostazioniEtichette& impostazioni, bool singola, Esito* esito,
                                QString* errore) {
    Donazione d;
    if (!leggiDonazione(db, numeroDonazione, d, errore))
        return false;
    const FoglioEtichette foglio(impostazioni);
    // A single-label printer has no sheet, so no blank rows. Example: 15 rows, 1 used column and 4
    // used labels give 1 × 15 + 4 = 19 blanks.
    const int vuote = singola ? 0 : foglio.posizioniUsate();
    const int etichette = foglio.impostazioni().etichette;
    Transazione transazione(db);
    QSqlQuery q(db);
    // The transaction is checked first so that one that did not start reports its own error rather
    // than the query's.
    if (!transazione.attiva() || !q.exec(QStringLiteral("DELETE FROM TB_ETICHETTE"))) {
        *errore = transazione.attiva() ? q.lastError().text() : transazione.errore().text();
        return false;
    }
    q.prepare(QStringLiteral(
        "INSERT INTO TB_ETICHETTE (ICODICE, SDATA, SDONATORE, SGRUPPO, IORDINE) VALUES (?, ?, ?, ?, ?)"));
    // Blanks go first with IORDINE 0, so Leggi's ORDER BY IORDINE puts them ahead of the labels
    // and ordineDiStampa can place them on the used positions.
    for (int i = 0; i < vuote; ++i)
        if (!inserisci(q, QString(), QVariant(), QString(), QString(), 0)) {
            *errore = q.lastError().text();
            return false;
        }
    // Every label row gets the same values; with etichette 0 only blanks are written.
    for (int i = 0; i < etichette; ++i)
        if (!inserisci(q, d.codice, d.data, d.donatore, d.gruppo, 1)) {
            *errore = q.lastError().text();
            return false;
        }
    if (!transazione.conferma()) {
        *errore = transazione.errore().text();
        return false;
    }
    if (esito) {
        esito->tessera = d.tessera;
        // Continuing the example with 3 labels, righe is 19 + 3 = 22; ultimoDonatore stays empty
        // when no label was written.
        esito->righe = vuote + etichette;
        esito->ultimoDonatore = etichette > 0 ? d.donatore : QString();
    }
    return true;
}

bool EtichetteDonazione::Leggi(QSqlDatabase db, int tessera, const FoglioEtichette* foglio, RigheDati* righe,
                               QString* errore) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ICODICE, SDATA, SDONATORE, SGRUPPO, IORDINE FROM TB_ETICHETTE "
                               "ORDER BY IORDINE, SDATA, ICODICE"))) {
        *errore = q.lastError().text();
        return false;
    }
    QList<QVariantList> lette;
    while (q.next()) {
        const bool vuota = q.value(4).toInt() == 0;
        const QString codice = q.value(0).toString().trimmed();
        QString riga;
        if (!vuota)
            riga = codice.toLongLong() > 0 ? codice : kPrimaDonazione;
        lette << QVariantList{codice,
                              q.value(1),
                              q.value(2).toString().trimmed(),
                              q.value(3).toString().trimmed(),
                              q.value(4),
                              riga,
                              vuota ? QString() : QString::number(tessera),
                              vuota ? QString() : q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))};
    }
    // Names in the same order as the values of each row built above; the templates read fields by
    // these names.
    righe->campi =
        QStringList{QStringLiteral("ICODICE"),  QStringLiteral("SDATA"),      QStringLiteral("SDONATORE"),
                    QStringLiteral("SGRUPPO"),  QStringLiteral("IORDINE"),    QStringLiteral("SRIGACODICE"),
                    QStringLiteral("STESSERA"), QStringLiteral("SDATASTAMPA")};
    righe->righe.clear();
    // Without a sheet the rows keep the table's order.
    if (!foglio) {
        righe->righe = lette;
        return true;
    }
    // A filler row with the eight columns and IORDINE 0, like a blank, put wherever ordineDiStampa
    // gives -1.
    const QVariantList vuota{QString(), QVariant(), QString(), QString(), 0, QString(), QString(), QString()};
    for (int indice : foglio->ordineDiStampa(static_cast<int>(lette.size())))
        righe->righe << (indice < 0 ? vuota : lette.at(indice));
    return true;
}

void EtichetteDonazione::PreparaFoglio(Report& report, const FoglioEtichette& foglio, RigheDati righe,
                                       const QString& ultimoDonatore) {
    const ImpostazioniEtichette& i = foglio.impostazioni();
    ModelloReport modello;
    BandaModello banda;
    banda.tipo = BandaModello::Tipo::Dati;
    banda.nome = QStringLiteral("Etichette");
    banda.dati = kDati;
    foglio.imposta(modello, banda);

    const double margine = 1;
    // A 1 mm margin on each side, and a width of at least 1 mm even on a very narrow label.
    const double larghezza = qMax(1.0, foglio.larghezzaEtichetta() - 2 * margine);
    const double altezza = banda.altezza;
    // One text line of the chosen size, with the leading of a printed line.
    const double riga = i.dimensioneFont * 0.3528 * 1.25;
    // Adds one text object to the band; only the Donatore memo wraps, and a height under 0.5 is
    // raised to 0.5.
    auto memo = [&](const QString& nome, double y, double h, const QString& testo) {
        OggettoModello o;
        o.nome = nome;
        o.area = QRectF(margine, y, larghezza, qMax(0.5, h));
        o.testo = testo;
        o.carattere = i.font;
        o.punti = qRound(i.dimensioneFont);
        o.grassetto = i.grassetto;
        o.aCapo = nome == QLatin1String("Donatore");
        banda.oggetti << o;
    };
    // Date, code, name and group always get their line each, the name any
    // room a taller label leaves; the barcode takes what is left below.
    const double yGruppo = qMax(0.5 + 3 * riga, altezza - 3 * riga);
    memo(QStringLiteral("DataDonazione"), 0.5, riga, QStringLiteral("[\"SDATASTAMPA\"]"));
    memo(QStringLiteral("Codice"), 0.5 + riga, riga, QStringLiteral("[\"SRIGACODICE\"]"));
    memo(QStringLiteral("Donatore"), 0.5 + 2 * riga, yGruppo - 0.5 - 2 * riga,
         QStringLiteral("[\"SDONATORE\"]"));
    memo(QStringLiteral("Gruppo"), yGruppo, riga, QStringLiteral("[\"SGRUPPO\"]"));
    // The card number's barcode in the two lines under the group, where the
    // centre's scanner reads it; a label too short for it goes without.
    const double yBarre = yGruppo + riga;
    // Continuing the example, yBarre ≈ 14.61 leaves 3.79 mm, at least 3, so a barcode about 3.29
    // mm high and at most 40 mm wide is added.
    if (altezza - yBarre >= 3) {
        OggettoModello barre;
        barre.tipo = OggettoModello::Tipo::CodiceBarre;
        barre.nome = QStringLiteral("CodiceBarre");
        barre.area = QRectF(margine, yBarre, qMin(larghezza, 40.0), altezza - yBarre - 0.5);
        // The field name is not in brackets, unlike the memos' texts; mostraTesto false leaves the
        // digits off.
        barre.testo = QStringLiteral("\"STESSERA\"");
        barre.mostraTesto = false;
        banda.oggetti << barre;
    }
    modello.bande << banda;
    modello.titolo = QStringLiteral("Stampa Etichette ") + ultimoDonatore;
    report.impostaModello(modello);
    // The rows are moved into an in-memory data set registered under kDati, the name the band's
    // dati was set to.
    report.registraDati(kDati, std::make_shared<DatiMemoria>(std::move(righe)));
}

// The layout comes wholly from the stored template; only the title and the data set are set here.
void EtichetteDonazione::PreparaSingola(Report& report, RigheDati righe, const QString& ultimoDonatore) {
    report.carica(QStringLiteral("Etichetta"));
    report.impostaTitolo(QStringLiteral("Stampa Etichette ") + ultimoDonatore);
    report.registraDati(kDati, std::make_shared<DatiMemoria>(std::move(righe)));
}
