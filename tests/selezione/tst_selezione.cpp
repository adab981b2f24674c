// The selection of "Stampa Indirizzi/Disponibilità Donatori": the Part's
// availability cases, the state filters, the reminder date, and the
// set-based availability equal to the row-by-row rules on a demo section.
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"
#include "SelezioneDonatori.h"

#include <QtTest>

using Criteri = SelezioneDonatori::Criteri;

namespace {

// The rules one row at a time, as the screen of the old program ran them.
int giorniUnoAlla(QSqlDatabase db, int tessera, const QDate& ultima, const QDate& alla, const QString& tipo) {
    // Reads the donor's sex first, because a woman's interval gets NDIFFDONNE added to IGIORNI in
    // the query built below. Comparing after toUpper means a stored "f" also counts.
    QSqlQuery q(db);
    q.prepare("SELECT SSESSO FROM TB_DONATORI WHERE ITESSERA = ?");
    q.addBindValue(tessera);
    q.exec();
    q.next();
    const bool donna = q.value(0).toString().toUpper() == "F";
    const QDate riferimento = alla;
    int giorni = -1;
    // Tries the donor's own interval first (ITESSERA bound to the card number), then the general
    // one (ITESSERA bound to 0), and stops at the first row found. The old type is the IDTIPO of
    // the donation made on the last donation date.
    for (const bool proprio : {true, false}) {
        QSqlQuery i(db);
        i.prepare(
            QString("SELECT IGIORNI%1 FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = (SELECT FIRST 1 IDTIPO FROM "
                    "TB_DONAZIONI WHERE ITESSERA = ? AND SDATA = ?) AND ITESSERA = ? AND IDTIPODONAZNEW = ?")
                .arg(donna ? " + COALESCE(NDIFFDONNE, 0)" : ""));
        i.addBindValue(tessera);
        i.addBindValue(ultima);
        i.addBindValue(proprio ? tessera : 0);
        i.addBindValue(tipo);
        i.exec();
        if (i.next()) {
            giorni = i.value(0).toInt();
            break;
        }
    }
    // Days since the last donation minus the interval, falling back to 90 days when neither lookup
    // found a row. Example: a donation 100 days back of a type with no interval row gives 100 - 90
    // = 10.
    int risultato = int(ultima.daysTo(riferimento)) - (giorni < 0 ? 90 : giorni);
    if (tipo == "P") {
        QSqlQuery a(db);
        a.prepare("SELECT BABILITATO FROM TB_ABILITAZIONI WHERE ITESSERA = ? AND IDTIPODONAZ = 'D'");
        a.addBindValue(tessera);
        a.exec();
        // For plasma, a donor with no 'D' row in TB_ABILITAZIONI, or one set to "N", always gets
        // the flat 90 days, replacing any interval found above. Donor 4 ("DN") with plasma 100
        // days back gives 10.
        if (!a.next() || a.value(0).toString() == "N")
            risultato = int(ultima.daysTo(riferimento)) - 90;
    }
    return risultato;
}

} // namespace

// Every slot shares one test database that initTestCase fills and cleanupTestCase drops. The
// availability and reminder slots depend on the exact donors and donations inserted there.
class TstSelezione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Fixed once, so every date inserted and every date compared counts back from the same day,
    // even if the run crosses midnight.
    const QDate m_oggi = QDate::currentDate();

    bool esegui(const QString& sql) { return m_db->esegui(sql); }
    // A day counted back from m_oggi, written as yyyy-MM-dd so it can go into SQL text as a date
    // literal.
    QString giorno(int indietro) const { return m_oggi.addDays(-indietro).toString("yyyy-MM-dd"); }
    // Each comma-separated entry in abilitazioni is a donation type letter followed by its flag.
    // For example, "DN,PS" gives type D with flag N and type P with flag S. Returns false on the
    // first failed insert.
    bool donatore(int tessera, const QString& sesso, const QString& stato, const QString& abilitazioni) {
        if (!esegui(
                QString("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, SSESSO, IDSTATO, SCITTA) VALUES "
                        "(%1, 'Donatore %1', 'N', '%2', '%3', 'Cassino')")
                    .arg(tessera)
                    .arg(sesso, stato)))
            return false;
        for (const QString& a : abilitazioni.split(',', Qt::SkipEmptyParts))
            if (!esegui(QString("INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (%1, "
                                "'%2', '%3')")
                            .arg(tessera)
                            .arg(a.left(1), a.mid(1))))
                return false;
        return true;
    }
    bool donazione(int tessera, int indietro, const QString& tipo) {
        return esegui(QString("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', '%3')")
                          .arg(tessera)
                          .arg(giorno(indietro), tipo));
    }
    // Runs an availability selection up to today with the state filter emptied. It maps each card
    // number to its iGiorni and sTipoUltima, finding both columns by name through indice.
    QHash<int, QPair<int, QString>> disponibili(const QString& tipo) {
        Criteri c;
        c.modo = SelezioneDonatori::Modo::Disponibilita;
        c.tipoDonazione = tipo;
        c.allaData = m_oggi;
        // Clears the state filter so that only the availability rules decide which donors come
        // back.
        c.stati.clear();
        RigheDati righe;
        QString errore;
        if (!SelezioneDonatori::Seleziona(m_db->db(), c, &righe, &errore))
            qWarning() << errore;
        QHash<int, QPair<int, QString>> esito;
        for (const QVariantList& r : righe.righe)
            esito.insert(
                r.value(righe.indice("ITESSERA")).toInt(),
                {r.value(righe.indice("iGiorni")).toInt(), r.value(righe.indice("sTipoUltima")).toString()});
        return esito;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Type X exists but has no TB_INTERVALLI row, so donor 3's last donation falls to the
        // 90-day default.
        QVERIFY(esegui("INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA) VALUES ('X', "
                       "'Prova', 'S')"));
        QVERIFY(donatore(1, "M", "A", "DS") && donazione(1, 60, "D"));
        QVERIFY(donatore(2, "F", "A", "DS") && donazione(2, 120, "D"));
        QVERIFY(donatore(3, "M", "A", "DS,XS") && donazione(3, 100, "X"));
        QVERIFY(donatore(4, "M", "A", "DN,PS") && donazione(4, 100, "P"));
        // Donor 5's older donation must be ignored: only the one 70 days back counts, against the
        // personal 60-day interval inserted next.
        QVERIFY(donatore(5, "M", "A", "DS") && donazione(5, 200, "D") && donazione(5, 70, "D"));
        QVERIFY(esegui(
            "INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, NDIFFDONNE, ITESSERA) "
            "VALUES ('D', 'D', 60, 0, 5)"));
        // Donors in states D, P and E have no donations. With supporter code 0 they give the state
        // filters below rows to include or leave out.
        QVERIFY(donatore(6, "M", "D", "DS") && donatore(7, "M", "P", "DS") && donatore(8, "F", "E", "DS"));
        QVERIFY(esegui("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, IDSTATO) VALUES (0, 'Amico', 'A')"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void disponibilita_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("tessera");
        QTest::addColumn<int>("giorni");
        QTest::addColumn<QString>("ultima");
        // Expected days are days elapsed minus the interval. Donor 1 has 60 days elapsed and gets
        // -30, so a 90-day interval is applied. Donor 2 has 120 days elapsed and gets -60, so a
        // 180-day interval is applied.
        QTest::newRow("uomo, intero dopo 60 giorni") << "D" << 1 << -30 << "D";
        QTest::newRow("donna, intero dopo 120 giorni") << "D" << 2 << -60 << "D";
        QTest::newRow("coppia senza intervallo: 90 giorni") << "D" << 3 << 10 << "X";
        // 70 days since the newer donation minus the personal 60 gives 10. The donation 200 days
        // back plays no part.
        QTest::newRow("intervallo personale") << "D" << 5 << 10 << "D";
        // Plasma for a donor not enabled for the whole-blood type: 100 - 90 = 10, as in the
        // row-by-row rules.
        QTest::newRow("plasma senza abilitazione all'intero") << "P" << 4 << 10 << "P";
    }
    void disponibilita() {
        QFETCH(QString, tipo);
        QFETCH(int, tessera);
        QFETCH(int, giorni);
        QFETCH(QString, ultima);
        const auto esito = disponibili(tipo);
        QVERIFY2(esito.contains(tessera), qPrintable(QString::number(esito.size())));
        QCOMPARE(esito.value(tessera).first, giorni);
        QCOMPARE(esito.value(tessera).second, ultima);
    }

    // The tipo column carries the SelezioneDonatori::Tipo value as an int and is cast back in
    // stati(). The stati column is the string placed in Criteri::stati.
    void stati_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("stati");
        QTest::addColumn<int>("righe");
        QTest::newRow("Tutti senza stati") << int(SelezioneDonatori::Tipo::Tutti) << "" << 9;
        QTest::newRow("Tutti solo Attivi") << int(SelezioneDonatori::Tipo::Tutti) << "A" << 7;
        QTest::newRow("Donatori solo Deceduti") << int(SelezioneDonatori::Tipo::Donatori) << "D" << 1;
        QTest::newRow("Donatori senza stati") << int(SelezioneDonatori::Tipo::Donatori) << "" << 7;
        QTest::newRow("Pensionati") << int(SelezioneDonatori::Tipo::Pensionati) << "AE" << 1;
        QTest::newRow("Simpatizzanti") << int(SelezioneDonatori::Tipo::Simpatizzanti) << "" << 1;
    }
    void stati() {
        QFETCH(int, tipo);
        QFETCH(QString, stati);
        QFETCH(int, righe);
        Criteri c;
        c.tipo = SelezioneDonatori::Tipo(tipo);
        c.stati = stati;
        RigheDati selezionati;
        QString errore;
        QVERIFY2(SelezioneDonatori::Seleziona(m_db->db(), c, &selezionati, &errore), qPrintable(errore));
        QCOMPARE(selezionati.righe.size(), righe);
        // Every kind of selection, supporters included, must return the same column list as
        // kColonne.
        QCOMPARE(selezionati.campi, SelezioneDonatori::kColonne);
    }

    void memorizzaSollecito() {
        Criteri c;
        c.modo = SelezioneDonatori::Modo::Disponibilita;
        c.tipoDonazione = "D";
        c.allaData = m_oggi;
        c.stati.clear();
        RigheDati righe;
        QString errore;
        QVERIFY(SelezioneDonatori::Seleziona(m_db->db(), c, &righe, &errore));
        // Stamps today's reminder on the selected rows. The count it returns must match the rows
        // that now have DSOLLECITO set in the table.
        QCOMPARE(SelezioneDonatori::MemorizzaSollecito(m_db->db(), righe, m_oggi, &errore), 2);
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_DONATORI WHERE DSOLLECITO IS NOT NULL").toInt(), 2);
        // Rerunning with nonSollecitatiDal set to today exercises that filter against the
        // DSOLLECITO values written just above.
        c.nonSollecitatiDal = m_oggi;
        QVERIFY(SelezioneDonatori::Seleziona(m_db->db(), c, &righe, &errore));
        QCOMPARE(righe.righe.size(), 2);
    }

    // Runs the command-line program against the test database. It checks the summary count, the
    // CSV header order and the exit code 2 when no donation type is given.
    void rigaDiComando() {
        const QString csv =
            QDir::temp().filePath("luma-selezione-%1.csv").arg(QCoreApplication::applicationPid());
        EsitoLuma esito = EseguiLumaSu(
            *m_db, {"selezione", "--disponibilita", "--tipo", "D", "--stati", "A", "--csv", csv});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QVERIFY(esito.out.contains("Disponibili: 2"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = file.readAll().split('\n');
        QCOMPARE(righe.first().trimmed(),
                 QByteArray("SCITTA,SCOGNOME,SNOME,SIN,SINDIRIZZO,SCAP,SPROVINCIA,ITESSERA,"
                            "SFAMIGLIA,IDSGRUPPO,SRH,STELEFONO,STELEFONO2,STELEFONO3,SEMAIL,"
                            "DDATAULTIMA,DSOLLECITO,iGiorni,sTipoUltima"));
        QCOMPARE(righe.size(), 6); // header, four donors, the last line's end
        // Donor 1's last donation, 60 days back, must appear in the CSV as an ISO date, either in
        // the first data line or anywhere in the file.
        QVERIFY(righe.at(1).contains(m_oggi.addDays(-60).toString(Qt::ISODate).toLatin1()) ||
                righe.join().contains(m_oggi.addDays(-60).toString(Qt::ISODate).toLatin1()));
        file.remove();
        esito = EseguiLumaSu(*m_db, {"selezione", "--disponibilita", "--csv", csv});
        QCOMPARE(esito.codice, 2);
        QVERIFY(esito.err.contains("Scegliere il tipo di Donazione"));
    }

    // The list, the letter and the SYLK export from the command line; SMS
    // refused for supporters, a letter without a PDF refused.
    void usciteDaRigaDiComando() {
        // The temporary folder holds the letter template and every output file, and is removed
        // with everything in it at the end of the slot.
        QTemporaryDir cartella;
        const QString lettera = cartella.filePath("lettera.rtf");
        QFile f(lettera);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Caro [donatore], ti aspettiamo.\\par}");
        f.close();
        struct Caso {
            QStringList argomenti;
            int codice;
            QString atteso;
        };
        // Exit code 0 marks a written output, 2 a refused argument combination or value, and 1 a
        // failure while running, here an unreadable letter file. atteso is searched in the
        // standard output and error together.
        const QList<Caso> casi{
            {{"--disponibilita", "--tipo", "D", "--pdf", cartella.filePath("elenco.pdf")},
             0,
             "Elenco scritto"},
            {{"--disponibilita", "--tipo", "D", "--lettera", lettera, "--pdf",
              cartella.filePath("lettere.pdf")},
             0,
             "Lettera scritta"},
            {{"--tipo-donatori", "donatori", "--sylk", cartella.filePath("etichette.xls")}, 0, "Selezionati"},
            {{"--disponibilita", "--tipo", "D", "--etichette", cartella.filePath("etichette.pdf"),
              "--evidenzia"},
             0,
             "Foglio di etichette scritto"},
            {{"--tipo-donatori", "simpatizzanti", "--sms", "Ciao"}, 2, "disponibile solo per 'Donatori'"},
            {{"--disponibilita", "--tipo", "D", "--lettera", lettera}, 2, "--pdf FILE"},
            {{"--tipo-donatori", "donatori"}, 2, "Indicare un'uscita"},
            {{"--disponibilita", "--tipo", "D", "--lettera", cartella.filePath("manca.rtf"), "--pdf",
              cartella.filePath("mancata.pdf")},
             1,
             "Impossibile leggere la lettera"},
            {{"--disponibilita", "--tipo", "D", "--rh", "positivo", "--csv", cartella.filePath("rh.csv")},
             2,
             "--rh vuole uno tra: +, -"},
            {{"--stati", "A,Z", "--csv", cartella.filePath("z.csv")}, 2, "--stati vuole lettere tra A, E, S"},
            {{"--stati", "attivi", "--csv", cartella.filePath("w.csv")}, 2, "(non \"attivi\")"},
        };
        for (const Caso& c : casi) {
            const EsitoLuma esito = EseguiLumaSu(*m_db, QStringList{"selezione"} + c.argomenti);
            QVERIFY2(esito.codice == c.codice, qPrintable(c.argomenti.join(' ') + ": " + esito.err));
            QVERIFY2((esito.out + esito.err).contains(c.atteso), qPrintable(esito.out + esito.err));
        }
        // Each output from a successful case must exist and be non-empty.
        for (const char* file : {"elenco.pdf", "lettere.pdf", "etichette.xls", "etichette.pdf"})
            QVERIFY2(QFileInfo(cartella.filePath(file)).size() > 0, file);
        // Cases that were refused or that failed must leave no output file behind.
        for (const char* file : {"mancata.pdf", "rh.csv", "z.csv", "w.csv"})
            QVERIFY2(!QFile::exists(cartella.filePath(file)), file);
    }

    // The whole selection in one statement gives what the rules give one
    // donor at a time.
    void comeRigaPerRiga_data() {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("intero") << "D";
        QTest::newRow("plasma") << "P";
    }
    // Builds a demo database of 5000 donors with seed 3 and compares each donor's iGiorni from the
    // single selection with giorniUnoAlla.
    void comeRigaPerRiga() {
        QFETCH(QString, tipo);
        // Static, so the demo database is generated and connected only once and then shared by
        // both data rows.
        static std::unique_ptr<TDataMod> demo;
        if (!demo) {
            const QString percorso = m_db->parametriNuovo("demo-selezione.fdb").percorsoDB;
            const EsitoLuma esito =
                EseguiLumaSu(*m_db, {"demo", "--donatori", "5000", "--seme", "3"}, percorso);
            QVERIFY2(esito.codice == 0, qPrintable(esito.err));
            demo = std::make_unique<TDataMod>("demo-selezione");
            ParametriConnessione parametri = m_db->parametri();
            parametri.percorsoDB = percorso;
            QVERIFY(demo->Connetti(parametri));
        }
        Criteri c;
        c.modo = SelezioneDonatori::Modo::Disponibilita;
        c.tipoDonazione = tipo;
        // Thirty days ahead, so more donors become available and the interval arithmetic is tested
        // across a wider spread of values.
        c.allaData = m_oggi.addDays(30);
        c.stati.clear();
        RigheDati righe;
        QString errore;
        QVERIFY2(SelezioneDonatori::Seleziona(demo->DB(), c, &righe, &errore), qPrintable(errore));
        QVERIFY(righe.righe.size() > 100);
        // Each returned donor is checked. The test stops at the first donor whose days differ from
        // the row-by-row result.
        for (const QVariantList& r : righe.righe) {
            const int tessera = r.value(righe.indice("ITESSERA")).toInt();
            const QDate ultima = r.value(righe.indice("DDATAULTIMA")).toDate();
            QCOMPARE(r.value(righe.indice("iGiorni")).toInt(),
                     giorniUnoAlla(demo->DB(), tessera, ultima, c.allaData, tipo));
        }
    }
};

QTEST_GUILESS_MAIN(TstSelezione)
#include "tst_selezione.moc"
