// The export journal: which columns each kind of row fills from the stored
// donor and donation, the marks and the one message when a row is refused,
// "Esp. Web" as one unit, and the section row that replaces the earlier one.
#include "DatabaseDiProva.h"
#include "GiornaleEsportazioni.h"
#include "RisponditoreProva.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Fixed "today" given to every journal. Rows written through the donor screen and section rows
// expect it in SDATA, while batch-entry rows carry the donation's own date instead.
const QDate kOggi(2025, 3, 5);
const int kSezione = 12;
const int kGruppo = 3;
// The test trigger refuses every row of this group, pensioner rows of the
// next one, and section rows with this mobile number.
const int kGruppoRifiutato = 666;
const int kGruppoSenzaPensionati = 667;
const QString kCellulareRifiutato = QStringLiteral("000");

// Columns that say where a row belongs and whether it was sent. Every row written in these tests
// is expected with IDESPORTAZIONE 0 and SINVIATO equal to GiornaleEsportazioni::kNonInviato.
const QString kChiave = QStringLiteral("STIPO, IDDON, IDSEZIONE, IDGRUPPO, IDESPORTAZIONE, SINVIATO");
// Data columns, in the order of the expected "a|b|c" texts below.
const QString kValori = QStringLiteral("SDATA, STIPODONAZIONE, SSESSO, SSTATO, SDATANASCITA, SGRUPPO, SRH, "
                                       "DDATAULTIMA, DDATAPRIMA, SPRESIDENTE, SCELLULARE, SOPERAZ");
// Expected data of the first donor's insert row. DDATAULTIMA is 2024-03-01 and DDATAPRIMA is
// 2023-06-01 because the 'S' rows of 2023-01-15, 2024-06-01 and 2024-09-01 are not counted, while
// the 'P' row of 2023-06-01 is. Both the donor screen and "Esp. Web" must produce it.
const QString kDonatoreInserito =
    QStringLiteral("2025-03-05|NULL|F|A|1980-01-02|AB|-|2024-03-01|2023-06-01|NULL|NULL|I");
// The single message expected whenever a donor or donation row cannot be written.
const QString kMessaggio =
    QStringLiteral("Attenzione: problemi su registrazione dati per trasmissione a sede Provinciale");

// Turns a cell into comparable text. NULL becomes the word "NULL", so it differs from an empty
// value, and a DATE becomes ISO text such as "2024-03-01". Anything else uses QVariant::toString.
QString testo(const QVariant& valore) {
    if (valore.isNull())
        return QStringLiteral("NULL");
    if (valore.metaType().id() == QMetaType::QDate)
        return valore.toDate().toString(Qt::ISODate);
    return valore.toString();
}

} // namespace

class TstGiornaleEsportazioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    int m_donatore = 0;   // INUMDONATORE of an active donor with donations and suspensions
    int m_pensionato = 0; // INUMDONATORE of a pensioner without birth date, Rh or donations
    int m_donazione = 0;  // INUMDONAZIONE of the donor's whole-blood donation of 1 March 2024

    // Runs an INSERT ... RETURNING and gives back the first column of the returned row. A failed
    // statement, or one that returns no row, stops the whole run with qFatal, since no later test
    // could work without that key.
    int inserisci(const QString& sql) {
        QSqlQuery q(m_db->db());
        if (!q.exec(sql) || !q.next())
            qFatal("%s", qPrintable(sql));
        return q.value(0).toInt();
    }

    // One "a|b|c" text per journal row, in writing order.
    QStringList righe(const QString& colonne, const QString& condizione = {}) {
        QSqlQuery q(m_db->db());
        QStringList risultato;
        // condizione is pasted between FROM and ORDER BY, so it must be a whole clause such as
        // "WHERE IDDON = 5", or empty. On a failed query the error text comes back as the only
        // element, so the comparison that uses it fails and shows the error.
        if (!q.exec(QStringLiteral("SELECT %1 FROM TB_ESPORTAZIONI %2 ORDER BY IPROGESPORTAZIONE")
                        .arg(colonne, condizione)))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList celle;
            for (int i = 0; i < q.record().count(); ++i)
                celle << testo(q.value(i));
            risultato << celle.join(QLatin1Char('|'));
        }
        return risultato;
    }

    // Which donors and donations carry the mark of a missing journal row.
    QStringList segnati() {
        QStringList elenco;
        QSqlQuery q(m_db->db());
        // The letter tells which table the mark came from: 'T' for donors, 'Z' for donations.
        q.exec(QStringLiteral("SELECT 'T', INUMDONATORE FROM TB_DONATORI WHERE BERRESPORT = 'S' UNION ALL "
                              "SELECT 'Z', INUMDONAZIONE FROM TB_DONAZIONI WHERE BERRESPORT = 'S'"));
        while (q.next())
            elenco << q.value(0).toString().trimmed() + q.value(1).toString();
        // Sorted so comparisons do not depend on the order of the union's rows.
        elenco.sort();
        return elenco;
    }

    // Maps a data row's name to the key saved by initTestCase. Any other name gives 999999, used
    // as the number of something that is not stored.
    int numero(const QString& chi) {
        if (chi == QLatin1String("donatore"))
            return m_donatore;
        if (chi == QLatin1String("pensionato"))
            return m_pensionato;
        if (chi == QLatin1String("donazione"))
            return m_donazione;
        return 999999; // nobody
    }

    // "T"/"Z" through the donor screen's writer, "caricamento" through batch entry's.
    bool scrivi(GiornaleEsportazioni& giornale, const QString& scrittura, const QString& operazione, int id) {
        // Batch entry takes only the donation number, so the data row's operation code is not
        // passed on.
        if (scrittura == QLatin1String("caricamento"))
            return giornale.ScriviTabEsportazioni(id);
        // "I" means insert and "E" means change. Any other code, here "D", means deletion.
        const Operazione op = operazione == QLatin1String("I")   ? Operazione::Inserimento
                              : operazione == QLatin1String("E") ? Operazione::Modifica
                                                                 : Operazione::Cancellazione;
        return giornale.RegistraEsportazione(
            scrittura == QLatin1String("T") ? TipoRiga::Donatore : TipoRiga::Donazione, id, op);
    }

private slots:
    // Runs once. It creates the two donors, the donation history of card 10, and a test-only
    // trigger that makes the database refuse chosen rows.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // The doubled apostrophe is SQL escaping; the name is stored as D'Amico.
        m_donatore = inserisci(QStringLiteral(
            "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, IDSTATO, DNATO_IL, IDSGRUPPO, SRH) "
            "VALUES (10, 'D''Amico', 'F', 'A', '1980-01-02', 'AB', '-') RETURNING INUMDONATORE"));
        // The pensioner gets group '0' and no birth date, Rh or donations, which the pensioner
        // data row below checks.
        m_pensionato = inserisci(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, IDSTATO, "
                           "IDSGRUPPO) VALUES (20, 'Rossi', 'M', 'P', '0') RETURNING INUMDONATORE"));
        // Suspensions before the first and after the latest donation.
        for (const char* riga :
             {"'2023-01-15', 'S'", "'2023-06-01', 'P'", "'2024-06-01', 'S'", "'2024-09-01', 'S'"})
            QVERIFY(m_db->esegui(
                QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, %1)")
                    .arg(riga)));
        // The donation that the "Z" and batch-entry rows write about. It falls after the 'P' row
        // and before the later 'S' rows.
        m_donazione = inserisci(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) "
                                               "VALUES (10, '2024-03-01', 'D') RETURNING INUMDONAZIONE"));
        // The refused-row tests look for this exception text in the message details and in the
        // section row's error text.
        QVERIFY(
            m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA_RIFIUTO 'Riga rifiutata dalla prova'")));
        // BEFORE INSERT, so a refused row never reaches TB_ESPORTAZIONI. The exception aborts the
        // insert statement, which lets the tests see how the journal handles a database failure.
        QVERIFY(m_db->esegui(QStringLiteral("CREATE TRIGGER TB_ESPORTAZIONI_PROVA FOR TB_ESPORTAZIONI "
                                            "ACTIVE BEFORE INSERT POSITION 10 AS BEGIN "
                                            "IF (NEW.IDGRUPPO = %1 OR NEW.SCELLULARE = '%2' "
                                            "OR (NEW.IDGRUPPO = %3 AND NEW.SSTATO = 'P')) "
                                            "THEN EXCEPTION E_PROVA_RIFIUTO; END")
                                 .arg(kGruppoRifiutato)
                                 .arg(kCellulareRifiutato)
                                 .arg(kGruppoSenzaPensionati)));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Runs before each test and each data row. It empties the journal, clears every mark and
    // resets SNOME, which the refusal test changes.
    void init() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET BERRESPORT = 'N', SNOME = NULL")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONAZIONI SET BERRESPORT = 'N'")));
    }

    // Each row names the writer, the operation code, whose number is written and the expected
    // kValori text.
    void colonnePerTipoEOperazione_data() {
        QTest::addColumn<QString>("scrittura");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("chi");
        QTest::addColumn<QString>("atteso"); // kValori, "NULL" for NULL
        QTest::newRow("T I: stored donor, suspensions left out of the dates")
            << "T"
            << "I"
            << "donatore" << kDonatoreInserito;
        QTest::newRow("T E") << "T"
                             << "E"
                             << "donatore"
                             << "2025-03-05|NULL|F|A|1980-01-02|AB|-|2024-03-01|2023-06-01|NULL|NULL|E";
        // A deletion keeps only the date and the operation code; every data column of the donor
        // stays NULL.
        QTest::newRow("T D: key only") << "T"
                                       << "D"
                                       << "donatore"
                                       << "2025-03-05|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|D";
        // For the pensioner, Rh comes back as an empty value rather than NULL, while the birth
        // date and both donation dates are NULL.
        QTest::newRow("T I: pensioner without birth date, Rh, donations")
            << "T"
            << "I"
            << "pensionato"
            << "2025-03-05|NULL|M|P|NULL|0||NULL|NULL|NULL|NULL|I";
        // Donation rows take sex, group and Rh from the donor and type 'D' from the donation.
        // State, birth date and both donation dates stay NULL.
        QTest::newRow("Z I") << "Z"
                             << "I"
                             << "donazione"
                             << "2025-03-05|D|F|NULL|NULL|AB|-|NULL|NULL|NULL|NULL|I";
        QTest::newRow("Z E") << "Z"
                             << "E"
                             << "donazione"
                             << "2025-03-05|D|F|NULL|NULL|AB|-|NULL|NULL|NULL|NULL|E";
        // A donation deletion keeps the donation type besides the date and operation.
        QTest::newRow("Z D: type only") << "Z"
                                        << "D"
                                        << "donazione"
                                        << "2025-03-05|D|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|D";
        // Batch entry dates the row with the donation's own date, 2024-03-01, not kOggi.
        QTest::newRow("batch entry: dated with the donation")
            << "caricamento"
            << "I"
            << "donazione"
            << "2024-03-01|D|F|NULL|NULL|AB|-|NULL|NULL|NULL|NULL|I";
    }
    void colonnePerTipoEOperazione() {
        QFETCH(QString, scrittura);
        QFETCH(QString, operazione);
        QFETCH(QString, chi);
        QFETCH(QString, atteso);
        // Collects the message boxes the journal would show; none is expected when the write
        // succeeds.
        RisponditoreProva risposte;
        // kSezione 12 and kGruppo 3 are expected back in IDSEZIONE and IDGRUPPO.
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, kGruppo, kOggi});
        QVERIFY(scrivi(giornale, scrittura, operazione, numero(chi)));
        // Batch entry writes a donation row, so only the "T" writer expects STIPO 'T'.
        const QString tipo = scrittura == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("Z");
        // Exactly one row: kind, number, section, group, IDESPORTAZIONE 0 and the not-sent value.
        QCOMPARE(righe(kChiave), QStringList{QStringLiteral("%1|%2|%3|%4|0|%5")
                                                 .arg(tipo)
                                                 .arg(numero(chi))
                                                 .arg(kSezione)
                                                 .arg(kGruppo)
                                                 .arg(GiornaleEsportazioni::kNonInviato)});
        QCOMPARE(righe(kValori), QStringList{atteso});
        QVERIFY(risposte.richieste().isEmpty());
        // A successful write leaves no donor or donation marked.
        QVERIFY(segnati().isEmpty());
    }

    // The caller's own change is in an open transaction: the refused row must
    // not undo it, and the mark goes with it.
    void rigaRifiutataSegnaERiferisceUnaVolta_data() {
        QTest::addColumn<QString>("scrittura");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("chi");
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QString>("segnato"); // kind and number, empty when nothing can be marked
        QTest::newRow("T I refused") << "T"
                                     << "I"
                                     << "donatore" << kGruppoRifiutato << "T";
        QTest::newRow("T D refused") << "T"
                                     << "D"
                                     << "pensionato" << kGruppoRifiutato << "T";
        QTest::newRow("Z E refused") << "Z"
                                     << "E"
                                     << "donazione" << kGruppoRifiutato << "Z";
        QTest::newRow("Z D refused") << "Z"
                                     << "D"
                                     << "donazione" << kGruppoRifiutato << "Z";
        QTest::newRow("batch entry refused") << "caricamento"
                                             << "I"
                                             << "donazione" << kGruppoRifiutato << "Z";
        // numero("nessuno") gives a number nothing has. The write fails even with the ordinary
        // group 3 and nothing can be marked, yet one message is still expected.
        QTest::newRow("donor not stored") << "T"
                                          << "E"
                                          << "nessuno" << kGruppo << "";
        QTest::newRow("donation already deleted") << "Z"
                                                  << "D"
                                                  << "nessuno" << kGruppo << "";
    }
    void rigaRifiutataSegnaERiferisceUnaVolta() {
        QFETCH(QString, scrittura);
        QFETCH(QString, operazione);
        QFETCH(QString, chi);
        QFETCH(int, gruppo);
        QFETCH(QString, segnato);
        RisponditoreProva risposte;
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, gruppo, kOggi});
        // The commit after the failed write must still succeed. The failure therefore has to leave
        // the caller's transaction open and usable.
        QVERIFY(m_db->db().transaction());
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET SNOME = 'Cambiato' WHERE ITESSERA = 10")));
        QVERIFY(!scrivi(giornale, scrittura, operazione, numero(chi)));
        QVERIFY(m_db->db().commit());

        // No journal row survives a refusal.
        QCOMPARE(righe(kChiave), QStringList());
        // The expected mark is the kind letter plus the number, as segnati builds it.
        QCOMPARE(segnati(),
                 segnato.isEmpty() ? QStringList() : QStringList{segnato + QString::number(numero(chi))});
        QCOMPARE(m_db->valore(QStringLiteral("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 10")).toString(),
                 QStringLiteral("Cambiato"));
        // Exactly one message, whichever way the write failed.
        QCOMPARE(risposte.richieste().size(), 1);
        const RichiestaMessaggio& box = risposte.richieste().first();
        QCOMPARE(box.testo, kMessaggio);
        QCOMPARE(box.titolo, QStringLiteral("Contattare Assistenza!"));
        QCOMPARE(box.icona, Icona::Errore);
        QCOMPARE(box.pulsanti, Pulsanti::Ok);
        // Only the trigger's refusal puts that text in the details. A missing donor or donation
        // fails for another reason, so its details are not checked.
        if (gruppo == kGruppoRifiutato)
            QVERIFY2(box.dettagli.contains(QLatin1String("Riga rifiutata dalla prova")),
                     qPrintable(box.dettagli));
    }

    // "Esp. Web" writes one insert row per stored donor, here two, and returns that count.
    void espWebUnaRigaPerDonatore() {
        RisponditoreProva risposte;
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, kGruppo, kOggi});
        QCOMPARE(giornale.EsportaTuttiIDonatori(), 2);
        // Sorted because the order in which donors are written is not fixed.
        QStringList chiavi = righe(QStringLiteral("STIPO, IDDON, IDGRUPPO, SOPERAZ"));
        chiavi.sort();
        QStringList attese{QStringLiteral("T|%1|3|I").arg(m_donatore),
                           QStringLiteral("T|%1|3|I").arg(m_pensionato)};
        attese.sort();
        QCOMPARE(chiavi, attese);
        // The bulk path fills the same columns as the donor screen's insert.
        QCOMPARE(righe(kValori, QStringLiteral("WHERE IDDON = %1").arg(m_donatore)),
                 QStringList{kDonatoreInserito});
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Group 667 refuses only the pensioner's row, yet the donor's row must be gone too. The export
    // returns -1, marks both donors and shows the message once.
    void espWebRifiutatoNonLasciaNienteAMeta() {
        RisponditoreProva risposte;
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, kGruppoSenzaPensionati, kOggi});
        QCOMPARE(giornale.EsportaTuttiIDonatori(), -1);
        QCOMPARE(righe(kChiave), QStringList());
        QStringList attesi{QStringLiteral("T%1").arg(m_donatore), QStringLiteral("T%1").arg(m_pensionato)};
        attesi.sort();
        QCOMPARE(segnati(), attesi);
        QCOMPARE(risposte.testi(), QStringList{kMessaggio});
    }

    void rigaSezioneSostituisceLaPrecedente() {
        // A section row of another section, 99, which both calls below must leave alone.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, "
                           "SPRESIDENTE, SOPERAZ) VALUES (99, 0, 'P', 0, 'Altra sezione', 'E')")));
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, kGruppo, kOggi});
        QString errore;
        // Apostrophes in name and number must be stored as typed, not doubled.
        QVERIFY2(
            giornale.ScriviRigaSezione(QStringLiteral("Maria D'Angelo"), QStringLiteral("333 '1'"), &errore),
            qPrintable(errore));
        // Replaced even once sent.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = '20250305120000_12.avs'")));
        QVERIFY2(
            giornale.ScriviRigaSezione(QStringLiteral("Piero O'Neil"), QStringLiteral("347 '2'"), &errore),
            qPrintable(errore));
        // Section 12 ends with one row holding the second call's values, IDESPORTAZIONE 0 and the
        // not-sent value. Section 99's row is unchanged.
        QCOMPARE(
            righe(QStringLiteral("IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SINVIATO, ") + kValori),
            QStringList({QStringLiteral("99|0|P|0|NULL|20250305120000_12.avs|NULL|NULL|NULL|NULL|NULL|NULL|"
                                        "NULL|NULL|NULL|Altra sezione|NULL|E"),
                         QStringLiteral("12|0|P|0|0|%1|2025-03-05|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
                                        "Piero O'Neil|347 '2'|E")
                             .arg(GiornaleEsportazioni::kNonInviato)}));
    }

    // A refused section row is reported through the error text, not a message box, and the earlier
    // row stays.
    void rigaSezioneRifiutataTieneLaPrecedente() {
        RisponditoreProva risposte;
        GiornaleEsportazioni giornale(m_db->db(), {kSezione, kGruppo, kOggi});
        QString errore;
        QVERIFY2(giornale.ScriviRigaSezione(QStringLiteral("Maria D'Angelo"), QStringLiteral("333"), &errore),
                 qPrintable(errore));
        // kCellulareRifiutato is the mobile number the test trigger refuses.
        QVERIFY(!giornale.ScriviRigaSezione(QStringLiteral("Piero"), kCellulareRifiutato, &errore));
        QVERIFY2(errore.contains(QLatin1String("Riga rifiutata dalla prova")), qPrintable(errore));
        QCOMPARE(righe(QStringLiteral("STIPO, SPRESIDENTE, SCELLULARE")),
                 QStringList{"P|Maria D'Angelo|333"});
        QVERIFY(risposte.richieste().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstGiornaleEsportazioni)
#include "tst_giornale_esportazioni.moc"
