// "luma donatori ...", run as the real binary on a test database: the same
// rules as the donor screen, refusals with the screen's messages (exit 1),
// wrong usage refused before anything is touched (exit 2).
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TstCliDonatori : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Every command here is prefixed with "donatori".
    EsitoLuma luma(const QStringList& argomenti) {
        return EseguiLumaSu(*m_db, QStringList{QStringLiteral("donatori")} + argomenti);
    }
    QStringList righe(const QString& sql) { return m_db->righe(sql); }
    // Writes the card-recovery switch in the user settings under Pralo/Donatori. The rows of
    // aggiungiConTessereRecuperate show the child process honouring it.
    static void recupero(bool attivo) {
        QSettings impostazioni(QStringLiteral("Pralo"), QStringLiteral("Donatori"));
        impostazioni.setValue(QStringLiteral("Settings/Varie/RecupTessere"), attivo);
    }
    // Supplies the three fields a normal donor needs, with the birth date as dd/MM/yyyy. Extra
    // arguments are appended after them.
    EsitoLuma aggiungi(const QStringList& altre = {}) {
        return luma(QStringList{QStringLiteral("aggiungi"), QStringLiteral("--cognome"),
                                QStringLiteral("Bianchi"), QStringLiteral("--sesso"), QStringLiteral("M"),
                                QStringLiteral("--nato-il"), QStringLiteral("02/01/1980")} +
                    altre);
    }

private slots:
    void initTestCase() {
        QVERIFY(!qEnvironmentVariableIsEmpty("LUMA_BIN_DIR"));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Section 7 is the value later expected in every export row.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
    }
    // Before every test the tables are emptied, the card generator is reset to 0 and recovery is
    // switched on. A donor added without a card number therefore gets 1.
    void init() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_RECUP_TESS",
                                    "TB_BENEMERENZE", "TB_ESPORTAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO 0")));
        recupero(true);
    }
    void cleanupTestCase() { m_db.reset(); }

    void aggiungiConTessereRecuperate_data() {
        QTest::addColumn<bool>("attivo");
        QTest::addColumn<QString>("tessera");
        QTest::addColumn<QString>("avviso");
        // With donor 100 present and cards 12 and 40 free for recovery, recovery on gives the new
        // donor 12, prints a notice on standard error and removes 12 from the list. With recovery
        // off the donor gets 101, the next after 100, and both free cards stay.
        QTest::newRow("recupero attivo") << true << "12"
                                         << "Recuperato n° Tessera [12]";
        QTest::newRow("recupero spento") << false << "101" << QString();
    }
    void aggiungiConTessereRecuperate() {
        QFETCH(bool, attivo);
        QFETCH(QString, tessera);
        QFETCH(QString, avviso);
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100")}).codice, 0);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (12)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (40)")));
        recupero(attivo);
        const EsitoLuma esito =
            aggiungi({QStringLiteral("--gruppo"), QStringLiteral("a"), QStringLiteral("--rh"),
                      QStringLiteral("+"), QStringLiteral("--codice"), QStringLiteral("7")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(esito.out.trimmed(), tessera);
        QCOMPARE(esito.err, avviso);
        // The lower-case group "a" is stored as A, the birth date in ISO form, and the state as C.
        QCOMPARE(
            righe(QStringLiteral("SELECT ICODICE, SCOGNOME, SSESSO, DNATO_IL, IDSGRUPPO, SRH, IDSTATO FROM "
                                 "TB_DONATORI WHERE ITESSERA = ") +
                  tessera),
            QStringList{"7|Bianchi|M|1980-01-02|A|+|C"});
        // A new donor is enabled for D and not for P.
        QCOMPARE(
            righe(QStringLiteral("SELECT IDTIPODONAZ, BABILITATO FROM TB_ABILITAZIONI WHERE ITESSERA = ") +
                  tessera + QStringLiteral(" ORDER BY 1")),
            (QStringList{"D|S", "P|N"}));
        // One insert export row for each of the two adds.
        QCOMPARE(righe(QStringLiteral("SELECT STIPO, SOPERAZ, IDSEZIONE FROM TB_ESPORTAZIONI ORDER BY "
                                      "IPROGESPORTAZIONE")),
                 (QStringList{"T|I|7", "T|I|7"}));
        QCOMPARE(righe(QStringLiteral("SELECT ITESSERA FROM TB_RECUP_TESS ORDER BY 1")),
                 (attivo ? QStringList{"40"} : QStringList{"12", "40"}));
    }

    // Rule refusals exit 1 with the screen's sentence; malformed options exit 2. The "gruppo
    // sconosciuto" row gives no birth date yet expects the group message, and "rh sbagliato"
    // expects 2 without one, so option parsing and the group check come first.
    void rifiuti_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        const QString aggiungi = QStringLiteral("aggiungi");
        QTest::newRow("tessera duplicata")
            << QStringList{aggiungi,    "--cognome",  "Verdi",     "--sesso", "F",
                           "--nato-il", "1990-05-06", "--tessera", "100"}
            << 1 << "N° Tessera duplicata: impossibile proseguire!";
        QTest::newRow("senza cognome") << QStringList{aggiungi, "--sesso", "F", "--nato-il", "1990-05-06"}
                                       << 1 << "Impossibile Proseguire senza aver inserito il Cognome";
        QTest::newRow("senza sesso") << QStringList{aggiungi, "--cognome", "Verdi", "--nato-il", "1990-05-06"}
                                     << 1 << "Specificare Sesso Donatore";
        QTest::newRow("senza data di nascita") << QStringList{aggiungi, "--cognome", "Verdi", "--sesso", "F"}
                                               << 1 << "Specificare Data di nascita del Donatore";
        QTest::newRow("gruppo senza Rh") << QStringList{aggiungi,    "--cognome",  "Verdi",    "--sesso", "F",
                                                        "--nato-il", "1990-05-06", "--gruppo", "B"}
                                         << 1 << "Specificare Il Fattore RH";
        QTest::newRow("gruppo sconosciuto")
            << QStringList{aggiungi, "--cognome", "Verdi", "--sesso", "F", "--gruppo", "Q", "--rh", "+"} << 1
            << "Gruppo sanguigno sconosciuto: Q";
        QTest::newRow("rh sbagliato")
            << QStringList{aggiungi, "--cognome", "Verdi", "--sesso", "F", "--rh", "x"} << 2
            << "--rh vuole + oppure -.";
        QTest::newRow("data sbagliata")
            << QStringList{aggiungi, "--cognome", "Verdi", "--sesso", "F", "--nato-il", "31/02/1990"} << 2
            << "--nato-il vuole una data";
        QTest::newRow("parole in più") << QStringList{aggiungi, "Verdi", "--sesso", "F"} << 2
                                       << "Parole non previste dopo \"donatori aggiungi\": Verdi";
        QTest::newRow("mostra senza tessera")
            << QStringList{"mostra"} << 2 << "Indicare il donatore con --tessera N.";
        QTest::newRow("mostra tessera che non c'è")
            << QStringList{"mostra", "--tessera", "9"} << 1 << "Nessun donatore con n° Tessera 9";
        QTest::newRow("rinumera su tessera in uso")
            << QStringList{"rinumera", "--tessera", "100", "--nuova", "101"} << 1
            << "N° Tessera duplicata: impossibile proseguire!";
        QTest::newRow("rinumera senza nuova")
            << QStringList{"rinumera", "--tessera", "100"} << 2 << "Indicare il nuovo numero con --nuova M.";
        QTest::newRow("verifica sì e no") << QStringList{"verifica", "--tessera", "100", "--si", "--no"} << 2
                                          << "Indicare --si oppure --no.";
        QTest::newRow("sposta tra i donatori un donatore")
            << QStringList{"sposta", "--tessera", "100", "--donatori"} << 1
            << "Il donatore è già nell'archivio DONATORI.";
        QTest::newRow("elimina tessera che non c'è")
            << QStringList{"elimina", "--tessera", "9"} << 1 << "Nessun donatore con n° Tessera 9";
    }
    void rifiuti() {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        // Donors 100 and 101 are set up and snapshotted. After any refusal the donor rows must be
        // unchanged, standard output empty and the generator still at 101, so a refusal consumes
        // no number.
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100")}).codice, 0);
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("101")}).codice, 0);
        const QStringList prima =
            righe(QStringLiteral("SELECT ITESSERA, IDSTATO FROM TB_DONATORI ORDER BY 1"));
        const EsitoLuma esito = luma(argomenti);
        QCOMPARE(esito.codice, codice);
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        QVERIFY(esito.out.isEmpty());
        QCOMPARE(righe(QStringLiteral("SELECT ITESSERA, IDSTATO FROM TB_DONATORI ORDER BY 1")), prima);
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE")).toInt(),
            101);
    }

    // A retired donor may be added without a birth date. Card 1 comes from the reset generator and
    // the state is P.
    void pensionatoSenzaDataDiNascita() {
        const EsitoLuma esito =
            luma({QStringLiteral("aggiungi"), QStringLiteral("--cognome"), QStringLiteral("Neri"),
                  QStringLiteral("--sesso"), QStringLiteral("F"), QStringLiteral("--pensionato")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(righe(QStringLiteral("SELECT ITESSERA, IDSTATO FROM TB_DONATORI")), QStringList{"1|P"});
    }

    void mostra() {
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100"), QStringLiteral("--nome"),
                           QStringLiteral("Luca"), QStringLiteral("--gruppo"), QStringLiteral("0"),
                           QStringLiteral("--rh"), QStringLiteral("-")})
                     .codice,
                 0);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (100, "
                                            "'2024-05-01', 'D')")));
        const EsitoLuma esito =
            luma({QStringLiteral("mostra"), QStringLiteral("--tessera"), QStringLiteral("100")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QStringList attese{"Tessera : 100",
                           "Cognome : Bianchi",
                           "Nome : Luca",
                           "Nato il : 02/01/1980",
                           "Gruppo : 0 Rh -",
                           "Stato : C Candidato",
                           "Verificato : sì",
                           "Totale Donazioni : 1",
                           "Abilitato : Sangue Intero",
                           "Prossima D (Sangue Intero) : dal 30/07/2024",
                           "Prossima P (Plasmaferesi) : non abilitato"};
        QStringList righeUscita;
        // Lines are normalised with simplified so that column padding does not matter. 30/07/2024
        // is 90 days after the 01/05/2024 donation.
        for (const QString& riga : esito.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            righeUscita << riga.simplified();
        for (const QString& attesa : attese)
            QVERIFY2(righeUscita.contains(attesa), qPrintable(attesa + QStringLiteral("\n") + esito.out));
        // Only the start is fixed, because the yearly limit after "di" is not pinned.
        QVERIFY2(esito.out.contains(QStringLiteral("Donazioni nell'anno : 0 di ")), qPrintable(esito.out));
    }

    void rinumeraUnaVolta() {
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100")}).codice, 0);
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (100, "
                                            "'2024-05-01', 'D')")));
        const EsitoLuma esito =
            luma({QStringLiteral("rinumera"), QStringLiteral("--tessera"), QStringLiteral("100"),
                  QStringLiteral("--nuova"), QStringLiteral("250")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        // After renumbering, donations and enablements follow to 250. Because recovery is on, the
        // old card 100 becomes free for reuse.
        QCOMPARE(esito.out.trimmed(), QStringLiteral("Tessera 100 -> 250"));
        for (const char* tabella : {"TB_DONAZIONI", "TB_ABILITAZIONI"})
            QVERIFY2(righe(QStringLiteral("SELECT DISTINCT ITESSERA FROM %1").arg(QLatin1String(tabella))) ==
                         QStringList{"250"},
                     tabella);
        QCOMPARE(righe(QStringLiteral("SELECT ITESSERA FROM TB_RECUP_TESS")), QStringList{"100"});
    }

    void verificaEPoiRinumera() {
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100")}).codice, 0);
        const QStringList tessera{QStringLiteral("--tessera"), QStringLiteral("100")};
        QCOMPARE(luma(QStringList{QStringLiteral("verifica"), QStringLiteral("--no")} + tessera).codice, 0);
        const EsitoLuma rifiutata =
            luma(QStringList{QStringLiteral("rinumera"), QStringLiteral("--nuova"), QStringLiteral("5")} +
                 tessera);
        QCOMPARE(rifiutata.codice, 1);
        QVERIFY2(rifiutata.err.startsWith(QStringLiteral("Donatore non verificato")),
                 qPrintable(rifiutata.err));
        QCOMPARE(luma(QStringList{QStringLiteral("verifica"), QStringLiteral("--si")} + tessera).codice, 0);
        QCOMPARE(righe(QStringLiteral("SELECT BVERIFICATO FROM TB_DONATORI")), QStringList{"S"});
        QCOMPARE(righe(QStringLiteral("SELECT SOPERAZ FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
                 (QStringList{"I", "D", "I"}));
    }

    void spostaEdElimina() {
        QCOMPARE(aggiungi({QStringLiteral("--tessera"), QStringLiteral("100")}).codice, 0);
        const QStringList tessera{QStringLiteral("--tessera"), QStringLiteral("100")};
        EsitoLuma esito =
            luma(QStringList{QStringLiteral("sposta"), QStringLiteral("--pensionati")} + tessera);
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(esito.out.trimmed(),
                 QStringLiteral("Donatore n° Tessera 100 spostato nell'archivio PENSIONATI."));
        // Moving a donor already in PENSIONATI is refused with exit 1. Moving back leaves state A
        // and the donor unverified.
        QCOMPARE(luma(QStringList{QStringLiteral("sposta"), QStringLiteral("--pensionati")} + tessera).codice,
                 1);
        QCOMPARE(luma(QStringList{QStringLiteral("sposta"), QStringLiteral("--donatori")} + tessera).codice,
                 0);
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, BVERIFICATO FROM TB_DONATORI")), QStringList{"A|N"});
        esito = luma(QStringList{QStringLiteral("elimina")} + tessera);
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), QStringList{"0"});
        // Each move and the deletion leave export rows in order: I|C, D|NULL, I|P, D|NULL.
        QCOMPARE(
            righe(QStringLiteral("SELECT SOPERAZ, SSTATO FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
            (QStringList{"I|C", "D|NULL", "I|P", "D|NULL"}));
    }
};

QTEST_GUILESS_MAIN(TstCliDonatori)
#include "tst_cli_donatori.moc"
