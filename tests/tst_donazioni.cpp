// Donation rules on a real database: the same-day check, the interval walk
// with the women's margin and personalised rows, enablement and the 90-day
// rule of plasmapheresis, the yearly warning, the donor's state after a
// save, the journal rows, and the reduced checks of batch entry.
#include "CasiStatoDonatore.h"
#include "ControlliDonazione.h"
#include "DatabaseDiProva.h"
#include "ProssimaDonazione.h"
#include "RegoleDonazione.h"
#include "RisponditoreProva.h"
#include "SalvataggioDonazione.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Runs the donation classes against a test database for a single donor whose card is kTessera.
// Before every test function and every data row, init empties the donor, donation, enablement,
// journal, interval and type tables, then reseeds four donation types. Each test builds its rows
// with the helpers donatore, donazione and intervallo, then calls SalvataggioDonazione,
// ControlliDonazione, RegoleDonazione or ProssimaDonazione, and reads the tables back as text
// through righe and conta. esito folds an outcome into one string, so each data table can list the
// expected result per row. kPrima, 1 March 2024, anchors the fixed-date cases; cases that must
// stay close to the present count from QDate::currentDate instead.
const QDate kPrima(2024, 3, 1);
// Card used by every helper. Each test inserts at most one donor, so queries that have no WHERE on
// the card still read only this donor's rows.
const int kTessera = 10;

// Journal context passed to every save. Donor-screen saves write its date, 15 January 2025, as
// SDATA in TB_ESPORTAZIONI. Batch saves write the donation's own date instead, as
// statoDopoIlSalvataggio and the last test show.
ContestoGiornale contesto() {
    return {7, 0, QDate(2025, 1, 15)};
}

} // namespace

// QtTest fixture whose m_db holds one test database for the whole run, built in initTestCase and
// emptied by init before each case.
class TstDonazioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Returns one string per result row; the expectations show the columns joined with '|', e.g.
    // "A|2024-03-01".
    QStringList righe(const QString& sql) { return m_db->righe(sql); }
    // Reads the first value of the query as an int; used both for COUNT(*) and for fetching an
    // INUMDONAZIONE.
    int conta(const QString& sql) { return m_db->valore(sql).toInt(); }

    // Inserts the donor with sex, yearly allowance IINDDONAZIONI and state. It then writes one
    // TB_ABILITAZIONI row per character of abilitazioni, keyed by the upper-cased letter. For
    // example, "dP" gives D='N' and P='S', while an empty string writes no rows at all.
    void donatore(const QString& sesso, const QString& abilitazioni = QStringLiteral("D"), int perAnno = 4,
                  const QString& stato = QStringLiteral("A")) {
        QSqlQuery q(m_db->db());
        q.prepare(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, IINDDONAZIONI, IDSTATO) "
                           "VALUES (?, 'Rossi', ?, ?, ?)"));
        // Bound in the order of the placeholders: card, sex, allowance, state.
        q.addBindValue(kTessera);
        q.addBindValue(sesso);
        q.addBindValue(perAnno);
        q.addBindValue(stato);
        // QVERIFY inside a helper returns only from the helper. QtTest still records the failure,
        // but the calling test keeps running.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        // "P" enabled, "d" lower case = a row saying "N".
        for (const QChar tipo : abilitazioni)
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) "
                                            "VALUES (%1, '%2', '%3')")
                                 .arg(kTessera)
                                 .arg(tipo.toUpper())
                                 .arg(tipo.isUpper() ? QLatin1Char('S') : QLatin1Char('N'))));
    }
    // The date is stored as M/d/yyyy text, so kPrima becomes '3/1/2024', which is why later
    // queries filter on SDATA = '3/1/2024'. The donation number is left to the database and read
    // back with conta.
    void donazione(const QDate& data, const QString& tipo = QStringLiteral("D")) {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', '%3')")
                .arg(kTessera)
                .arg(data.toString(QStringLiteral("M/d/yyyy")), tipo)));
    }
    // Writes one interval rule from the old type to the new type, with NDIFFDONNE as the extra
    // margin. Card 0 makes a general row; passing kTessera makes a personal row. In
    // intervallo_data, a personal 60 days lets a man donate after 60 days even though the general
    // row says 90.
    void intervallo(const QString& vecchio, const QString& nuovo, int giorni, int margine, int tessera = 0) {
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                        "NDIFFDONNE, ITESSERA) VALUES ('%1', '%2', %3, %4, %5)")
                             .arg(vecchio, nuovo)
                             .arg(giorni)
                             .arg(margine)
                             .arg(tessera)));
    }
    // numero 0 asks for a new donation, while a nonzero numero edits that existing row. confermato
    // sets margineConfermato, answering the women's-margin question in advance. A fresh
    // SalvataggioDonazione is built per call with the chosen profile.
    EsitoDonazione salva(const QDate& data, const QString& tipo = QStringLiteral("D"),
                         ProfiloDonazione profilo = ProfiloDonazione::Scheda, bool confermato = false,
                         int numero = 0) {
        RichiestaDonazione r;
        r.tessera = kTessera;
        r.data = data;
        r.tipo = tipo;
        r.numero = numero;
        r.margineConfermato = confermato;
        return SalvataggioDonazione(m_db->db(), contesto(), profilo).Salva(r);
    }
    // "salvata", "domanda" or the refusal's text.
    static QString esito(const EsitoDonazione& e) {
        // Relies on every unsaved outcome carrying a rifiuto, because it dereferences it without a
        // check.
        if (e.salvato)
            return QStringLiteral("salvata");
        return e.rifiuto->domanda ? QStringLiteral("domanda") : e.rifiuto->testo;
    }

private slots:
    void initTestCase() {
        // Created once for the whole run. If it is not valid, initTestCase fails with the
        // database's error text and QtTest skips every test function.
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }

    // QtTest calls this before each test function and each data row, so no rows leak from one case
    // into the next.
    void init() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_ESPORTAZIONI",
                                    "TB_INTERVALLI", "TB_TIPODONAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        // D and P are seeded with BINCREMENTA 'S', E and S with 'N'. The rows named "tipo che non
        // conta" expect E to escape both the enablement check and the yearly warning.
        for (const char* riga : {"'D', 'Sangue intero', 'S'", "'P', 'Plasmaferesi', 'S'", "'E', 'Esami', 'N'",
                                 "'S', 'Sospensione', 'N'"})
            QVERIFY(m_db->esegui(
                QStringLiteral(
                    "INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA) VALUES (%1)")
                    .arg(QLatin1String(riga))));
    }

    // All rows run against a general D→D rule of 90 days with a 30-day women's margin. A man is
    // refused at 89 days and saved at 90. A woman at 100 days falls between 90 and 120, so she
    // gets a question unless it is confirmed. At 120 she is saved with no question, and at 80 a
    // confirmation does not help.
    void intervallo_data() {
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<int>("personale");
        QTest::addColumn<int>("trascorsi");
        QTest::addColumn<bool>("confermato");
        QTest::addColumn<QString>("atteso");
        const QString no = ControlliDonazione::kIntervalloInsufficiente;
        QTest::newRow("uomo a 90 giorni") << "M" << 0 << 90 << false << "salvata";
        QTest::newRow("uomo a 89 giorni") << "M" << 0 << 89 << false << no;
        QTest::newRow("donna a 120 giorni, senza domanda") << "F" << 0 << 120 << false << "salvata";
        QTest::newRow("donna a 100 giorni, domanda") << "F" << 0 << 100 << false << "domanda";
        QTest::newRow("donna a 100 giorni, confermata") << "f" << 0 << 100 << true << "salvata";
        QTest::newRow("donna a 80 giorni, confermata invano") << "F" << 0 << 80 << true << no;
        QTest::newRow("personale 60 giorni, a 60") << "M" << 60 << 60 << false << "salvata";
        QTest::newRow("personale 60 giorni, a 59") << "M" << 60 << 59 << false << no;
    }
    void intervallo() {
        QFETCH(QString, sesso);
        QFETCH(int, personale);
        QFETCH(int, trascorsi);
        QFETCH(bool, confermato);
        QFETCH(QString, atteso);
        donatore(sesso);
        // General rule shared by every row; the personal rule below is added only when the row
        // gives one.
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 30);
        if (personale)
            intervallo(QStringLiteral("D"), QStringLiteral("D"), personale, 0, kTessera);
        donazione(kPrima);

        // Must end with no recorded requests: the women's question reaches the caller only as a
        // rifiuto with domanda set.
        RisponditoreProva risponditore;
        const EsitoDonazione e =
            salva(kPrima.addDays(trascorsi), QStringLiteral("D"), ProfiloDonazione::Scheda, confermato);
        QCOMPARE(esito(e), atteso);
        // One seeded donation plus the new one only if it was saved, so a refusal or a question
        // must write nothing.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), e.salvato ? 2 : 1);
        QVERIFY(risponditore.richieste().isEmpty());
    }

    // The closest earlier donation whose pair has no row is passed over;
    // a pair of 0 days imposes nothing and ends the walk.
    void intervalloSaltaLeCoppieSenzaRiga_data() {
        // -1 means no E→D row is written. Trace: D on day 0, E on day 50, new D on day 60. With no
        // E→D row the E is skipped, D→D applies, and 60 < 90 is refused. With an E→D row of 0 days
        // the walk stops at E and the save goes through.
        QTest::addColumn<int>("giorniEsami");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("esami senza riga: decide la donazione prima")
            << -1 << ControlliDonazione::kIntervalloInsufficiente;
        QTest::newRow("esami con 0 giorni: nessun limite") << 0 << "salvata";
    }
    void intervalloSaltaLeCoppieSenzaRiga() {
        QFETCH(int, giorniEsami);
        QFETCH(QString, atteso);
        donatore(QStringLiteral("M"));
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 0);
        if (giorniEsami >= 0)
            intervallo(QStringLiteral("E"), QStringLiteral("D"), giorniEsami, 0);
        donazione(kPrima);
        donazione(kPrima.addDays(50), QStringLiteral("E"));
        QCOMPARE(esito(salva(kPrima.addDays(60))), atteso);
    }

    // No interval rows exist here, so only the same-day rule can refuse. The duplicate on kPrima
    // must come back with title "Donazioni" and svuotaData set.
    void stessoGiorno() {
        donatore(QStringLiteral("M"));
        donazione(kPrima);
        donazione(kPrima.addDays(200));
        const EsitoDonazione doppia = salva(kPrima);
        QCOMPARE(esito(doppia), ControlliDonazione::kStessoGiorno);
        QCOMPARE(doppia.rifiuto->titolo, QStringLiteral("Donazioni"));
        QVERIFY(doppia.rifiuto->svuotaData);

        // Editing without changing the date passes, and sends nothing.
        const int numero =
            conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE SDATA = '3/1/2024'"));
        QCOMPARE(esito(salva(kPrima, QStringLiteral("D"), ProfiloDonazione::Scheda, false, numero)),
                 QStringLiteral("salvata"));
        // Saving with the same date and type writes no journal row, so TB_ESPORTAZIONI stays
        // empty.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), 0);
        // Moving it onto the other donation's day does not.
        QCOMPARE(
            esito(salva(kPrima.addDays(200), QStringLiteral("D"), ProfiloDonazione::Scheda, false, numero)),
            ControlliDonazione::kStessoGiorno);
    }

    // breve is the plain not-enabled text; lungo appends the plasmapheresis text. Any refusal of P
    // uses lungo: P without D enablement at 60 days, and P with an 'N' row even at 200 days. P
    // without D passes at 91 days. P with D enabled passes at 60, because no interval rows exist
    // here. For D, both a missing row and an 'N' row give breve, while E with no enablement rows
    // is saved.
    void abilitazione_data() {
        QTest::addColumn<QString>("abilitazioni");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("giorniDallUltima");
        QTest::addColumn<QString>("atteso");
        const QString breve = ControlliDonazione::kNonAbilitato + QLatin1Char('!');
        const QString lungo =
            ControlliDonazione::kNonAbilitato + ControlliDonazione::kPlasmaferesiRecente + QLatin1Char('!');
        QTest::newRow("P senza D, ultima a 60 giorni") << "dP"
                                                       << "P" << 60 << lungo;
        QTest::newRow("P senza D, ultima a 91 giorni") << "dP"
                                                       << "P" << 91 << "salvata";
        QTest::newRow("P con D, ultima a 60 giorni") << "DP"
                                                     << "P" << 60 << "salvata";
        QTest::newRow("P non abilitata") << "Dp"
                                         << "P" << 200 << lungo;
        QTest::newRow("nessuna riga per D") << "P"
                                            << "D" << 200 << breve;
        QTest::newRow("D abilitata N") << "d"
                                       << "D" << 200 << breve;
        QTest::newRow("tipo che non conta") << ""
                                            << "E" << 10 << "salvata";
    }
    void abilitazione() {
        QFETCH(QString, abilitazioni);
        QFETCH(QString, tipo);
        QFETCH(int, giorniDallUltima);
        QFETCH(QString, atteso);
        donatore(QStringLiteral("M"), abilitazioni);
        // Dates are counted back from today, so the last donation lies giorniDallUltima days
        // before the save.
        const QDate oggi = QDate::currentDate();
        donazione(oggi.addDays(-giorniDallUltima));
        const EsitoDonazione e = salva(oggi, tipo);
        QCOMPARE(esito(e), atteso);
        // The "Abilitazione" title is checked only for refused rows, and E is never refused in the
        // table.
        if (!e.salvato && tipo != QLatin1String("E"))
            QCOMPARE(e.rifiuto->titolo, QStringLiteral("Abilitazione"));
    }

    // perAnno becomes IINDDONAZIONI. The warning appears once the donations already made in the
    // year reach the allowance: 0 of 0 and 2 of 2 warn, 1 of 2 does not. E never warns.
    void avvisoAnnuale_data() {
        QTest::addColumn<int>("perAnno");
        QTest::addColumn<int>("giaFatte");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("avviso");
        QTest::newRow("nessuna consentita") << 0 << 0 << "D" << true;
        QTest::newRow("nessuna consentita, plasmaferesi") << 0 << 0 << "P" << true;
        QTest::newRow("tipo che non conta") << 0 << 0 << "E" << false;
        QTest::newRow("una su due") << 2 << 1 << "D" << false;
        QTest::newRow("due su due") << 2 << 2 << "D" << true;
    }
    void avvisoAnnuale() {
        QFETCH(int, perAnno);
        QFETCH(int, giaFatte);
        QFETCH(QString, tipo);
        QFETCH(bool, avviso);
        donatore(QStringLiteral("M"), QStringLiteral("D"), perAnno);
        const QDate oggi(2025, 6, 30);
        // Without the year bound, "una su due" would count two donations and warn, so its false
        // expectation relies on this date staying out.
        donazione(QDate(2024, 12, 31)); // last year: not counted
        for (int i = 0; i < giaFatte; ++i)
            donazione(QDate(2025, 1 + i, 1));
        // Called directly rather than through a save; the result is an optional that is empty when
        // there is no warning.
        const auto a =
            ControlliDonazione(m_db->db(), ProfiloDonazione::Scheda).AvvisoAnnuale(kTessera, tipo, oggi);
        QCOMPARE(a.has_value(), avviso);
        if (a) {
            QCOMPARE(a->testo, ControlliDonazione::kAnnuale);
            QCOMPARE(a->titolo, QStringLiteral("Donazioni Anno"));
        }
    }

    // The next eligible date follows the same checks as a save.
    void prossimaDonazione_data() {
        // Each list gives one line per type, D then P. The dates trace from kPrima: +90 gives
        // 30/05/2024, and the women's +120 gives 29/06/2024. A personal 60 gives 30/04/2024, and P
        // without D at 91 days gives 31/05/2024. The D→P rule of 14 gives 15/03/2024. With E last,
        // D is measured from the D at kPrima−45, giving 15/04/2024. With no donations at all, P
        // enabled alone is still shown as not enabled.
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<QString>("abilitazioni");
        QTest::addColumn<int>("personale");
        QTest::addColumn<QString>("ultimoTipo");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("uomo, 90 giorni da D")
            << "M"
            << "D" << 0 << "D" << QStringList{"D dal 30/05/2024", "P non abilitato"};
        QTest::newRow("donna, 90 + 30 giorni")
            << "F"
            << "D" << 0 << "D"
            << QStringList{"D dal 30/05/2024 (senza conferma dal 29/06/2024)", "P non abilitato"};
        QTest::newRow("intervallo personale di 60 giorni")
            << "M"
            << "D" << 60 << "D" << QStringList{"D dal 30/04/2024", "P non abilitato"};
        QTest::newRow("P senza D: 91 giorni dall'ultima")
            << "M"
            << "dP" << 0 << "D" << QStringList{"D non abilitato", "P dal 31/05/2024"};
        QTest::newRow("P con D: l'intervallo D-P")
            << "M"
            << "DP" << 0 << "D" << QStringList{"D dal 30/05/2024", "P dal 15/03/2024"};
        QTest::newRow("esami non vincolano: intervallo dalla D precedente")
            << "M"
            << "D" << 0 << "E" << QStringList{"D dal 15/04/2024", "P non abilitato"};
        QTest::newRow("nessuna donazione")
            << "M"
            << "DP" << 0 << QString() << QStringList{"D da subito", "P da subito"};
        QTest::newRow("P senza D e senza donazioni")
            << "M"
            << "P" << 0 << QString() << QStringList{"D non abilitato", "P non abilitato"};
    }
    void prossimaDonazione() {
        QFETCH(QString, sesso);
        QFETCH(QString, abilitazioni);
        QFETCH(int, personale);
        QFETCH(QString, ultimoTipo);
        QFETCH(QStringList, attese);
        // An allowance of 2, which the consentite check below reads back.
        donatore(sesso, abilitazioni, 2);
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 30);
        intervallo(QStringLiteral("D"), QStringLiteral("P"), 14, 0);
        if (personale > 0)
            intervallo(QStringLiteral("D"), QStringLiteral("D"), personale, 0, kTessera);
        if (!ultimoTipo.isEmpty()) {
            // A type other than D gets a D 45 days earlier, so the interval walk has a D to
            // measure from.
            if (ultimoTipo != QLatin1String("D"))
                donazione(kPrima.addDays(-45));
            donazione(kPrima, ultimoTipo);
        }
        const ProssimeDonazioni prossime = ProssimaDonazione(m_db->db()).Leggi(kTessera, kPrima);
        QVERIFY2(prossime.letto, qPrintable(prossime.errore));
        QStringList testi;
        for (const DataPossibile& tipo : prossime.tipi)
            testi << tipo.tipo + QLatin1Char(' ') + ProssimaDonazione::Testo(tipo);
        QCOMPARE(testi, attese);
        QCOMPARE(prossime.consentite, 2);
        // Counts donations in kPrima's year. With E last there are two rows in 2024 (D on 16
        // January, E on 1 March) and only one counts; with no donations it is 0.
        QCOMPARE(prossime.nellAnno, ultimoTipo == QLatin1String("D") ? 1 : ultimoTipo.isEmpty() ? 0 : 1);
    }

    void statoDopoIlSalvataggio() {
        // Starts from state C. Saving a D moves the donor to A dated 1 March 2024, and saving an S
        // ten days later moves them to S dated 11 March.
        donatore(QStringLiteral("M"), QStringLiteral("D"), 4, QStringLiteral("C"));
        QCOMPARE(esito(salva(kPrima)), QStringLiteral("salvata"));
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"A|2024-03-01"});
        QCOMPARE(esito(salva(kPrima.addDays(10), QStringLiteral("S"))), QStringLiteral("salvata"));
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"S|2024-03-11"});
        // A suspended donor gets no donation on the donor screen; batch
        // entry takes an older one, and the latest row stays in charge.
        QCOMPARE(esito(salva(kPrima.addDays(-200))),
                 RegoleDonazione::Consentita({kTessera, QStringLiteral("S"), QStringLiteral("S"), {}},
                                             AzioneDonazione::Aggiungi, ProfiloDonazione::Scheda)
                     ->testo);
        // The batch save accepts a donation dated kPrima−200, i.e. 14 August 2023. The state keeps
        // the S from 11 March, since that row is the latest.
        QCOMPARE(esito(salva(kPrima.addDays(-200), QStringLiteral("D"), ProfiloDonazione::Lotto)),
                 QStringLiteral("salvata"));
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"S|2024-03-11"});
        // Three insert rows. The two donor-screen saves carry the context date, and the batch one
        // carries its own date. It comes last in IDDON order because it got the highest number.
        QCOMPARE(righe(QStringLiteral("SELECT STIPO, SOPERAZ, SDATA FROM TB_ESPORTAZIONI ORDER BY IDDON")),
                 (QStringList{"Z|I|2025-01-15", "Z|I|2025-01-15", "Z|I|2023-08-14"}));
    }

    // Every door asks the same rules: the donor screen's and the command
    // line's profile, batch entry's, for a new donation, a changed note and a
    // delete; a refusal writes nothing, and a state the operator set stays.
    void regoleDiStato_data() { CasiStatoDonatore(); }
    // For each case, aggiunge, cambia and lotto say whether adding, editing or deleting, and batch
    // adding, are allowed. An empty optional from Consentita means allowed, hence the negations.
    // The test first asks the rules directly, then performs each action and compares the tables
    // with AttesoDopoLeAzioni.
    void regoleDiStato() {
        QFETCH(QString, stato);
        QFETCH(QString, verificato);
        QFETCH(bool, aggiunge);
        QFETCH(bool, cambia);
        QFETCH(bool, lotto);
        donatore(QStringLiteral("M"), QStringLiteral("D"), 4, stato);
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET BVERIFICATO = '%1'").arg(verificato)));
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 0);
        donazione(kPrima);
        const int numero = conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI"));
        const DonatoreDonazioni d{kTessera, stato, verificato, {}};
        QCOMPARE(!RegoleDonazione::Consentita(d, AzioneDonazione::Aggiungi, ProfiloDonazione::Scheda),
                 aggiunge);
        QCOMPARE(!RegoleDonazione::Consentita(d, AzioneDonazione::Modifica, ProfiloDonazione::Scheda),
                 cambia);
        QCOMPARE(!RegoleDonazione::Consentita(d, AzioneDonazione::Elimina, ProfiloDonazione::Scheda), cambia);
        QCOMPARE(!RegoleDonazione::Consentita(d, AzioneDonazione::Aggiungi, ProfiloDonazione::Lotto), lotto);

        // 100 days after kPrima clears the 90-day rule. The batch save at +200 is 100 days later
        // again, so it also clears the rule whether or not the first save was made.
        QCOMPARE(salva(kPrima.addDays(100)).salvato, aggiunge);
        QCOMPARE(salva(kPrima.addDays(200), QStringLiteral("D"), ProfiloDonazione::Lotto).salvato, lotto);
        RichiestaDonazione nota;
        nota.tessera = kTessera;
        nota.numero = numero;
        nota.data = kPrima;
        nota.tipo = QStringLiteral("D");
        nota.note = QStringLiteral("corretta");
        QCOMPARE(SalvataggioDonazione(m_db->db(), contesto(), ProfiloDonazione::Scheda).Salva(nota).salvato,
                 cambia);
        // COALESCE shows '-' while SNOTE is still NULL, i.e. when the edit was refused.
        QCOMPARE(
            righe(QStringLiteral("SELECT COALESCE(SNOTE, '-') FROM TB_DONAZIONI WHERE INUMDONAZIONE = %1")
                      .arg(numero)),
            QStringList{cambia ? "corretta" : "-"});
        // The delete comes last so the note check above still sees the row.
        QCOMPARE(
            SalvataggioDonazione(m_db->db(), contesto(), ProfiloDonazione::Scheda).Elimina(numero).salvato,
            cambia);
        const EsitoCasoStato atteso = AttesoDopoLeAzioni(stato, aggiunge, cambia, lotto);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), atteso.donazioni);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), atteso.righeGiornale);
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{atteso.stato});
    }

    // A donation entered out of date order must keep its distance from the
    // later one too, with the same margin and question for a woman.
    void intervalloConLaDonazioneSuccessiva_data() {
        // The existing donation is on 1 June 2024 and the new one falls giorniPrima days before
        // it. A man is refused at 59 days and saved at 90; a woman gets a question at 100 and is
        // refused at 80. The batch rows show that batch entry also keeps the distance to the later
        // donation. The profile travels as an int and is cast back when saving.
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<int>("profilo");
        QTest::addColumn<int>("giorniPrima");
        QTest::addColumn<QString>("atteso");
        const QString corto = ControlliDonazione::kSuccessivaInsufficiente.arg(QStringLiteral("01/06/2024"));
        const int scheda = int(ProfiloDonazione::Scheda);
        const int lotto = int(ProfiloDonazione::Lotto);
        QTest::newRow("uomo, 59 giorni prima") << "M" << scheda << 59 << corto;
        QTest::newRow("uomo, 90 giorni prima") << "M" << scheda << 90 << "salvata";
        QTest::newRow("donna, 100 giorni prima") << "F" << scheda << 100 << "domanda";
        QTest::newRow("donna, 80 giorni prima") << "F" << scheda << 80 << corto;
        QTest::newRow("lotto, 59 giorni prima") << "M" << lotto << 59 << corto;
        QTest::newRow("lotto, 90 giorni prima") << "M" << lotto << 90 << "salvata";
    }
    void intervalloConLaDonazioneSuccessiva() {
        QFETCH(QString, sesso);
        QFETCH(int, profilo);
        QFETCH(int, giorniPrima);
        QFETCH(QString, atteso);
        donatore(sesso);
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 30);
        const QDate dopo(2024, 6, 1);
        donazione(dopo);
        const EsitoDonazione e =
            salva(dopo.addDays(-giorniPrima), QStringLiteral("D"), static_cast<ProfiloDonazione>(profilo));
        QCOMPARE(esito(e), atteso);
        // For a question, the text also names the later donation's date, using kSuccessivaDomanda.
        if (atteso == QLatin1String("domanda"))
            QCOMPARE(e.rifiuto->testo,
                     ControlliDonazione::kSuccessivaDomanda.arg(QStringLiteral("01/06/2024")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), e.salvato ? 2 : 1);
    }

    // Moving a donation close to the next one is refused as well; the
    // donation itself is not its own neighbour.
    void modificaVersoLaDonazioneSuccessiva() {
        // Donations on days 0 and 200 with a 90-day D→D rule. Moving the first one to day 150
        // leaves 50 days before day 200 and is refused, naming that date; moving it to day 110
        // leaves exactly 90 and is saved.
        donatore(QStringLiteral("M"));
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 0);
        donazione(kPrima);
        donazione(kPrima.addDays(200));
        const int numero =
            conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE SDATA = '3/1/2024'"));
        QCOMPARE(
            esito(salva(kPrima.addDays(150), QStringLiteral("D"), ProfiloDonazione::Scheda, false, numero)),
            ControlliDonazione::kSuccessivaInsufficiente.arg(kPrima.addDays(200).toString("dd/MM/yyyy")));
        QCOMPARE(
            esito(salva(kPrima.addDays(110), QStringLiteral("D"), ProfiloDonazione::Scheda, false, numero)),
            QStringLiteral("salvata"));
    }

    // Only a new date or type recomputes the state, and never over a state
    // the operator set.
    void statoDopoUnaModifica_data() {
        // Each row edits the D at kPrima with the given type and a new note, keeping the date. A
        // journal row is written only when the type differs from D. States D and S survive even a
        // type change, E survives a note-only edit, and A becomes S when the type becomes S.
        QTest::addColumn<QString>("stato");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<int>("righeGiornale");
        QTest::newRow("deceduto, sole note") << "D"
                                             << "D"
                                             << "D" << 0;
        QTest::newRow("deceduto, tipo cambiato") << "D"
                                                 << "E"
                                                 << "D" << 1;
        QTest::newRow("sospeso, tipo cambiato") << "S"
                                                << "E"
                                                << "S" << 1;
        QTest::newRow("esami, sole note") << "E"
                                          << "D"
                                          << "E" << 0;
        QTest::newRow("attivo, tipo cambiato in S") << "A"
                                                    << "S"
                                                    << "S" << 1;
    }
    void statoDopoUnaModifica() {
        QFETCH(QString, stato);
        QFETCH(QString, tipo);
        QFETCH(QString, atteso);
        QFETCH(int, righeGiornale);
        donatore(QStringLiteral("M"), QStringLiteral("D"), 4, stato);
        donazione(kPrima);
        RichiestaDonazione r;
        r.tessera = kTessera;
        r.numero = conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI"));
        r.data = kPrima;
        r.tipo = tipo;
        r.note = QStringLiteral("nota corretta");
        QVERIFY(SalvataggioDonazione(m_db->db(), contesto(), ProfiloDonazione::Scheda).Salva(r).salvato);
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{atteso});
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), righeGiornale);
    }

    // No donation before the donor's birth (nor on the day) or after today,
    // on either profile, with a message that names the dates.
    void dateImpossibili_data() {
        // DNATO_IL is set as '5/10/1990' in M/d/yyyy, i.e. 10 May 1990, so the birthday itself is
        // refused. Expectations are substrings, because the messages hold more text around the
        // dates.
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("atteso");
        const QString nascita =
            QStringLiteral("non è successiva alla data di nascita del donatore (10/05/1990)");
        QTest::newRow("1899") << QDate(1899, 12, 31) << nascita;
        QTest::newRow("il giorno della nascita") << QDate(1990, 5, 10) << nascita;
        QTest::newRow("2100") << QDate(2100, 1, 1) << "(01/01/2100) è successiva ad oggi";
        QTest::newRow("domani") << QDate::currentDate().addDays(1) << "è successiva ad oggi";
        QTest::newRow("oggi") << QDate::currentDate() << "salvata";
    }
    void dateImpossibili() {
        QFETCH(QDate, data);
        QFETCH(QString, atteso);
        // The donor starts in state C, which only a saved donation replaces; the check after the
        // loop relies on that.
        donatore(QStringLiteral("M"), QStringLiteral("D"), 99, QStringLiteral("C"));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET DNATO_IL = '5/10/1990'")));
        for (const ProfiloDonazione profilo : {ProfiloDonazione::Scheda, ProfiloDonazione::Lotto}) {
            // Emptied before each profile so the batch save is not refused as a same-day copy of
            // the donor-screen one.
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONAZIONI")));
            const EsitoDonazione e = salva(data, QStringLiteral("D"), profilo);
            QVERIFY2(esito(e).contains(atteso), qPrintable(esito(e)));
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), e.salvato ? 1 : 0);
        }
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")),
                 QStringList{atteso == QLatin1String("salvata") ? "A" : "C"});
    }

    // Changing D to E on the same date writes one journal row with operation E for that number,
    // and the donor's state becomes E.
    void modificaDelTipo() {
        donatore(QStringLiteral("M"));
        donazione(kPrima);
        const int numero = conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI"));
        QCOMPARE(esito(salva(kPrima, QStringLiteral("E"), ProfiloDonazione::Scheda, false, numero)),
                 QStringLiteral("salvata"));
        QCOMPARE(righe(QStringLiteral("SELECT IDDON, STIPO, SOPERAZ FROM TB_ESPORTAZIONI")),
                 QStringList{QStringLiteral("%1|Z|E").arg(numero)});
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{"E"});
    }

    // The delete writes a journal row holding the deleted donation's type D and operation D, and
    // leaves the suspended state alone. A second delete of the same number must fail because the
    // row is gone.
    void eliminaScriveIlGiornaleELasciaLoStato() {
        donatore(QStringLiteral("M"), QStringLiteral("D"), 4, QStringLiteral("S"));
        donazione(kPrima);
        const int numero = conta(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI"));
        const EsitoDonazione e =
            SalvataggioDonazione(m_db->db(), contesto(), ProfiloDonazione::Scheda).Elimina(numero);
        QVERIFY(e.salvato);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 0);
        QCOMPARE(righe(QStringLiteral("SELECT IDDON, STIPO, STIPODONAZIONE, SOPERAZ FROM TB_ESPORTAZIONI")),
                 QStringList{QStringLiteral("%1|Z|D|D").arg(numero)});
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{"S"});
        QVERIFY(
            !SalvataggioDonazione(m_db->db(), contesto(), ProfiloDonazione::Scheda).Elimina(numero).salvato);
    }

    // The donation and the state go together: a card nobody holds (with a
    // type no enablement guards) leaves no donation and no journal row behind.
    void tuttoONiente() {
        // No donor is inserted here. The refusal names card 10, and neither the donation nor a
        // journal row is written.
        RisponditoreProva risponditore;
        const EsitoDonazione e = salva(kPrima, QStringLiteral("E"));
        QVERIFY(!e.salvato);
        QVERIFY(e.rifiuto->testo.contains(QStringLiteral("Nessun donatore ha la tessera 10")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), 0);
    }

    // scheda and lotto hold the expected result on each profile; an empty scheda skips the
    // donor-screen check. Batch entry asks no women's question at 100 days, ignores the personal
    // 60-day rule, and drops the 90-day plasmapheresis rule. It also accepts a missing enablement
    // row. It refuses only an explicit 'N' row, and then uses the short text.
    void profiloLotto_data() {
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<QString>("abilitazioni");
        QTest::addColumn<int>("personale");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("trascorsi");
        QTest::addColumn<QString>("scheda");
        QTest::addColumn<QString>("lotto");
        const QString corto = ControlliDonazione::kIntervalloInsufficiente;
        const QString nonAbilitato = ControlliDonazione::kNonAbilitato + QLatin1Char('!');
        QTest::newRow("donna nel margine: nessuna domanda") << "F"
                                                            << "D" << 0 << "D" << 100 << "domanda"
                                                            << "salvata";
        QTest::newRow("donna sotto l'intervallo") << "F"
                                                  << "D" << 0 << "D" << 80 << corto << corto;
        QTest::newRow("personale ignorato") << "M"
                                            << "D" << 60 << "D" << 60 << "salvata" << corto;
        QTest::newRow("P senza D a 30 giorni")
            << "M"
            << "dP" << 0 << "P" << 30
            << ControlliDonazione::kNonAbilitato + ControlliDonazione::kPlasmaferesiRecente + QLatin1Char('!')
            << "salvata";
        QTest::newRow("nessuna riga di abilitazione") << "M"
                                                      << "" << 0 << "D" << 200 << nonAbilitato << "salvata";
        QTest::newRow("abilitazione N") << "M"
                                        << "Dp" << 0 << "P" << 200 << QString() << nonAbilitato;
    }
    void profiloLotto() {
        QFETCH(QString, sesso);
        QFETCH(QString, abilitazioni);
        QFETCH(int, personale);
        QFETCH(QString, tipo);
        QFETCH(int, trascorsi);
        QFETCH(QString, scheda);
        QFETCH(QString, lotto);
        donatore(sesso, abilitazioni);
        intervallo(QStringLiteral("D"), QStringLiteral("D"), 90, 30);
        if (personale)
            intervallo(QStringLiteral("D"), QStringLiteral("D"), personale, 0, kTessera);
        const QDate data = QDate::currentDate();
        donazione(data.addDays(-trascorsi));
        RichiestaDonazione r;
        r.tessera = kTessera;
        r.data = data;
        r.tipo = tipo;
        if (!scheda.isEmpty()) {
            // Controlla only checks, so the batch save below still meets the same rows; a
            // donor-screen save would make it a same-day duplicate.
            const auto rifiuto = ControlliDonazione(m_db->db(), ProfiloDonazione::Scheda).Controlla(r);
            QCOMPARE(rifiuto ? (rifiuto->domanda ? QStringLiteral("domanda") : rifiuto->testo)
                             : QStringLiteral("salvata"),
                     scheda);
        }
        const EsitoDonazione e = salva(data, tipo, ProfiloDonazione::Lotto);
        QCOMPARE(esito(e), lotto);
        // On batch entry the not-enabled refusal carries the title "Donazioni Anno", not
        // "Abilitazione".
        if (!e.salvato && lotto == ControlliDonazione::kNonAbilitato + QLatin1Char('!'))
            QCOMPARE(e.rifiuto->titolo, QStringLiteral("Donazioni Anno"));
    }

    // Even batch entry refuses a second donation on the same day. The single journal row carries
    // the number returned by the first save and yesterday's date in ISO form.
    void lottoStessoDonatoreDueVolteEGiornaleConLaDataDellaDonazione() {
        donatore(QStringLiteral("M"));
        const QDate ieri = QDate::currentDate().addDays(-1);
        const EsitoDonazione prima = salva(ieri, QStringLiteral("D"), ProfiloDonazione::Lotto);
        QVERIFY(prima.salvato);
        QCOMPARE(esito(salva(ieri, QStringLiteral("D"), ProfiloDonazione::Lotto)),
                 ControlliDonazione::kStessoGiorno);
        QCOMPARE(righe(QStringLiteral("SELECT IDDON, STIPO, SOPERAZ, SDATA FROM TB_ESPORTAZIONI")),
                 QStringList{QStringLiteral("%1|Z|I|%2").arg(prima.numero).arg(ieri.toString(Qt::ISODate))});
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 1);
    }
};

// Runs the tests without a GUI. The .moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_GUILESS_MAIN(TstDonazioni)
#include "tst_donazioni.moc"
