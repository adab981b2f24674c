// Label sheets: layout, the sheet position, the tube labels of a donation in
// TB_ETICHETTE and on the printed sheet.
#include "DatabaseDiProva.h"
#include "EtichetteDonazione.h"
#include "FoglioEtichette.h"
#include "ImpostazioniEtichette.h"
#include "Report.h"

#include <QtTest>

namespace {

// Tests the tube label sheet with Qt Test against a test database: the geometry FoglioEtichette
// derives from ImpostazioniEtichette, how the stored sheet position advances, how sheet places map
// onto report cells, and the rows EtichetteDonazione writes to TB_ETICHETTE and lays out on a
// printed sheet. The two helpers build a tube sheet from the new defaults with chosen rows,
// columns, position and label count (3 unless given), and collect the text of every element with
// one name on one page. initTestCase loads two donors and lets only donation type D print labels.
// init then empties donations, labels and sheet settings, so each test inserts its own donation
// through donazione and starts with no stored sheet.
ImpostazioniEtichette foglio(int righe, int colonne, int colonneVuote, int righeVuote, int etichette = 3) {
    ImpostazioniEtichette i = ImpostazioniEtichette::nuove(ImpostazioniEtichette::kProvetta);
    i.righe = righe;
    i.colonne = colonne;
    i.colonneVuote = colonneVuote;
    i.righeVuote = righeVuote;
    i.etichette = etichette;
    return i;
}

// Reads the page through value(), so a page number past the document gives an empty list instead
// of failing; blank cells still add an entry with empty text, so counts include them.
QStringList testi(const DocumentoReport& d, const QString& nome, int pagina) {
    QStringList elenco;
    for (const ElementoPagina& e : d.pagine.value(pagina).elementi)
        if (e.oggetto.nome == nome)
            elenco << e.oggetto.testo;
    return elenco;
}

} // namespace

// Keeps one test database for all its tests; the donors and label flags set in initTestCase stay
// for every test, while init clears only the per-test tables.
class TstEtichette : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Inserts a donation of the given type for the card and returns the number the database
    // assigns through RETURNING, so the tests never assume donation numbers; the date is an ISO
    // string placed straight into the SQL.
    int donazione(int tessera, const QString& data, const QString& tipo) {
        return m_db
            ->valore(
                QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', '%3') "
                               "RETURNING INUMDONAZIONE")
                    .arg(tessera)
                    .arg(data, tipo))
            .toInt();
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Card 12 has code 345, a married name, a birth date and group A +, so its label text
        // carries the married name after "in", the birth date as dd/MM/yyyy, and the group as A Rh
        // +.
        QVERIFY(m_db->esegui("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SIN, DNATO_IL, "
                             "IDSGRUPPO, SRH, IDSTATO) VALUES (12, 345, 'ROSSI', 'ANNA', 'BIANCHI', "
                             "'1980-05-04', 'A', '+', 'A')"));
        // Card 13 has code 0 and no birth date or group; code 0 shows as 1ª DONAZIONE and the name
        // ends in empty brackets.
        QVERIFY(m_db->esegui("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, IDSTATO) VALUES "
                             "(13, 0, 'NERI', 'LUCA', 'C')"));
        // Type D prints labels and every other type does not, which daOffrire relies on with type
        // P.
        QVERIFY(m_db->esegui("UPDATE TB_TIPODONAZIONI SET BSTAMPAETICHETTE = 'S' WHERE IDTIPODONAZ = 'D'"));
        QVERIFY(m_db->esegui("UPDATE TB_TIPODONAZIONI SET BSTAMPAETICHETTE = 'N' WHERE IDTIPODONAZ <> 'D'"));
    }
    // Each test starts from no donations, no labels and no sheet.
    void init() {
        for (const char* tabella : {"TB_DONAZIONI", "TB_ETICHETTE", "TB_IMPOSTAETICHETTE"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
    }
    void cleanupTestCase() { m_db.reset(); }

    void impaginazione_data() {
        QTest::addColumn<double>("altezza");
        QTest::addColumn<double>("sopra");
        QTest::addColumn<double>("sotto");
        QTest::addColumn<int>("righe");
        QTest::addColumn<double>("etichetta");
        QTest::addColumn<double>("margine");
        // The expected values match the usable height over the rows cut to a tenth, with the
        // leftover below cut to whole millimetres: 277/15 is 18.47, kept as 18.4, and 297−10−276
        // leaves 11; with 7 rows 39.5 leaves 10.5, kept as 10.
        QTest::newRow("15 righe") << 297.0 << 10.0 << 10.0 << 15 << 18.4 << 11.0;
        QTest::newRow("7 righe") << 297.0 << 10.0 << 10.0 << 7 << 39.5 << 10.0;
        QTest::newRow("divisione esatta") << 297.0 << 8.5 << 8.5 << 8 << 35.0 << 8.0;
        // Zero rows fall back to 5: 277/5 gives 55.4 exactly, so nothing is added to the 10 mm
        // bottom margin.
        QTest::newRow("righe a zero: 5") << 297.0 << 10.0 << 10.0 << 0 << 55.4 << 10.0;
    }
    void impaginazione() {
        QFETCH(double, altezza);
        QFETCH(double, sopra);
        QFETCH(double, sotto);
        QFETCH(int, righe);
        // Two columns at place 0,0; only the rows and the vertical page values change between data
        // rows.
        ImpostazioniEtichette i = foglio(righe, 2, 0, 0);
        i.altezzaPagina = altezza;
        i.margineSup = sopra;
        i.margineInf = sotto;
        QFETCH(double, etichetta);
        QFETCH(double, margine);
        const FoglioEtichette f(i);
        QCOMPARE(f.altezzaEtichetta(), etichetta);
        QCOMPARE(f.margineInferiore(), margine);
    }

    void avanzamento_data() {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("colonneVuote");
        QTest::addColumn<int>("righeVuote");
        QTest::addColumn<int>("stampate");
        QTest::addColumn<int>("nuoveColonne");
        QTest::addColumn<int>("nuoveRighe");
        // Places are counted down each column, index = column × rows + row: column 2 row 14 is
        // index 44, the last of 45, so three labels end at index 1 of the next sheet and the next
        // free place is column 0 row 2.
        QTest::newRow("nuovo foglio") << 15 << 3 << 2 << 14 << 3 << 0 << 2;
        QTest::newRow("stessa colonna") << 15 << 3 << 0 << 4 << 3 << 0 << 7;
        // Index 15+12 = 27 plus 3 is 30, the top of column 2.
        QTest::newRow("colonna piena") << 15 << 3 << 1 << 12 << 3 << 2 << 0;
        // Ten places per sheet: index 9 plus 12 is 21, which wraps past two sheets to index 1,
        // column 0 row 1.
        QTest::newRow("più fogli") << 5 << 2 << 1 << 4 << 12 << 0 << 1;
        // Stored 0 rows and columns take the fall-backs 5 and 2 and end.
        QTest::newRow("foglio a zero") << 0 << 0 << 0 << 4 << 3 << 1 << 2;
    }
    void avanzamento() {
        QFETCH(int, righe);
        QFETCH(int, colonne);
        QFETCH(int, colonneVuote);
        QFETCH(int, righeVuote);
        QFETCH(int, stampate);
        QFETCH(int, nuoveColonne);
        QFETCH(int, nuoveRighe);
        ImpostazioniEtichette i = foglio(righe, colonne, colonneVuote, righeVuote);
        // avanza changes the position fields of the settings it is given; only those two fields
        // are checked.
        FoglioEtichette::avanza(i, stampate);
        QCOMPARE(i.colonneVuote, nuoveColonne);
        QCOMPARE(i.righeVuote, nuoveRighe);
    }

    void ordineDiStampa() {
        // Positions run down each column; the report fills rows across.
        const FoglioEtichette f(foglio(3, 2, 0, 0));
        // Each entry is a report cell, filled row by row across the 2 columns, holding the label
        // printed there or -1 for a blank cell: cell 1 is place 3, cell 3 would be place 4, which
        // has no label, and the list stops after the last used cell.
        QCOMPARE(f.ordineDiStampa(4), (QList<int>{0, 3, 1, -1, 2}));
        QCOMPARE(f.ordineDiStampa(2), (QList<int>{0, -1, 1}));
        // Eight labels overflow the 6 places of a sheet: cells 6 to 8 restart on the second sheet,
        // where cell 7 is its place 3, label 9, which does not exist.
        QCOMPARE(f.ordineDiStampa(8), (QList<int>{0, 3, 1, 4, 2, 5, 6, -1, 7}));
    }

    void foglioOrizzontale() {
        // Four rows on a 297×210 page with the default 10 mm margins: (210−20)/4 gives 47.5 mm per
        // label, and the report keeps the landscape page size.
        ImpostazioniEtichette i = foglio(4, 5, 0, 0);
        i.larghezzaPagina = 297;
        i.altezzaPagina = 210;
        const FoglioEtichette f(i);
        RigheDati righe;
        righe.campi = QStringList{"SDATASTAMPA", "SRIGACODICE", "SDONATORE", "SGRUPPO", "STESSERA"};
        righe.righe << QVariantList{"07/03/2026", "345", "ROSSI ANNA ()", "A Rh +", "12"};
        Report report;
        EtichetteDonazione::PreparaFoglio(report, f, righe, QStringLiteral("ROSSI ANNA ()"));
        const auto documento = report.prepara();
        QVERIFY2(documento, qPrintable(report.errore()));
        QCOMPARE(documento->pagina, QSizeF(297, 210));
        QCOMPARE(f.altezzaEtichetta(), 47.5);
    }

    // The donor's name keeps at least a line of its size on every sheet the
    // labels fit on, the default one included, under the date and the code
    // and above the group.
    void nomeLeggibile_data() {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("righe");
        QTest::addColumn<double>("punti");
        QTest::newRow("foglio predefinito 2×15") << 2 << 15 << 8.0;
        QTest::newRow("3×15") << 3 << 15 << 8.0;
        QTest::newRow("2×15, 9 punti") << 2 << 15 << 9.0;
        QTest::newRow("2×10") << 2 << 10 << 8.0;
    }
    void nomeLeggibile() {
        QFETCH(int, colonne);
        QFETCH(int, righe);
        QFETCH(double, punti);
        // Starts from the defaults instead of foglio(), so only columns, rows and font size differ
        // from the default sheet.
        ImpostazioniEtichette i = ImpostazioniEtichette::nuove(ImpostazioniEtichette::kProvetta);
        i.colonne = colonne;
        i.righe = righe;
        i.dimensioneFont = punti;
        const FoglioEtichette f(i);
        RigheDati dati;
        dati.campi = QStringList{"SDATASTAMPA", "SRIGACODICE", "SDONATORE", "SGRUPPO", "STESSERA"};
        dati.righe << QVariantList{"07/03/2026", "345", "ROSSI ANNA ()", "A Rh +", "12"};
        Report report;
        EtichetteDonazione::PreparaFoglio(report, f, dati, QStringLiteral("ROSSI ANNA ()"));
        const auto documento = report.prepara();
        QVERIFY2(documento, qPrintable(report.errore()));
        QMap<QString, QRectF> aree;
        for (const ElementoPagina& e : documento->pagine.first().elementi)
            aree.insert(e.oggetto.nome, e.oggetto.area);
        const QRectF nome = aree.value("Donatore");
        // One text line in millimetres: a point is 0.3528 mm, so 8 points need about 2.82 mm.
        const double riga = punti * 0.3528;
        QVERIFY2(nome.height() >= riga, qPrintable(QString::number(nome.height())));
        // The 0.01 mm of slack absorbs rounding in the layout arithmetic.
        QVERIFY(aree.value("Codice").bottom() <= nome.top() + 0.01);
        QVERIFY(nome.bottom() <= aree.value("Gruppo").top() + 0.01);
        // The label's bottom edge, taken from the date, which sits 0.5 mm below the label's top.
        const double fondo = aree.value("DataDonazione").top() - 0.5 + f.altezzaEtichetta();
        QVERIFY(aree.value("Gruppo").bottom() <= fondo + 0.01);
        // The barcode is checked only when the layout has one.
        if (aree.contains("CodiceBarre")) {
            QVERIFY(aree.value("Gruppo").bottom() <= aree.value("CodiceBarre").top() + 0.01);
            QVERIFY(aree.value("CodiceBarre").bottom() <= fondo + 0.01);
        }
    }

    void impostazioniNuoveERipieghi() {
        QString errore;
        // With no stored row leggi returns nothing and leaves the error empty, so a missing sheet
        // is not an error.
        QVERIFY(!ImpostazioniEtichette::leggi(m_db->db(), ImpostazioniEtichette::kProvetta, &errore));
        QVERIFY(errore.isEmpty());
        ImpostazioniEtichette nuove = ImpostazioniEtichette::nuove(ImpostazioniEtichette::kProvetta);
        QVERIFY2(nuove.salva(m_db->db(), &errore), qPrintable(errore));
        // The defaults as stored: 210×297 mm, 10 mm margins, 2 columns 1 mm apart, 15 rows,
        // position 0,0, 3 labels, Arial 8 bold.
        QCOMPARE(m_db->righe("SELECT STIPO, NPAGEWIDTH, NPAGEHEIGHT, NMARGSX, NMARGDX, NMARGSUP, NMARGINF, "
                             "NCOLONNE, NINTERSPCOL, NRIGHE, NCOLVUOTE, NRIGHEVUOTE, NETICHETTE, NDIMFONT, "
                             "SFONT, BFONTBOLD FROM TB_IMPOSTAETICHETTE"),
                 QStringList{"PROVETTA|210|297|10|10|10|10|2|1|15|0|0|3|8|Arial|S"});
        // Fills the row with zero, negative, empty and NULL values to reach each fall-back of
        // effettive().
        QVERIFY(
            m_db->esegui("UPDATE TB_IMPOSTAETICHETTE SET NPAGEWIDTH = 0, NPAGEHEIGHT = NULL, NCOLONNE = 0, "
                         "NINTERSPCOL = -1, NRIGHE = 0, NDIMFONT = 0, SFONT = '', BFONTBOLD = NULL"));
        const auto lette =
            ImpostazioniEtichette::leggi(m_db->db(), ImpostazioniEtichette::kProvetta, &errore);
        QVERIFY(lette);
        // effettive() replaces each unusable value: zero or NULL page sizes take 210 and 297, 0
        // columns take 2, a negative gap 0, 0 rows 5, size 0 takes 8, an empty font Arial and NULL
        // bold yes.
        const ImpostazioniEtichette e = lette->effettive();
        QCOMPARE(e.larghezzaPagina, 210.0);
        QCOMPARE(e.altezzaPagina, 297.0);
        QCOMPARE(e.colonne, 2);
        QCOMPARE(e.spazioColonne, 0.0);
        QCOMPARE(e.righe, 5);
        QCOMPARE(e.dimensioneFont, 8.0);
        QCOMPARE(e.font, QStringLiteral("Arial"));
        QVERIFY(e.grassetto);
        // controlla() rejects the raw settings read back but accepts their effective form.
        QVERIFY(!lette->controlla().isEmpty());
        QVERIFY(e.controlla().isEmpty());
    }

    void etichetteSuFoglio() {
        // Card 12 on a sheet of 3 columns by 15 rows, first free place column 2 row 14, three
        // labels.
        const int numero = donazione(12, "2026-03-07", "D");
        const ImpostazioniEtichette i = foglio(15, 3, 2, 14);
        EtichetteDonazione::Esito esito;
        QString errore;
        QVERIFY2(EtichetteDonazione::Riempi(m_db->db(), numero, i, false, &esito, &errore),
                 qPrintable(errore));
        // 47 rows: 44 blanks of order 0 for places 0 to 43 before the position, then the 3 labels
        // of order 1.
        QCOMPARE(esito.righe, 47);
        QCOMPARE(m_db->righe("SELECT IORDINE, COUNT(*) FROM TB_ETICHETTE GROUP BY IORDINE"),
                 (QStringList{"0|44", "1|3"}));
        // DISTINCT proves the three labels share one code, date, name and group.
        QCOMPARE(m_db->righe("SELECT DISTINCT ICODICE, SDATA, SDONATORE, SGRUPPO FROM TB_ETICHETTE "
                             "WHERE IORDINE = 1"),
                 QStringList{"345|2026-03-07|ROSSI ANNA in BIANCHI (04/05/1980)|A Rh +"});

        // The three labels print at the last place of the third column and
        // at the top of the next sheet.
        const FoglioEtichette f(i);
        RigheDati righe;
        QVERIFY2(EtichetteDonazione::Leggi(m_db->db(), esito.tessera, &f, &righe, &errore),
                 qPrintable(errore));
        Report report;
        EtichetteDonazione::PreparaFoglio(report, f, righe, esito.ultimoDonatore);
        QCOMPARE(report.titolo(), QStringLiteral("Stampa Etichette ROSSI ANNA in BIANCHI (04/05/1980)"));
        const auto documento = report.prepara();
        QVERIFY2(documento, qPrintable(report.errore()));
        // A sheet holds 3×15 = 45 places, so 47 rows take two pages.
        QCOMPARE(documento->pagine.size(), 2);
        const QStringList codici = testi(*documento, QStringLiteral("Codice"), 0);
        // The first page has one cell per place, 44 blank and one label, which falls in the last
        // cell of the row-by-row order.
        QCOMPARE(codici.size(), 45);
        QCOMPARE(codici.count(QStringLiteral("345")), 1);
        QCOMPARE(codici.last(), QStringLiteral("345"));
        // On the second sheet cells run across: cell 0 is place 0, cells 1 and 2 are places 15 and
        // 30 (blank), cell 3 is place 1, the third label.
        QCOMPARE(testi(*documento, QStringLiteral("Codice"), 1), (QStringList{"345", "", "", "345"}));
        for (const ElementoPagina& e : documento->pagine.first().elementi)
            if (e.oggetto.nome == QLatin1String("Codice") && e.oggetto.testo == QLatin1String("345")) {
                // Left edge: 10 mm margin, two label widths each followed by the 1 mm gap, plus a
                // 1 mm inset.
                QCOMPARE(e.oggetto.area.left(), 10 + 2 * (f.larghezzaEtichetta() + 1) + 1);
                // Top: 10 mm margin, 14 rows of 18.4 mm, 0.5 mm inset, then one 8-point date line
                // at 1.25 line spacing.
                QVERIFY(qAbs(e.oggetto.area.top() - (10 + 14 * 18.4 + 0.5 + 8 * 0.3528 * 1.25)) < 0.01);
            }
        int barre = 0;
        // Only barcode elements with bars count; exactly one appears on the first page and encodes
        // the card number 12, not the code 345.
        for (const ElementoPagina& e : documento->pagine.first().elementi)
            if (e.oggetto.nome == QLatin1String("CodiceBarre") && !e.barre.isEmpty()) {
                ++barre;
                QCOMPARE(e.oggetto.testo, QStringLiteral("12"));
            }
        QCOMPARE(barre, 1);

        ImpostazioniEtichette dopo = i;
        // After printing, the next free place is column 0 row 2 of the new sheet.
        FoglioEtichette::avanza(dopo, i.etichette);
        QCOMPARE(dopo.righeVuote, 2);
        QCOMPARE(dopo.colonneVuote, 0);
    }

    void etichettaSingola() {
        // Card 13 with code 0, single labels requested, two labels.
        const int numero = donazione(13, "2026-03-07", "D");
        EtichetteDonazione::Esito esito;
        QString errore;
        QVERIFY(
            EtichetteDonazione::Riempi(m_db->db(), numero, foglio(15, 3, 2, 14, 2), true, &esito, &errore));
        // Single mode writes no blanks: only the two order-1 rows.
        QCOMPARE(m_db->righe("SELECT IORDINE, ICODICE, SDONATORE FROM TB_ETICHETTE"),
                 (QStringList{"1|0|NERI LUCA ()", "1|0|NERI LUCA ()"}));
        RigheDati righe;
        QVERIFY(EtichetteDonazione::Leggi(m_db->db(), esito.tessera, nullptr, &righe, &errore));
        // The row-code field turns code 0 into 1ª DONAZIONE.
        const int riga = righe.indice(QStringLiteral("SRIGACODICE"));
        QCOMPARE(righe.righe.first().at(riga).toString(), QStringLiteral("1ª DONAZIONE"));
        Report report;
        EtichetteDonazione::PreparaSingola(report, righe, esito.ultimoDonatore);
        const auto documento = report.prepara();
        QVERIFY2(documento, qPrintable(report.errore()));
        // PreparaSingola puts one label on each page, so two labels give two pages.
        QCOMPARE(documento->pagine.size(), 2);
        QCOMPARE(testi(*documento, QStringLiteral("Codice"), 0), QStringList{"1ª DONAZIONE"});
    }

    void riempiRifiuta() {
        QString errore;
        // A leftover label row shows that a failed fill leaves the table untouched.
        QVERIFY(m_db->esegui("INSERT INTO TB_ETICHETTE (ICODICE, IORDINE) VALUES ('9', 1)"));
        // Donation 999 does not exist; Riempi accepts a null Esito and reports through the error
        // string.
        QVERIFY(!EtichetteDonazione::Riempi(m_db->db(), 999, foglio(15, 3, 0, 0), false, nullptr, &errore));
        QCOMPARE(errore, QStringLiteral("Donazione n° 999 non trovata."));
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_ETICHETTE").toInt(), 1);
    }

    void daOffrire_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("offrire");
        // Offered only for a donation dated the given day and of a type that prints labels.
        QTest::newRow("oggi, tipo con etichette") << "2026-03-07"
                                                  << "D" << true;
        QTest::newRow("ieri") << "2026-03-06"
                              << "D" << false;
        QTest::newRow("tipo senza etichette") << "2026-03-07"
                                              << "P" << false;
    }
    void daOffrire() {
        QFETCH(QString, data);
        QFETCH(QString, tipo);
        QFETCH(bool, offrire);
        const int numero = donazione(12, data, tipo);
        QString errore;
        // The day is passed in, so the result does not depend on today's date; a plain no is not
        // an error.
        QCOMPARE(EtichetteDonazione::DaOffrire(m_db->db(), numero, QDate(2026, 3, 7), &errore), offrire);
        QVERIFY(errore.isEmpty());
    }
};

QTEST_MAIN(TstEtichette)
#include "tst_etichette.moc"
