// A new database: built from nothing, brought to the current layout by the
// same steps as an old one, with the day-one data and working counters.
#include "Benemerenze.h"
#include "CodificaPassword.h"
#include "CreazioneDatabase.h"
#include "DatabaseDiProva.h"
#include "EsecutoreAggiornamento.h"
#include "Installazione.h"
#include "PassiAggiornamento.h"
#include "PreparaAggiornamento.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs the query and returns the first column of every row as trimmed text. The trim matters
// because Firebird returns the names in its system tables padded with spaces. The single
// positional parameter is bound only when valore is not null, so calls that pass no value run the
// SQL unchanged. If the query fails to execute, the result is an empty list with no error message,
// and the caller's comparison fails on that empty list.
QStringList elenco(QSqlDatabase db, const QString& sql, const QString& valore = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    if (!valore.isNull())
        q.addBindValue(valore);
    QStringList risultato;
    if (q.exec()) {
        while (q.next())
            risultato << q.value(0).toString().trimmed();
    }
    return risultato;
}

} // namespace

// All slots share one test database, created once in initTestCase, and QtTest runs them in
// declaration order. Tests that insert donors, donations, supporters or milestones delete those
// rows at their end so later slots start from empty tables. If a check fails midway, that cleanup
// is skipped and later slots can see the leftover rows.
class TstDatabaseNuovo : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        // A failure here aborts initTestCase, and QtTest then skips every other slot.
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }
    void cleanupTestCase() { m_db.reset(); }

    // The new database must carry version 3.3.4 with DB_UPDATE at the last step. It must also have
    // exactly kUltimo update rows, all marked executed: each step was recorded once and none is
    // left pending.
    void raggiungeLaVersioneAttuale() {
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 3);
        QCOMPARE(q.value(2).toInt(), 4);
        QCOMPARE(q.value(3).toInt(), PassiAggiornamento::kUltimo);
        // TB_SYSDB must hold exactly one version row.
        QVERIFY(!q.next());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL WHERE BESEGUITO = 'S'")).toInt(),
                 PassiAggiornamento::kUltimo);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL")).toInt(),
                 PassiAggiornamento::kUltimo);
        // Pins the exact text of step 61, embedded quotes included.
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SDESCRIZIONE FROM TB_SYSSQL WHERE IDSQL = 61")).toString(),
            QStringLiteral("Aggiunta campo \"sede LUMA\" in anagrafica Simpatizzanti"));
    }

    // Data-driven check: one row per table, named after it, listing the columns that must exist.
    // SkipEmptyParts makes stray double spaces in the column strings harmless.
    void tabelleEColonne_data() {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("colonne");
        const auto riga = [](const char* tabella, const char* colonne) {
            QTest::newRow(tabella) << QString::fromLatin1(tabella)
                                   << QString::fromLatin1(colonne).split(QLatin1Char(' '),
                                                                         Qt::SkipEmptyParts);
        };
        riga("TB_AZIENDA",
             "SRAGSOCIALE SINDIRIZZO SCITTA SPROV SCAP SPAESE STELEFONO1 STELEFONO2 SFAX SEMAIL SBANCA "
             "SABI SCAB SCC SPRESIDENTE SCELLULARE IDSEZIONE");
        riga("TB_SEZIONI", "IDSEZIONE SSEZIONE SCITTA");
        riga("TB_SEZ_GRUPPI", "IDSEZIONE IDGRUPPO SGRUPPOSEZIONE");
        riga("TB_PASSWORD", "SCODOPERATORE SPASSWORD SPASSWORDHIDE ILIVELLOUTE");
        riga("TB_FORMS", "SNOMEFORM ILIVELLOMIN");
        riga("TB_TABINCREM", "SNOMETAB SNOMECAMPO");
        riga("TB_SYSMENU", "IDMENU BVISIBILE");
        riga("TB_SYSVOCIMENU", "IDMENU IDVOCE BVISIBILE");
        riga("TB_SYSDB", "DB_MAJOR DB_MINOR DB_RELEASE DB_UPDATE");
        riga("TB_SYSSQL", "IDSQL IDB_MAJOR IDB_MINOR IDB_RELEASE STIPOSQL SDESCRIZIONE BESEGUITO");
        riga("TB_SYS_F", "U P H CD");
        riga("TB_SYSOPZ", "IDOPZ");
        riga("TB_SYSLETT", "MTESTO");
        riga(
            "TB_DONATORI",
            "ITESSERA ICODICE SCOGNOME SNOME SIN SCODFISC SLIBR_SANITARIO SINDIRIZZO SCAP SCITTA SPROVINCIA "
            "SSESSO "
            "DNATO_IL SNATO_A STELEFONO STELEFONO2 STELEFONO3 SEMAIL SPROFESSIONE IDSGRUPPO SRH IDSOTTOGR1_1 "
            "IDSOTTOGR1_2 IDSOTTOGR1_3 IDSOTTOGR1_4 IDSOTTOGR1_5 SSOTTOGR2 SSOTTOGR3 SSOTTOGR4 IINDDONAZIONI "
            "IDONAZIONI_INI IDONAZIONI_NEW IDONAZIONI_TOT IDSTATO DSTATODATA BABILITAZIONE_SI "
            "BABILITAZIONE_P "
            "BABILITAZIONE_E ID_FAMIGLIA BVERIFICATO ITIPODOC SNUMDOC0 SNUMDOC1 SNUMDOC2 DDOCDEL0 DDOCDEL1 "
            "DDOCDEL2 "
            "SDOCRILASCDA0 SDOCRILASCDA1 SDOCRILASCDA2 IDGRUPPOSEZIONE INUMDONATORE BERRESPORT DSOLLECITO "
            "DISCRIZIONE SSEDEISCRIZIONE MNOTE BBENEMERENZE");
        riga("TB_DONAZIONI", "ITESSERA SDATA IDTIPO SNOTE BINCREMENTA IICREMENTALE INUMDONAZIONE BERRESPORT");
        riga("TB_ABILITAZIONI", "ITESSERA IDTIPODONAZ BABILITATO");
        riga("TB_RECUP_TESS", "ITESSERA");
        riga("TB_BENEMERENZE", "ITESSERA IDTRAGUARDO BCONSEGNATA DCONSEGNA SBENEMERENZA");
        riga("TB_ESPORTAZIONI",
             "IPROGESPORTAZIONE IDSEZIONE IDGRUPPO STIPO IDDON IDESPORTAZIONE SDATA "
             "STIPODONAZIONE SSESSO SSTATO SDATANASCITA SGRUPPO SRH DDATAULTIMA DDATAPRIMA SOPERAZ "
             "SINVIATO SPRESIDENTE SCELLULARE");
        riga("TB_TIPODONAZIONI", "IDTIPODONAZ SDESCRIZIONE BINCREMENTA BSTAMPAETICHETTE");
        riga("TB_INTERVALLI", "IDTIPODONAZOLD IDTIPODONAZNEW IGIORNI NDIFFDONNE ITESSERA");
        riga("TB_GRUPPI", "SGRUPPO");
        riga("TB_SOTTOGRUPPI1", "ISOTTOGRUPPO1 SDESCRIZIONE IPOSIZIONE");
        riga("TB_SOTTOGRUPPI3", "SSOTTOGRUPPO3");
        riga("TB_SOTTOGRUPPI4", "SSOTTOGRUPPO4");
        riga("TB_TRAGUARDI", "ID_TRAGUARDO SDESCTRAGUARDO INUMDONAZIONI");
        riga("TB_CONSEGNE", "ICONSEGNA DDATA SDESCRIZIONE");
        riga("TB_CONSEGNATI", "ITESSERA ICONSEGNA BCONSEGNATO DDATA SOPERATORE");
        riga("TB_SIMPATIZZANTI",
             "ICODICE ITESSERA SCOGNOME SNOME SIN SCODFISC SINDIRIZZO SCAP SCITTA SPROVINCIA "
             "STELEFONO STELEFONO2 STELEFONO3 SEMAIL SPARTIVA IDSTATO MNOTE BSEDELUMA");
        riga("TB_ETICHETTE", "ICODICE SDATA SDONATORE SGRUPPO IORDINE");
        riga("TB_IMPOSTAETICHETTE",
             "STIPO NPAGEWIDTH NPAGEHEIGHT NMARGSX NMARGDX NMARGSUP NMARGINF NCOLONNE NRIGHE "
             "NINTERSPCOL NCOLVUOTE NRIGHEVUOTE NETICHETTE NDIMFONT SFONT BFONTBOLD");
        // VW_STAMPATUTTI is a view; its columns are listed in RDB$RELATION_FIELDS like a table's,
        // so the same check covers it.
        riga("VW_STAMPATUTTI",
             "SCITTA SCOGNOME SNOME SIN SINDIRIZZO SCAP SPROVINCIA ITESSERA ID_FAMIGLIA IDSTATO "
             "IDGRUPPOSEZIONE");
    }
    // Checks only that each expected column is present; extra columns in the table do not fail the
    // test. The failure message names the missing TABLE.COLUMN.
    void tabelleEColonne() {
        QFETCH(QString, tabella);
        QFETCH(QStringList, colonne);
        const QStringList presenti = elenco(
            m_db->db(),
            QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"),
            tabella);
        for (const QString& colonna : colonne)
            QVERIFY2(presenti.contains(colonna), qPrintable(tabella + QLatin1Char('.') + colonna));
    }

    // Unlike tabelleEColonne, this comparison is exact and follows RDB$FIELD_POSITION, so a
    // reordered, missing or extra column fails it.
    void ordineColonneIntervalli() {
        // Copies of the general intervals rely on this order.
        QCOMPARE(elenco(m_db->db(),
                        QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                       "RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"),
                        QStringLiteral("TB_INTERVALLI")),
                 QStringList({"IDTIPODONAZOLD", "IDTIPODONAZNEW", "IGIORNI", "NDIFFDONNE", "ITESSERA"}));
    }

    // Both padded names are trimmed and joined as "TABLE.COLUMN" to match the argument.
    // RDB$FIELD_SOURCE is the column's domain, and each column must yield exactly one row naming
    // STRINGA100. A missing column gives an empty list and fails the comparison.
    void colonneAllargate() {
        const QString sql = QStringLiteral("SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS WHERE "
                                           "TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) = ?");
        for (const char* colonna : {"TB_AZIENDA.SPRESIDENTE", "TB_AZIENDA.SEMAIL", "TB_PASSWORD.SPASSWORD"})
            QCOMPARE(elenco(m_db->db(), sql, QLatin1String(colonna)),
                     QStringList{QStringLiteral("STRINGA100")});
    }

    // Checks only for presence of the listed generators, triggers and indexes. Triggers are
    // counted only when active, so a trigger that exists but is disabled fails the check.
    void generatoriTriggerIndici() {
        const QStringList generatori =
            elenco(m_db->db(), QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS"));
        for (const char* nome :
             {"GEN_TB_SEZIONI_ID", "GEN_TB_SEZ_GRUPPI_ID", "GEN_TB_DONATORI_ID", "GEN_TB_DONATORI_ID1",
              "GEN_TB_DONAZIONI_ID", "GEN_TB_ESPORTAZIONI_ID", "GEN_TB_SOTTOGRUPPI1_ID",
              "GEN_TB_TRAGUARDI_ID", "GEN_TB_CONSEGNE_ID", "GEN_TB_SIMPATIZZANTI_ID"})
            QVERIFY2(generatori.contains(QLatin1String(nome)), nome);
        const QStringList trigger = elenco(
            m_db->db(),
            QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 0"));
        for (const char* nome :
             {"TB_SEZIONI_BI", "TB_SEZ_GRUPPI_BI", "TB_DONAZIONI_BI", "TB_DONATORI_BI1", "TB_ESPORTAZIONI_BI",
              "TB_TRAGUARDI_BI", "TB_DONAZIONI_BI0", "TB_DONAZIONI_AI0", "TB_DONAZIONI_AI1",
              "TB_DONAZIONI_BU0", "TB_DONAZIONI_AU0", "TB_DONAZIONI_AU1", "TB_DONAZIONI_AD0",
              "TB_DONAZIONI_AD1"})
            QVERIFY2(trigger.contains(QLatin1String(nome)), nome);
        const QStringList indici =
            elenco(m_db->db(), QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES"));
        for (const char* nome :
             {"TB_DONATORI_TES",       "TB_DONATORI_COD",          "TB_DONATORI_COGN",
              "TB_DONATORI_GRU",       "TB_DONAZIONI_ID_DATA",     "TB_BENEMERENZE_IDX1",
              "TB_BENEMERENZE_IDXDES", "TB_TIPODONAZIONI_ID",      "TB_TIPODONAZIONI_DES",
              "PK_TB_INTERVALLI",      "PK_TB_TRAGUARDI",          "TB_TRAGUARDI_IDXNUM",
              "TB_CONSEGNE_IDX1",      "TB_SIMPATIZZANTI_IDXCOGN", "TB_SIMPATIZZANTI_IDXCITTA",
              "TB_ETICHETTE_DONDATA",  "PK_TB_ESPORTAZIONI",       "TB_DONAZIONI_NUM",
              "TB_DONATORI_NUM",       "TB_DONATORI_FAMIGLIA"})
            QVERIFY2(indici.contains(QLatin1String(nome)), nome);
    }

    // The data a fresh database starts with. Types D and P increment the donation count and E and
    // S do not. Four blood groups exist, one general D→D interval is stored, menus 4 and 5 are
    // visible, two option rows exist, and there are no operators yet.
    void datiDelPrimoGiorno() {
        QCOMPARE(elenco(m_db->db(),
                        QStringLiteral("SELECT IDTIPODONAZ FROM TB_TIPODONAZIONI WHERE BINCREMENTA = 'S' "
                                       "ORDER BY IDTIPODONAZ")),
                 QStringList({"D", "P"}));
        QCOMPARE(elenco(m_db->db(),
                        QStringLiteral("SELECT IDTIPODONAZ FROM TB_TIPODONAZIONI WHERE BINCREMENTA = 'N' "
                                       "ORDER BY IDTIPODONAZ")),
                 QStringList({"E", "S"}));
        QCOMPARE(elenco(m_db->db(), QStringLiteral("SELECT SGRUPPO FROM TB_GRUPPI ORDER BY SGRUPPO")),
                 QStringList({"0", "A", "AB", "B"}));
        // Reads the general D→D interval, the row with tessera 0, as "days/extra days for women".
        // The demo checks add the two values for female donors, giving 180 days.
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT IGIORNI || '/' || NDIFFDONNE FROM TB_INTERVALLI WHERE "
                                        "IDTIPODONAZOLD = 'D' AND IDTIPODONAZNEW = 'D' AND ITESSERA = 0"))
                .toString(),
            QStringLiteral("90/90"));
        // Compared as text because elenco turns every value into a string.
        QCOMPARE(elenco(m_db->db(),
                        QStringLiteral("SELECT IDMENU FROM TB_SYSMENU WHERE BVISIBILE = 'S' ORDER BY 1")),
                 QStringList({"4", "5"}));
        QCOMPARE(elenco(m_db->db(), QStringLiteral("SELECT IDOPZ FROM TB_SYSOPZ ORDER BY 1")),
                 QStringList({"20071102", "20071109"}));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_PASSWORD")).toInt(), 0);
    }

    // The view must list supporters alongside donors. Ordered by surname, 'Donatore' comes before
    // 'Sostenitore'. The donor keeps its family 7, while the supporter row shows 0 for family and
    // group even though neither value was inserted.
    void vistaComprendeISimpatizzanti() {
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, IDSTATO) "
                                            "VALUES (1, 'Sostenitore', 'A')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, ID_FAMIGLIA, IDGRUPPOSEZIONE) "
                           "VALUES (900, 'Donatore', 7, 3)")));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("SELECT SCOGNOME, ID_FAMIGLIA, IDGRUPPOSEZIONE FROM VW_STAMPATUTTI "
                                      "ORDER BY SCOGNOME")));
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 7);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Sostenitore"));
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 0);
        // Empties both tables so later slots that count rows or insert tessera 1, 2, 5 or 6 start
        // clean.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
    }

    // The counters the triggers keep: counting donations numbered by date
    // after the initial ones, the donor's recorded and total counts.
    void contatoriDelleDonazioni() {
        // Donor 1 starts with 5 initial donations and donor 2 with none given. The doubled quote
        // is the SQL escape for the apostrophe.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, IDONAZIONI_INI) "
                                            "VALUES (1, 'D''Amico', 5)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (2, 'Bianchi')")));
        // Returns the donor's "recorded/total" counts as one string, for example "3/8".
        const auto stato = [this](int tessera) {
            return m_db
                ->valore(QStringLiteral("SELECT IDONAZIONI_NEW || '/' || IDONAZIONI_TOT FROM TB_DONATORI "
                                        "WHERE ITESSERA = %1")
                             .arg(tessera))
                .toString();
        };
        // Returns the running numbers of the donor's donations in date order. A non-counting
        // donation shows 0.
        const auto numeri = [this](int tessera) {
            return elenco(m_db->db(),
                          QStringLiteral("SELECT IICREMENTALE FROM TB_DONAZIONI WHERE ITESSERA = %1 "
                                         "ORDER BY SDATA")
                              .arg(tessera));
        };
        // With no donations yet, the recorded count is 0 and the total equals the 5 initial
        // donations.
        QCOMPARE(stato(1), QStringLiteral("0/5"));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-03-01', 'D')")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-06-01', 'P')")));
        // An earlier donation entered later moves the numbering; exams do not count.
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2023-12-01', 'D')")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-02-01', 'E')")));
        // In date order: 2023-12-01 D gets 6 (5+1), the 2024-02-01 exam gets 0, 2024-03-01 gets 7
        // and 2024-06-01 gets 8. The earlier D inserted last pushed the other two up by one.
        QCOMPARE(numeri(1), QStringList({"6", "0", "7", "8"}));
        // Three counting donations, so the recorded count is 3 and the total is 5+3=8.
        QCOMPARE(stato(1), QStringLiteral("3/8"));
        // Each of the four donations carries its own INUMDONAZIONE.
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT COUNT(DISTINCT INUMDONAZIONE) FROM TB_DONAZIONI")).toInt(),
            4);

        // Type changed to a non-counting one, then the donation moved to another donor.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONAZIONI SET IDTIPO = 'S' WHERE SDATA = '2024-03-01'")));
        // The 2024-03-01 donation became S, so it drops to 0 and the June one moves down from 8 to
        // 7.
        QCOMPARE(numeri(1), QStringList({"6", "0", "0", "7"}));
        QCOMPARE(stato(1), QStringLiteral("2/7"));
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONAZIONI SET ITESSERA = 2 WHERE SDATA = '2024-06-01'")));
        // Donor 1 keeps only the December donation, giving 1 recorded and 5+1=6 in total. Donor 2
        // gains the June one as number 1 with a total of 1, since no initial donations were given.
        QCOMPARE(stato(1), QStringLiteral("1/6"));
        QCOMPARE(stato(2), QStringLiteral("1/1"));
        QCOMPARE(numeri(2), QStringList({"1"}));

        // Initial donations changed: the numbering follows them.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDONAZIONI_INI = 10 WHERE ITESSERA = 2")));
        // Raising donor 2's initial donations to 10 renumbers the existing donation to 10+1=11
        // without touching TB_DONAZIONI.
        QCOMPARE(numeri(2), QStringList({"11"}));
        QCOMPARE(stato(2), QStringLiteral("1/11"));

        QVERIFY(m_db->esegui(
            QStringLiteral("DELETE FROM TB_DONAZIONI WHERE ITESSERA = 1 AND SDATA = '2023-12-01'")));
        // Deleting donor 1's last counting donation brings the counts back to 0 recorded and the 5
        // initial.
        QCOMPARE(stato(1), QStringLiteral("0/5"));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONAZIONI")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
    }

    // A donor's award rows are rebuilt for every milestone or for one, never
    // touching other donors' rows.
    void benemerenzeDiUnDonatore() {
        // ID_TRAGUARDO is not given, so the database assigns it.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                            "VALUES ('Medaglia d''argento', 24)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                            "VALUES ('Diploma', 8)")));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (5, 'Rossi')")));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (6, 'Neri')")));
        QString errore;
        // Creates award rows for every donor for all milestones (second argument 0).
        QVERIFY2(Benemerenze::CreaBenemerenzePerTutti(m_db->db(), 0, &errore), qPrintable(errore));
        // Marks donor 6's awards as delivered. Donor 6 is not rebuilt later, so these flags show
        // whether rebuilding donor 5 reached other donors' rows.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_BENEMERENZE SET BCONSEGNATA = 'S' WHERE ITESSERA = 6")));
        // Rebuilds donor 5 for every milestone, after its rows already exist.
        QVERIFY2(Benemerenze::CreaBenemerenze(m_db->db(), 5, 0, &errore), qPrintable(errore));
        const int diploma = m_db->valore(QStringLiteral("SELECT ID_TRAGUARDO FROM TB_TRAGUARDI WHERE "
                                                        "SDESCTRAGUARDO = 'Diploma'"))
                                .toInt();
        // toInt of a missing value is 0, so this guards against the lookup finding no milestone.
        QVERIFY(diploma > 0);
        // Rebuilds donor 5 for the Diploma milestone only.
        QVERIFY(Benemerenze::CreaBenemerenze(m_db->db(), 5, diploma, &errore));
        // Exactly one row per donor and milestone after three rebuilds, so no duplicates. Donor
        // 5's rows stay undelivered and donor 6 keeps its 'S'. 'Diploma' sorts before 'Medaglia'.
        QCOMPARE(
            elenco(m_db->db(), QStringLiteral("SELECT ITESSERA || ' ' || SBENEMERENZA || ' ' || BCONSEGNATA "
                                              "FROM TB_BENEMERENZE ORDER BY ITESSERA, SBENEMERENZA")),
            QStringList({"5 Diploma N", "5 Medaglia d'argento N", "6 Diploma S", "6 Medaglia d'argento S"}));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_BENEMERENZE")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_TRAGUARDI")));
    }

    // Step 37 is prepared on its own against a TB_SYS_F row holding a placeholder password. The
    // statement it produces must carry the FTP password as a bound value, not inside the SQL text.
    // What it stores must decode back to the installation's password.
    void passo37ScriveLaPasswordFtpCodificata() {
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_SYS_F (U, P, H, CD) VALUES ('u', 'x', 'h', 'c')")));
        // PreparaAggiornamento returns the SQL text plus the values to bind positionally, in
        // order.
        const EsitoPreparazione preparazione = PreparaAggiornamento(m_db->db(), 37);
        QVERIFY(preparazione.riuscita);
        QVERIFY(!preparazione.istruzione.testo.contains(installazione().passwordFTP));
        QSqlQuery q(m_db->db());
        QVERIFY(q.prepare(preparazione.istruzione.testo));
        for (const QVariant& valore : preparazione.istruzione.valori)
            q.addBindValue(valore);
        QVERIFY(q.exec());
        const QString salvata = m_db->valore(QStringLiteral("SELECT P FROM TB_SYS_F")).toString();
        // The stored value must be 27 characters long and decode to the plain password.
        QCOMPARE(salvata.size(), 27);
        QCOMPARE(DecodificaPassword(salvata), installazione().passwordFTP);
        // Sets step 37's executed flag, the same flag raggiungeLaVersioneAttuale counts. The
        // TB_SYS_F row inserted above is not deleted.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'S' WHERE IDSQL = 37")));
    }

    // Creating a database over the open test database must fail. The local error text is checked
    // only off-server, since a server reports its own message. DB_UPDATE still at the last step
    // shows the existing database was neither replaced nor reset.
    void nonSovrascriveUnFileEsistente() {
        QString errore;
        QVERIFY(!CreazioneDatabase::crea(m_db->parametri(), &errore));
        if (!DatabaseDiProva::suServer())
            QVERIFY2(errore.contains(QStringLiteral("esiste già")), qPrintable(errore));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(),
                 PassiAggiornamento::kUltimo);
    }

    void cartellaMancante() {
        if (DatabaseDiProva::suServer())
            QSKIP("the server reports its own file-system errors");
        // Points at a file inside the folder "manca", which the test never creates.
        ParametriConnessione parametri = m_db->parametriNuovo(QStringLiteral("manca/nuovo.fdb"));
        QString errore;
        QVERIFY(!CreazioneDatabase::crea(parametri, &errore));
        QVERIFY2(errore.contains(QLatin1String("non esiste")), qPrintable(errore));
        // A failed creation must leave no file behind.
        QVERIFY(!QFile::exists(parametri.percorsoDB));
    }
};

// Supplies main with a QCoreApplication. The .moc include is needed because a Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TstDatabaseNuovo)
#include "tst_database_nuovo.moc"
