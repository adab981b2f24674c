// The donor register's rules on a real database: card numbers proposed and
// reclaimed, the save checks, what a save writes and moves, the clean-up of a
// reused number, one transaction per save, and the state, verification,
// archive and group actions with their journal rows.
#include "ArchivioDonatori.h"
#include "ControlliDonatore.h"
#include "DatabaseDiProva.h"
#include "RisponditoreProva.h"
#include "SalvataggioDonatore.h"
#include "StatoDonatore.h"
#include "TessereDonatori.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The date every save and archive action gets through contesto(); the delivery dates, suspension
// rows and state dates the tests expect are this date, not the clock's.
const QDate kOggi(2025, 3, 5);
// The section passed in the context; initTestCase gives this section groups 0 to 3 and gives
// section 8 one group, so the group listing can be checked for filtering.
const int kSezione = 7;
// The group passed in the context; a new donor gets it as IDGRUPPOSEZIONE and his journal row
// carries it as IDGRUPPO, and gruppiDellaSezione expects it to be left out of the list.
const int kGruppo = 2;
// The test trigger refuses delivery rows of this card number.
const int kTesseraRifiutata = 666;

// Every save and archive action in the tests gets this same context, so the section, group and
// date in the expected rows are fixed.
ContestoGiornale contesto() {
    return {kSezione, kGruppo, kOggi};
}

// A field map that passes ControllaSalvataggio for the Donatori archive; each control test
// overwrites or removes one key so that exactly one check fails.
QVariantMap donatore(int tessera, const QString& cognome = QStringLiteral("Rossi")) {
    return {{QStringLiteral("ITESSERA"), tessera},
            {QStringLiteral("SCOGNOME"), cognome},
            {QStringLiteral("SNOME"), QStringLiteral("Anna")},
            {QStringLiteral("SSESSO"), QStringLiteral("F")},
            {QStringLiteral("DNATO_IL"), QDate(1980, 1, 2)},
            {QStringLiteral("IDSGRUPPO"), QStringLiteral("A")},
            {QStringLiteral("SRH"), QStringLiteral("+")}};
}

// Builds an insertion request whose initial card equals the new one, so no renumbering happens.
// recuperata is non-zero only when the number came from the reclaimed list. The edit tests set
// inserimento to false after calling this.
RichiestaSalvataggio nuovo(int tessera, int recuperata = 0) {
    RichiestaSalvataggio r;
    r.valori = donatore(tessera);
    r.tesseraIniziale = tessera;
    r.tesseraRecuperata = recuperata;
    r.donatoreCambiato = true;
    return r;
}

} // namespace

// Shares one test database across all tests: initTestCase seeds the lookup tables, the exception
// and the trigger once, and init empties the per-donor tables before each test.
class TstDonatori : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Returns each row as one string, with columns joined by '|' and nulls shown as "NULL", as the
    // expected lists such as "1|N|NULL|Bronzo" show.
    QStringList colonna(const QString& sql) { return m_db->righe(sql); }
    // Reads the first value as an int; the tests use it for COUNT(*) queries.
    int conta(const QString& sql) { return m_db->valore(sql).toInt(); }
    // GEN_ID with an increment of 0 reads the generator's current value without moving it, so
    // checking the value does not change what the next proposal will be.
    int generatore() {
        return conta(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE"));
    }

    // Builds a fresh SalvataggioDonatore for each call with the fixed context and operator name.
    // recupero defaults to true, so reclaimed numbers are in play unless a test passes false.
    EsitoSalvataggio salva(const RichiestaSalvataggio& r, bool recupero = true) {
        return SalvataggioDonatore(m_db->db(), contesto(), QStringLiteral("mario"), recupero).Salva(r);
    }
    // A failing QVERIFY2 here returns only from this helper: the failure is recorded with the
    // refusal text, but the calling test goes on.
    void salvaNuovo(int tessera) {
        const EsitoSalvataggio esito = salva(nuovo(tessera));
        QVERIFY2(esito.salvato, esito.rifiuto ? qPrintable(esito.rifiuto->testo) : "");
    }
    // Only per-donor tables are emptied; the milestones, delivery kinds and section groups seeded
    // by initTestCase survive between tests.
    void svuota() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_RECUP_TESS",
                                    "TB_CONSEGNATI", "TB_BENEMERENZE", "TB_ESPORTAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        // Interval rows with card 0 are kept; the renumbering test also filters them out with
        // ITESSERA <> 0 when it checks where rows went.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA <> 0")));
        // Resets numbering so each test's proposals depend only on its own saves; after
        // salvaNuovo(100), for example, the generator reads 100 and Proponi(false) gives 101.
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO 0")));
    }

private slots:
    // Runs once before all tests; svuota never touches what is inserted here.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Emptied first so the three milestones below are the only ones; righeDelNuovoDonatore
        // expects exactly one award row per milestone, with its description copied into
        // SBENEMERENZA.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_TRAGUARDI")));
        for (const auto& [id, testo, numero] :
             {std::tuple{1, "Bronzo", 8}, {2, "Argento", 16}, {3, "Oro", 24}})
            QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, "
                                                "INUMDONAZIONI) VALUES (%1, '%2', %3)")
                                     .arg(id)
                                     .arg(QLatin1String(testo))
                                     .arg(numero)));
        // Two delivery kinds, so a new donor gets two TB_CONSEGNATI rows;
        // salvareDiNuovoConservaLeConsegne later adds a third kind for one save.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (1, 'Tessera')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (2, 'Borsa')")));
        // The exception's message is the text unErroreAMetaSalvataggioNonLasciaNulla looks for in
        // the refusal, which shows that the engine's error reaches the caller.
        QVERIFY(m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'consegna rifiutata'")));
        QVERIFY(m_db->esegui(
            QStringLiteral("CREATE TRIGGER TB_CONSEGNATI_PROVA FOR TB_CONSEGNATI BEFORE INSERT AS "
                           "BEGIN IF (NEW.ITESSERA = %1) THEN EXCEPTION E_PROVA; END")
                .arg(kTesseraRifiutata)));
        // Group 0 of the section; gruppiDellaSezione expects it to be left out of the listing.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) "
                                            "VALUES (7, 0, 'Nessuno')")));
        // Groups 1 to 3 of section 7; with the context group at 2, the listing is expected to hold
        // 1 and 3.
        for (const auto& [id, nome] : {std::pair{1, "Nord"}, {2, "Centro"}, {3, "Sud"}})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) "
                                            "VALUES (7, %1, '%2')")
                                 .arg(id)
                                 .arg(QLatin1String(nome))));
        // A group of another section, which must not appear when section 7 is listed.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) "
                                            "VALUES (8, 4, 'Altra sezione')")));
    }
    // Runs before each test function, so counts and generator values start from empty per-donor
    // tables.
    void init() { svuota(); }
    // Releasing the fixture here closes the test database before the test binary exits.
    void cleanupTestCase() { m_db.reset(); }

    // Each row changes one field of a valid donor 10. An empty expected text means no refusal, and
    // then the title and field columns are not compared.
    void controlliDelSalvataggio_data() {
        QTest::addColumn<QVariantMap>("valori");
        QTest::addColumn<bool>("pensionati");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<int>("campo");
        // Starts from the valid map and overwrites a single column, so only that column's check
        // can fail.
        const auto con = [](const QString& colonna, const QVariant& valore) {
            QVariantMap v = donatore(10);
            v.insert(colonna, valore);
            return v;
        };
        // Cast to int because the data column is declared as int; the test casts rifiuto->campo
        // the same way.
        const int tessera = int(CampoDonatore::Tessera);
        const int cognome = int(CampoDonatore::Cognome);
        // A card number of 0 counts as missing.
        QTest::newRow("senza tessera") << con(QStringLiteral("ITESSERA"), 0) << false
                                       << "Impossibile Proseguire senza aver inserito il n° Tessera"
                                       << "Donatori" << tessera;
        // A surname of spaces only is refused, so the check trims before testing for emptiness.
        QTest::newRow("cognome di soli spazi")
            << con(QStringLiteral("SCOGNOME"), QStringLiteral("  ")) << false
            << "Impossibile Proseguire senza aver inserito il Cognome"
            << "Donatori" << cognome;
        // From the sex check onward, every refusal in this table reports the Cognome field.
        QTest::newRow("sesso vuoto") << con(QStringLiteral("SSESSO"), QString()) << false
                                     << "Specificare Sesso Donatore"
                                     << "Donatori" << cognome;
        // An unknown sex value is refused even in the Pensionati archive, where the birth date
        // check is skipped.
        QTest::newRow("sesso sconosciuto")
            << con(QStringLiteral("SSESSO"), QStringLiteral("X")) << true << "Specificare Sesso Donatore"
            << "Donatori" << cognome;
        // The birth date is required in the Donatori archive; the next row shows that the
        // Pensionati archive does not require it.
        QTest::newRow("donatore senza data di nascita") << con(QStringLiteral("DNATO_IL"), QVariant())
                                                        << false << "Specificare Data di nascita del Donatore"
                                                        << "Donatori" << cognome;
        QTest::newRow("pensionato senza data di nascita")
            << con(QStringLiteral("DNATO_IL"), QVariant()) << true << QString() << QString() << 0;
        // A blood group without an Rh factor is refused under the title "Gruppo Sanguigno"; with
        // no group at all, as in the next row, no Rh is needed.
        QTest::newRow("gruppo senza Rh")
            << con(QStringLiteral("SRH"), QString()) << false << "Specificare Il Fattore RH"
            << "Gruppo Sanguigno" << cognome;
        QTest::newRow("nessun gruppo")
            << con(QStringLiteral("IDSGRUPPO"), QString()) << false << QString() << QString() << 0;
        // A map holding only a card number fails several checks, but only the surname refusal
        // comes back: checks run card first, surname second, and stop at the first failure.
        QTest::newRow("il primo rifiuto vince") << QVariantMap{{QStringLiteral("ITESSERA"), 3}} << false
                                                << "Impossibile Proseguire senza aver inserito il Cognome"
                                                << "Donatori" << cognome;
    }
    void controlliDelSalvataggio() {
        QFETCH(QVariantMap, valori);
        QFETCH(bool, pensionati);
        QFETCH(QString, testo);
        QFETCH(QString, titolo);
        QFETCH(int, campo);
        // The boolean column picks the archive, since some checks depend on it.
        const auto rifiuto = ControlliDonatore::ControllaSalvataggio(valori, pensionati ? Archivio::Pensionati
                                                                                        : Archivio::Donatori);
        // A refusal must exist exactly when the row expects a text.
        QCOMPARE(rifiuto.has_value(), !testo.isEmpty());
        if (!rifiuto)
            return;
        QCOMPARE(rifiuto->testo, testo);
        QCOMPARE(rifiuto->titolo, titolo);
        QCOMPARE(int(rifiuto->campo), campo);
        // Every refusal from these checks carries the error icon.
        QCOMPARE(rifiuto->icona, Icona::Errore);
    }

    // A request refused by the checks must leave no donor row and no enabling rows behind.
    void unRifiutoNonScriveNulla() {
        RichiestaSalvataggio r = nuovo(10);
        r.valori.remove(QStringLiteral("SSESSO"));
        const EsitoSalvataggio esito = salva(r);
        QVERIFY(!esito.salvato);
        QCOMPARE(esito.rifiuto->testo, QStringLiteral("Specificare Sesso Donatore"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI")), 0);
    }

    // With recovery on, the lowest reclaimed number (12) is proposed and leaves the list when
    // saved; with recovery off, the generator's next value after 100 is proposed and both
    // reclaimed numbers stay.
    void tessereRecuperate_data() {
        QTest::addColumn<bool>("recupero");
        QTest::addColumn<int>("proposta");
        QTest::addColumn<QStringList>("restano");
        QTest::newRow("recupero attivo") << true << 12 << QStringList{"40"};
        QTest::newRow("recupero spento") << false << 101 << QStringList{"12", "40"};
    }
    void tessereRecuperate() {
        QFETCH(bool, recupero);
        QFETCH(int, proposta);
        QFETCH(QStringList, restano);
        salvaNuovo(100);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (12)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (40)")));
        // Proponi reads TB_RECUP_TESS only when recovery is on; otherwise it takes the next
        // generator value.
        const PropostaTessera p = TessereDonatori(m_db->db()).Proponi(recupero);
        QCOMPARE(p.tessera, proposta);
        // The proposal names a reclaimed number only when it came from the list; 0 means a fresh
        // number.
        QCOMPARE(p.recuperata, recupero ? 12 : 0);
        // The reclaimed number is passed on with the request so the save can delete that
        // TB_RECUP_TESS row.
        const EsitoSalvataggio esito = salva(nuovo(p.tessera, p.recuperata), recupero);
        QVERIFY(esito.salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT ITESSERA FROM TB_RECUP_TESS ORDER BY 1")), restano);
        // Saving a reclaimed number leaves the generator at 100; taking the fresh 101 leaves it at
        // 101.
        QCOMPARE(generatore(), 101 == proposta ? 101 : 100);
    }

    // Each Proponi(false) moves the generator on: two calls give 101, then 102.
    void annullareUnInserimentoRipristinaIlGeneratore() {
        salvaNuovo(100);
        const PropostaTessera p = TessereDonatori(m_db->db()).Proponi(false);
        QCOMPARE(p.tessera, 101);
        QCOMPARE(TessereDonatori(m_db->db()).Proponi(false).tessera, 102);
        // A stray enabling row for 101, inserted by column position, stands in for what an unsaved
        // insertion left behind.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (101, 'D', 'S')")));
        QString errore;
        // Cancelling insertion 101 brings the generator back to 100, not 101, even though 102 was
        // also proposed, and deletes 101's enabling rows.
        QVERIFY2(ArchivioDonatori(m_db->db(), contesto()).AnnullaInserimento(101, &errore),
                 qPrintable(errore));
        QCOMPARE(generatore(), 100);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 101")), 0);
        // Donor 100 keeps his two rows, one per counting type.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 100")), 2);
    }

    // One row per counting type, whole blood enabled; the grid's ticks go
    // with the save. Awards and deliveries are born not handed over.
    void righeDelNuovoDonatore() {
        RichiestaSalvataggio r = nuovo(10);
        // Ticking P in the grid makes its row 'S' as well.
        r.abilitazioni.insert(QStringLiteral("P"), true);
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT IDTIPODONAZ, BABILITATO FROM TB_ABILITAZIONI ORDER BY 1")),
                 (QStringList{"D|S", "P|S"}));
        // Awards start with BCONSEGNATA 'N' and a null DCONSEGNA.
        QCOMPARE(colonna(QStringLiteral("SELECT IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, SBENEMERENZA FROM "
                                        "TB_BENEMERENZE ORDER BY 1")),
                 (QStringList{"1|N|NULL|Bronzo", "2|N|NULL|Argento", "3|N|NULL|Oro"}));
        // Delivery rows are dated with the context's date and carry the operator passed to
        // salva().
        QCOMPARE(colonna(QStringLiteral("SELECT ICONSEGNA, BCONSEGNATO, DDATA, SOPERATORE FROM TB_CONSEGNATI "
                                        "ORDER BY 1")),
                 (QStringList{"1|N|2025-03-05|mario", "2|N|2025-03-05|mario"}));
        // A new Donatori donor is born in state C in the context's group, with BERRESPORT 'N'.
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO, IDGRUPPOSEZIONE, BERRESPORT FROM TB_DONATORI")),
                 QStringList{"C|2|N"});
        // The insertion writes a single donor journal row (T, I) holding state C and the context's
        // group.
        QCOMPARE(colonna(QStringLiteral("SELECT STIPO, SOPERAZ, SSTATO, IDGRUPPO FROM TB_ESPORTAZIONI")),
                 QStringList{"T|I|C|2"});
    }

    // A pensioner is saved without a birth date and starts in state P.
    void unNuovoPensionatoNasceP() {
        RichiestaSalvataggio r = nuovo(10);
        r.archivio = Archivio::Pensionati;
        r.valori.remove(QStringLiteral("DNATO_IL"));
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{"P"});
    }

    // The first edit marks award 2 as delivered on a given date; the second edit sends no awards
    // and must not undo it.
    void salvareDiNuovoConservaLeConsegne() {
        salvaNuovo(10);
        RichiestaSalvataggio r = nuovo(10);
        r.inserimento = false;
        r.donatoreCambiato = false;
        r.benemerenze = {{2, true, QDate(2025, 1, 9)}};
        QVERIFY(salva(r).salvato);
        r.benemerenze.clear();
        // A delivery kind added between saves gets its row on the next save, and the existing rows
        // are not duplicated.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (3, 'Spilla')")));
        QVERIFY(salva(r).salvato);
        // Removing the kind afterwards leaves its delivery row in place, so the count stays at 3.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_CONSEGNE WHERE ICONSEGNA = 3")));
        QCOMPARE(colonna(QStringLiteral(
                     "SELECT IDTRAGUARDO, BCONSEGNATA, DCONSEGNA FROM TB_BENEMERENZE ORDER BY 1")),
                 (QStringList{"1|N|NULL", "2|S|2025-01-09", "3|N|NULL"}));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI")), 3);
        // Nothing that the journal must learn of changed.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE SOPERAZ = 'E'")), 0);
    }

    // Every per-donor row moves with the donor; the old number is freed once.
    void rinumerazioneSpostaTutto() {
        // Gives donor 100 a donation, an interval row of his own and a delivered award, so each
        // per-donor table has something to move.
        salvaNuovo(100);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (100, "
                                            "'2024-05-01', 'D')")));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                        "NDIFFDONNE, ITESSERA) VALUES ('D', 'D', 120, 0, 100)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("UPDATE TB_BENEMERENZE SET BCONSEGNATA = 'S' WHERE IDTRAGUARDO = 1")));
        // An edit whose initial card (100) differs from the new one (250) is a renumbering.
        RichiestaSalvataggio r = nuovo(250);
        r.inserimento = false;
        r.tesseraIniziale = 100;
        r.donatoreCambiato = false;
        const EsitoSalvataggio esito = salva(r);
        QVERIFY2(esito.salvato, esito.rifiuto ? qPrintable(esito.rifiuto->testo) : "");
        // Rows with card 0 are skipped, so only the donor's own interval row is checked.
        for (const char* tabella : {"TB_DONATORI", "TB_ABILITAZIONI", "TB_DONAZIONI", "TB_BENEMERENZE",
                                    "TB_CONSEGNATI", "TB_INTERVALLI"})
            QVERIFY2(colonna(QStringLiteral("SELECT DISTINCT ITESSERA FROM %1 WHERE ITESSERA <> 0")
                                 .arg(QLatin1String(tabella))) == QStringList{"250"},
                     tabella);
        // The delivered flag moves along with the award row, not reset.
        QCOMPARE(colonna(QStringLiteral("SELECT BCONSEGNATA FROM TB_BENEMERENZE WHERE IDTRAGUARDO = 1")),
                 QStringList{"S"});
        // The old number goes into the reclaimed list exactly once.
        QCOMPARE(colonna(QStringLiteral("SELECT ITESSERA FROM TB_RECUP_TESS")), QStringList{"100"});
        // Taking a number above the generator raises the generator to it.
        QCOMPARE(generatore(), 250);

        // A new donor taking 100 back starts clean.
        const PropostaTessera p = TessereDonatori(m_db->db()).Proponi(true);
        // The freed 100 is the only reclaimed number, so it is proposed.
        QCOMPARE(p.tessera, 100);
        QVERIFY(salva(nuovo(100, 100)).salvato);
        // Donor 100's donation moved to 250, so the new holder of 100 starts with no donations;
        // saving 100 as reclaimed also empties the reclaimed list.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = 100")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_RECUP_TESS")), 0);
    }

    // Renumbering 100 onto 101, which donor 101 already holds, is refused as a duplicate, and
    // donor 100's two enabling rows stay untouched.
    void rinumerareSuUnNumeroInUsoERifiutato() {
        salvaNuovo(100);
        salvaNuovo(101);
        RichiestaSalvataggio r = nuovo(101);
        r.inserimento = false;
        r.tesseraIniziale = 100;
        const EsitoSalvataggio esito = salva(r);
        QVERIFY(!esito.salvato);
        QCOMPARE(esito.rifiuto->testo, QStringLiteral("N° Tessera duplicata: impossibile proseguire!"));
        QCOMPARE(esito.rifiuto->titolo, QStringLiteral("Tessera Duplicata"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 100")), 2);
    }

    // Donations left under a number by a deleted donor go, each announced.
    void donazioniEreditateEliminateConRigaZD() {
        // Donations under card 30 with no donor: what a deleted donor leaves behind.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (30, "
                                            "'2020-01-10', 'D')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (30, "
                                            "'2020-06-10', 'P')")));
        // The donation numbers are read before the save because the save deletes these rows, and
        // each journal row must name its donation by number.
        const QStringList numeri =
            colonna(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI ORDER BY INUMDONAZIONE"));
        salvaNuovo(30);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 0);
        // Each deleted donation writes one Z row with operation D, its number, its type and a null
        // sex, in donation-number order.
        QCOMPARE(colonna(QStringLiteral("SELECT IDDON, STIPODONAZIONE, SSESSO, SOPERAZ FROM TB_ESPORTAZIONI "
                                        "WHERE STIPO = 'Z' ORDER BY IPROGESPORTAZIONE")),
                 (QStringList{numeri.at(0) + "|D|NULL|D", numeri.at(1) + "|P|NULL|D"}));
    }

    // Two workstations took the same freed number: the second is told and
    // offered the next free one instead of the engine's text.
    void duePostazioniSullaStessaTessera() {
        salvaNuovo(100);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (12)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (40)")));
        // Both proposals read the same reclaimed list, so both get 12.
        const PropostaTessera prima = TessereDonatori(m_db->db()).Proponi(true);
        const PropostaTessera seconda = TessereDonatori(m_db->db()).Proponi(true);
        QCOMPARE(seconda.tessera, 12);
        // The first workstation's save takes 12.
        QVERIFY(salva(nuovo(prima.tessera, prima.recuperata)).salvato);
        // The second save hits the duplicate; instead of the engine's text, it returns a refusal
        // naming the next free reclaimed number, 40, in tesseraProposta.
        const EsitoSalvataggio esito = salva(nuovo(seconda.tessera, seconda.recuperata));
        QVERIFY(!esito.salvato);
        QCOMPARE(esito.tesseraProposta, 40);
        QCOMPARE(esito.rifiuto->titolo, QStringLiteral("Tessera Duplicata"));
        QVERIFY2(esito.rifiuto->testo.contains(QStringLiteral("Proposto il n° Tessera 40")),
                 qPrintable(esito.rifiuto->testo));
        // Saving with the offered number succeeds, leaving donors 100, 12 and 40.
        QVERIFY(salva(nuovo(esito.tesseraProposta, 40)).salvato);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), 3);
    }

    // A workstation edits a donor while another changes him (a donation made
    // him "A"): the edit writes only what its operator changed; the same
    // column changed on both sides is refused, and a second save writes it over.
    void modificaConcorrente() {
        salvaNuovo(100);
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSTATO = 'I' WHERE ITESSERA = 100")));
        QSqlQuery letto(m_db->db());
        // The snapshot plays the values the screen loaded; they become both originals and the
        // starting edit values.
        QVERIFY(letto.exec(QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = 100")) && letto.next());
        QVariantMap originali;
        for (int i = 0; i < letto.record().count(); ++i)
            originali.insert(letto.record().fieldName(i), letto.record().value(i));
        // The result set is released before the other workstation's update runs.
        letto.finish();
        // The other workstation, meanwhile.
        QVERIFY(m_db->esegui(QStringLiteral(
            "UPDATE TB_DONATORI SET IDSTATO = 'A', STELEFONO2 = '3331234567' WHERE ITESSERA = 100")));

        RichiestaSalvataggio r;
        r.inserimento = false;
        r.tesseraIniziale = 100;
        r.originali = originali;
        // The only difference between values and originals is SNOME.
        r.valori = originali;
        r.valori.insert(QStringLiteral("SNOME"), QStringLiteral("Maria Luisa"));
        EsitoSalvataggio esito = salva(r);
        QVERIFY2(esito.salvato, esito.rifiuto ? qPrintable(esito.rifiuto->testo) : "");
        // The save wrote only SNOME: the state and phone set by the other workstation survive.
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO || '|' || SNOME || '|' || STELEFONO2 FROM TB_DONATORI")),
                 QStringList{QStringLiteral("A|Maria Luisa|3331234567")});

        // This edit now changes STELEFONO2 from its snapshot value, while the database has a
        // different one: the same column changed on both sides.
        r.valori.insert(QStringLiteral("STELEFONO2"), QStringLiteral("3470000000"));
        esito = salva(r);
        QVERIFY(!esito.salvato);
        QVERIFY2(esito.rifiuto->testo.startsWith(
                     QStringLiteral("Il donatore è stato modificato da un'altra postazione: riprovare")),
                 qPrintable(esito.rifiuto->testo));
        // The refusal text names the conflicting column.
        QVERIFY(esito.rifiuto->testo.contains(QLatin1String("STELEFONO2")));
        QCOMPARE(colonna(QStringLiteral("SELECT STELEFONO2 FROM TB_DONATORI")), QStringList{"3331234567"});
        // valoriAttuali holds the row as it is now; valoriUniti lays this edit's changes over it,
        // so the phone comes from the edit and the state A from the database.
        QCOMPARE(esito.valoriAttuali.value(QStringLiteral("STELEFONO2")).toString(), QStringLiteral("3331234567"));
        QCOMPARE(esito.valoriUniti.value(QStringLiteral("STELEFONO2")).toString(), QStringLiteral("3470000000"));
        QCOMPARE(esito.valoriUniti.value(QStringLiteral("IDSTATO")).toString(), QStringLiteral("A"));
        // With the current row as originals, nothing conflicts any more, and the save overwrites
        // the phone.
        r.originali = esito.valoriAttuali;
        r.valori = esito.valoriUniti;
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO || '|' || STELEFONO2 FROM TB_DONATORI")),
                 QStringList{QStringLiteral("A|3470000000")});
    }

    // A statement refused half-way through the save leaves nothing of it.
    void unErroreAMetaSalvataggioNonLasciaNulla() {
        salvaNuovo(100);
        // A reclaimed 666 and an inherited donation under 666: a successful save would remove
        // both, so finding them afterwards shows the work done before the trigger fired was
        // undone.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (%1)").arg(kTesseraRifiutata)));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, "
                                            "'2020-01-10', 'D')")
                                 .arg(kTesseraRifiutata)));
        // The journal count is taken before the save, so no journal row from the failed save can
        // survive.
        const QStringList prima = colonna(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI"));
        // Saving 666 as a reclaimed number makes the trigger refuse the delivery insert partway
        // through the save.
        const EsitoSalvataggio esito = salva(nuovo(kTesseraRifiutata, kTesseraRifiutata));
        QVERIFY(!esito.salvato);
        QVERIFY2(esito.rifiuto->testo.contains(QStringLiteral("consegna rifiutata")),
                 qPrintable(esito.rifiuto->testo));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ITESSERA = 666")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 666")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE WHERE ITESSERA = 666")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = 666")), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_RECUP_TESS WHERE ITESSERA = 666")), 1);
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), prima);
    }

    // A mobile (STELEFONO2) is warned unless it starts with 3, and an empty mobile is warned too;
    // a landline (STELEFONO) is warned when it starts with 3; other columns get no warning.
    void telefoni_data() {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("cellulare che inizia per 0") << "STELEFONO2"
                                                    << "0461123456"
                                                    << "Cellulare";
        QTest::newRow("cellulare che inizia per 3") << "STELEFONO2"
                                                    << "3351234567" << QString();
        QTest::newRow("cellulare vuoto") << "STELEFONO2" << QString() << "Cellulare";
        QTest::newRow("fisso che inizia per 3") << "STELEFONO"
                                                << "3351234567"
                                                << "Telefono";
        QTest::newRow("fisso che inizia per 0") << "STELEFONO"
                                                << "0461123456" << QString();
        QTest::newRow("altro numero") << "STELEFONO3"
                                      << "12345" << QString();
    }
    void telefoni() {
        QFETCH(QString, colonna);
        QFETCH(QString, numero);
        QFETCH(QString, titolo);
        // ControllaTelefono returns a warning or nothing; the title names the kind of number.
        const auto avviso = ControlliDonatore::ControllaTelefono(colonna, numero);
        // An empty expected title stands for no warning.
        QCOMPARE(avviso ? avviso->titolo : QString(), titolo);
        if (avviso)
            QVERIFY(avviso->testo.startsWith(
                QStringLiteral("ATTENZIONE: il numero inserito potrebbe non riferirsi ad un numero ")));
    }

    // "S" chosen in an edit makes a suspension row with the save; "E" in a
    // later edit the same day turns that row into exams; each writes a
    // "Z"/"E" row; the state date is today, not the one the screen held.
    void vociDiStatoOdierne() {
        salvaNuovo(10);
        // The insertion's journal row is cleared so that only rows written by the state choices
        // are compared.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        // Each choice is an edit with the selector used and a stale state date, to show the date
        // gets replaced.
        const auto scegli = [this](const QString& stato) {
            RichiestaSalvataggio r = nuovo(10);
            r.inserimento = false;
            r.donatoreCambiato = false;
            r.statoScelto = true;
            r.valori.insert(QStringLiteral("IDSTATO"), stato);
            r.valori.insert(QStringLiteral("DSTATODATA"), QDate(2020, 1, 1));
            QVERIFY(salva(r).salvato);
        };
        scegli(QStringLiteral("S"));
        // Choosing S adds a suspension donation dated with the context's date.
        QCOMPARE(colonna(QStringLiteral("SELECT SDATA, IDTIPO FROM TB_DONAZIONI")),
                 QStringList{"2025-03-05|S"});
        scegli(QStringLiteral("E"));
        // Choosing E the same day turns that row into exams instead of adding a second one.
        QCOMPARE(colonna(QStringLiteral("SELECT SDATA, IDTIPO FROM TB_DONAZIONI")),
                 QStringList{"2025-03-05|E"});
        const QString numero = colonna(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI")).value(0);
        // Each choice writes a Z row with operation E for the same donation number.
        QCOMPARE(colonna(QStringLiteral(
                     "SELECT STIPO, IDDON, SOPERAZ FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
                 (QStringList{"Z|" + numero + "|E", "Z|" + numero + "|E"}));
        // The state date becomes the context's date, not the stale date sent.
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"E|2025-03-05"});

        // A save without the selector leaves the state date alone.
        RichiestaSalvataggio r = nuovo(10);
        r.inserimento = false;
        r.valori.insert(QStringLiteral("IDSTATO"), QStringLiteral("E"));
        r.valori.insert(QStringLiteral("DSTATODATA"), QDate(2020, 1, 1));
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"E|2025-03-05"});
        // The save without the selector added no donation row.
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"1"});
    }

    // Choosing S when a donation already exists that day turns that donation into the suspension,
    // with no second row.
    void sospensioneSuUnaDonazioneDiOggi() {
        salvaNuovo(10);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, "
                                            "'2025-03-05', 'D')")));
        RichiestaSalvataggio r = nuovo(10);
        r.inserimento = false;
        r.statoScelto = true;
        r.valori.insert(QStringLiteral("IDSTATO"), QStringLiteral("S"));
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT IDTIPO FROM TB_DONAZIONI")), QStringList{"S"});
    }

    // A new donor saved in state S gets his suspension row in the same save; its Z row is
    // journaled before the donor's T insertion row.
    void nuovoDonatoreInSospensione() {
        RichiestaSalvataggio r = nuovo(10);
        r.valori.insert(QStringLiteral("IDSTATO"), QStringLiteral("S"));
        QVERIFY(salva(r).salvato);
        QCOMPARE(colonna(QStringLiteral("SELECT SDATA, IDTIPO FROM TB_DONAZIONI")),
                 QStringList{"2025-03-05|S"});
        QCOMPARE(
            colonna(QStringLiteral("SELECT STIPO, SOPERAZ FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
            (QStringList{"Z|E", "T|I"}));
    }

    // States S, I, X and D block a new donation; A, E, C and an empty state allow one.
    void statiEVerifica_data() {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<bool>("donazione");
        for (const char* s : {"S", "I", "X", "D"})
            QTest::newRow(s) << s << false;
        for (const char* s : {"A", "E", "C", ""})
            QTest::newRow(*s ? s : "vuoto") << s << true;
    }
    void statiEVerifica() {
        QFETCH(QString, stato);
        QFETCH(bool, donazione);
        QCOMPARE(StatoDonatore::NuovaDonazioneConsentita(stato), donazione);
    }

    // Only "N" blocks editing; "S" and a null value both allow it.
    void unDonatoreNonVerificatoNonSiModifica() {
        QVERIFY(!StatoDonatore::Modificabile(QStringLiteral("N")));
        QVERIFY(StatoDonatore::Modificabile(QStringLiteral("S")));
        QVERIFY(StatoDonatore::Modificabile(QVariant()));
    }

    // Each Verifica call writes one journal row: removing the verification gives T D, setting it
    // gives T I, and BVERIFICATO ends as S.
    void verificaScriveLaRigaDelGiornale() {
        salvaNuovo(10);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        ArchivioDonatori archivio(m_db->db(), contesto());
        QString errore;
        QVERIFY(archivio.Verifica(10, false, &errore));
        QVERIFY(archivio.Verifica(10, true, &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT BVERIFICATO FROM TB_DONATORI")), QStringList{"S"});
        QCOMPARE(
            colonna(QStringLiteral("SELECT STIPO, SOPERAZ FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
            (QStringList{"T|D", "T|I"}));
    }

    void spostamentiTraArchivi() {
        salvaNuovo(10);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        ArchivioDonatori archivio(m_db->db(), contesto());
        QString errore;
        QVERIFY2(archivio.Sposta(10, Archivio::Pensionati, &errore), qPrintable(errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO, BVERIFICATO FROM TB_DONATORI")),
                 QStringList{"P|NULL"});
        QVERIFY2(archivio.Sposta(10, Archivio::Donatori, &errore), qPrintable(errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDSTATO, BVERIFICATO FROM TB_DONATORI")), QStringList{"A|N"});
        QCOMPARE(colonna(QStringLiteral(
                     "SELECT STIPO, SOPERAZ, SSTATO FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
                 (QStringList{"T|D|NULL", "T|I|P"}));
    }

    // The donor number is read first because the journal row for the deletion carries it after the
    // donor row is gone.
    void eliminazione() {
        salvaNuovo(10);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, "
                                            "'2024-05-01', 'D')")));
        const QString numero = colonna(QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI")).value(0);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        QString errore;
        QVERIFY2(ArchivioDonatori(m_db->db(), contesto()).Elimina(10, &errore), qPrintable(errore));
        // The donor and his enabling, delivery and award rows are deleted.
        for (const char* tabella : {"TB_DONATORI", "TB_ABILITAZIONI", "TB_CONSEGNATI", "TB_BENEMERENZE"})
            QVERIFY2(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella))) == 0,
                     tabella);
        // His donation is kept; a later donor saved under card 10 would remove it, as
        // donazioniEreditateEliminateConRigaZD shows.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 1);
        QCOMPARE(colonna(QStringLiteral("SELECT STIPO, IDDON, SOPERAZ FROM TB_ESPORTAZIONI")),
                 QStringList{"T|" + numero + "|D"});
        // Deleting a missing card fails and reports the card in the error text.
        QVERIFY(!ArchivioDonatori(m_db->db(), contesto()).Elimina(10, &errore));
        QCOMPARE(errore, QStringLiteral("Nessun donatore con n° Tessera 10"));
    }

    // The listing for section 7 leaves out group 0 and the current group 2, and comes back in id
    // order.
    void gruppiDellaSezione() {
        ArchivioDonatori archivio(m_db->db(), contesto());
        QStringList nomi;
        for (const GruppoSezione& g : archivio.GruppiSezione(kSezione, kGruppo))
            nomi << QStringLiteral("%1 %2").arg(g.id).arg(g.nome);
        QCOMPARE(nomi, (QStringList{"1 Nord", "3 Sud"}));

        salvaNuovo(10);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        QString errore;
        // Changing the group updates IDGRUPPOSEZIONE and, as a Modifica, writes one T E journal
        // row.
        QVERIFY(archivio.CambiaGruppo(10, 3, Operazione::Modifica, &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDGRUPPOSEZIONE FROM TB_DONATORI")), QStringList{"3"});
        QCOMPARE(colonna(QStringLiteral("SELECT STIPO, SOPERAZ FROM TB_ESPORTAZIONI")), QStringList{"T|E"});
    }
};

QTEST_GUILESS_MAIN(TstDonatori)
#include "tst_donatori.moc"
