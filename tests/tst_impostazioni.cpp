// The settings rules without screens: the section heading CaricaImpostazioni
// composes, workstation values and their defaults, the section row's save
// rules, the groups, the technician's procedures, menu switches, sections.
#include "ArchivioSezioni.h"
#include "CaricaImpostazioni.h"
#include "ConfigurazioneMenu.h"
#include "DatabaseDiProva.h"
#include "DepositoImpostazioni.h"
#include "ImpostazioniPostazione.h"
#include "ProcedureManutenzione.h"
#include "RegoleGruppiSezione.h"
#include "SalvataggioAzienda.h"
#include "Sessione.h"
#include "StoricoModifiche.h"
#include "ValoriPostazione.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Builds a section record with the four columns the save checks read. SEMAIL stays null unless set
// later. dopoSalvataggio treats idSezione 0 as no section chosen.
QSqlRecord rigaAzienda(const QString& presidente, const QString& cellulare, int idSezione = 4) {
    QSqlRecord riga;
    for (const char* colonna : {"SPRESIDENTE", "SCELLULARE", "IDSEZIONE", "SEMAIL"})
        riga.append(QSqlField(QLatin1String(colonna)));
    riga.setValue(QStringLiteral("SPRESIDENTE"), presidente);
    riga.setValue(QStringLiteral("SCELLULARE"), cellulare);
    riga.setValue(QStringLiteral("IDSEZIONE"), idSezione);
    return riga;
}

// Clears the settings kept under this organization and application name, so each test starts from
// missing values.
void svuotaPostazione() {
    QSettings(QStringLiteral("Pralo"), QStringLiteral("Donatori")).clear();
}

} // namespace

class TstImpostazioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Runs a query and gives one "a|b" text per row, with NULL as "NULL" and other values trimmed
    // so CHAR padding does not matter. A failing query only warns and gives an empty list, which
    // then fails the comparison.
    QStringList colonna(const QString& sql) {
        QSqlQuery q(m_db->db());
        QStringList valori;
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i)
                campi << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
            valori << campi.join(QLatin1Char('|'));
        }
        return valori;
    }

private slots:
    void initTestCase() {
        // Test mode points QStandardPaths at test-only locations, apart from the real user's
        // files.
        QStandardPaths::setTestModeEnabled(true);
        sessione().NomeProgramma = QStringLiteral("Donatori");
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }
    void cleanupTestCase() { m_db.reset(); }
    // Runs before each test and each data row. It clears workstation settings and the section,
    // group, journal and donor tables; the sections archive and the menu tables are not cleared.
    void init() {
        svuotaPostazione();
        for (const char* tabella : {"TB_AZIENDA", "TB_SEZ_GRUPPI", "TB_ESPORTAZIONI", "TB_DONATORI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM ") + QLatin1String(tabella)));
    }

    // Nine values bound in the order of the INSERT's placeholders, then the expected heading lines
    // and bank lines.
    void datiSezione_data() {
        QTest::addColumn<QStringList>("valori"); // indirizzo, cap, città, prov, tel1, tel2, fax, email, banca
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("banca");
        // With no second phone, the telephone line keeps " - " and a trailing blank. No fax,
        // e-mail or bank means no line for them and an empty bank list.
        QTest::newRow("tre righe") << QStringList{"Via Roma 1", "00100", "Roma", "RM", "06 123",
                                                  "",           "",      "",     ""}
                                   << QStringList{" Via Roma 1", " 00100 Roma (RM)", "Tel.: 06 123 -  "}
                                   << QStringList{};
        // The address is trimmed and then prefixed with one space. The bank gives two lines, the
        // second indented, with ABI, CAB and account taken from the fixed values of the INSERT.
        QTest::newRow("tutto") << QStringList{" Via Po 2 ", "10100", "Torino", "TO",        "011 1",
                                              "333 2",      "011 9", "a@b.it", "Banca Alpi"}
                               << QStringList{" Via Po 2", " 10100 Torino (TO)",
                                              "Tel.: 011 1 - 333 2 Fax: 011 9", "E-Mail: a@b.it"}
                               << QStringList{
                                      " Banca di Appoggio: Banca Alpi",
                                      "                                  ABI: 11111 CAB: 22222 C/C: 12/3"};
        // Only a fax gives a single line without the leading space.
        QTest::newRow("solo fax") << QStringList{"", "", "", "", "", "", "0461 5", "", ""}
                                  << QStringList{"Fax: 0461 5"} << QStringList{};
        // Nothing filled gives one empty heading line and no bank lines.
        QTest::newRow("nulla") << QStringList{"", "", "", "", "", "", "", "", ""} << QStringList{""}
                               << QStringList{};
    }
    void datiSezione() {
        QFETCH(QStringList, valori);
        QFETCH(QStringList, righe);
        QFETCH(QStringList, banca);
        QSqlQuery q(m_db->db());
        // The doubled apostrophe in the company name checks that NomeSezione shows it as a single
        // apostrophe.
        q.prepare(QStringLiteral(
            "INSERT INTO TB_AZIENDA (SRAGSOCIALE, SINDIRIZZO, SCAP, SCITTA, SPROV, STELEFONO1, "
            "STELEFONO2, SFAX, SEMAIL, SBANCA, SABI, SCAB, SCC) "
            "VALUES ('LUMA Sant''Elia', ?, ?, ?, ?, ?, ?, ?, ?, ?, '11111', '22222', '12/3')"));
        for (const QString& valore : valori)
            q.addBindValue(valore);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        CaricaImpostazioni(m_db->db());
        QCOMPARE(sessione().NomeSezione, QStringLiteral("LUMA Sant'Elia"));
        QCOMPARE(sessione().DatiSezione, righe);
        QCOMPARE(sessione().DatiBanca, banca);
    }

    // With no TB_AZIENDA row, both lists hold one empty string. A stored row without a bank gives
    // an empty bank list instead.
    void senzaSezioneUnaRigaVuota() {
        CaricaImpostazioni(m_db->db());
        QCOMPARE(sessione().NomeSezione, QString());
        QCOMPARE(sessione().DatiSezione, QStringList{QString()});
        QCOMPARE(sessione().DatiBanca, QStringList{QString()});
    }

    // Missing values take their defaults; "RecupTessere" is written the first time.
    void predefinitiEPrimaLettura() {
        const ValoriPostazione valori = ValoriPostazione::leggi();
        const ValoriPostazione attesi;
        // A missing printer setting reads as the default printer with no name.
        QCOMPARE(valori.stampanteDonazioni, (StampanteScelta{QString(), true}));
        QCOMPARE(valori.margineSxDonazioni, 10);
        QCOMPARE(valori.margineSxPermesso, 5.0);
        QCOMPARE(valori.fontGiornalini, QStringLiteral("Arial"));
        QCOMPARE(valori.fontGiornaliniDimensione, 10);
        QVERIFY(valori.recuperoTessere && !valori.messaggioInvio && !valori.invioSMS &&
                !valori.nonVisualizzareOpzioni);
        QVERIFY(!valori.stampantePerEtichette);

        const auto varie = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
        QVERIFY(!varie->contains(QStringLiteral("RecupTessere")));
        // Cleared first, so the load must set it itself.
        sessione().RecuperoTessere = false;
        CaricaImpostazioni(m_db->db());
        QVERIFY(sessione().RecuperoTessere);
        // The first load also wrote the default into the store.
        QCOMPARE(varie->value(QStringLiteral("RecupTessere")).toBool(), true);
        // Once stored as false, later loads keep it false.
        varie->setValue(QStringLiteral("RecupTessere"), false);
        CaricaImpostazioni(m_db->db());
        QVERIFY(!sessione().RecuperoTessere);
    }

    // Unreadable values count as missing; a bare number (an old list position) names no printer.
    void valoriIllegibili() {
        const auto stampa = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        // A margin that is not a number falls back to 10.
        stampa->setValue(QStringLiteral("MrgSxDonaz"), QStringLiteral("abc"));
        // The bare 2 names no printer. The choice comes back as the default one even though
        // DefStampDonaz says false.
        stampa->setValue(QStringLiteral("StampDonaz"), 2);
        stampa->setValue(QStringLiteral("DefStampDonaz"), false);
        // A value that is not a boolean reads as false.
        stampa->setValue(QStringLiteral("StampPerEtic"), QStringLiteral("forse"));
        // sync flushes the values to the store before leggi reads them.
        stampa->sync();
        const ValoriPostazione valori = ValoriPostazione::leggi();
        QCOMPARE(valori.margineSxDonazioni, 10);
        QCOMPARE(valori.stampanteDonazioni, (StampanteScelta{QString(), true}));
        QVERIFY(!valori.stampantePerEtichette);
    }

    // Printers are stored by name, and with SMS off the SMS user is not written at all.
    void stampantiPerNome() {
        ValoriPostazione valori;
        valori.stampanteEsami = {QStringLiteral("Ufficio-Laser"), false};
        valori.stampanteEtichette = {QStringLiteral("Zebra"), true};
        valori.invioSMS = false;
        valori.utenteSMS = QStringLiteral("non scritto");
        QVERIFY(valori.scriviOpzioni());
        const auto stampa = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        QCOMPARE(stampa->value(QStringLiteral("StampEsami")).toString(), QStringLiteral("Ufficio-Laser"));
        const ValoriPostazione letti = ValoriPostazione::leggi();
        QCOMPARE(letti.stampanteEsami, valori.stampanteEsami);
        // Zebra is not read back because that choice is flagged as the default printer.
        QCOMPARE(letti.stampanteEtichette, (StampanteScelta{QString(), true}));
        QVERIFY(!ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
                     ->contains(QStringLiteral("UserSMS")));
    }

    void logo_data() {
        QTest::addColumn<bool>("esiste");
        QTest::newRow("file presente") << true;
        QTest::newRow("file sparito") << false;
    }
    void logo() {
        QFETCH(bool, esiste);
        // The folder and its file vanish at the end of each data row. The "file sparito" row never
        // creates the file.
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("logo.png"));
        if (esiste) {
            QFile logo(file);
            // Opening for writing creates an empty file, enough for it to exist.
            QVERIFY(logo.open(QIODevice::WriteOnly));
        }
        // An earlier logo path must be replaced: by the stored path when the file exists, and by
        // an empty path when it does not.
        sessione().PercorsiStampa = {{}, {}, {}, QStringLiteral("vecchio.png")};
        ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa)->setValue(QStringLiteral("Logo"), file);
        CaricaImpostazioni(m_db->db());
        QCOMPARE(sessione().PercorsiStampa.value(Sessione::kIndiceLogo), esiste ? file : QString());
    }

    void controlliAzienda_data() {
        QTest::addColumn<QString>("presidente");
        QTest::addColumn<QString>("cellulare");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("colonna");
        // A president made only of spaces counts as missing.
        QTest::newRow("presidente mancante")
            << "  "
            << "333"
            << "" << SalvataggioAzienda::kPresidenteMancante << "SPRESIDENTE";
        QTest::newRow("cellulare mancante") << "Rossi"
                                            << ""
                                            << "" << SalvataggioAzienda::kCellulareMancante << "SCELLULARE";
        // 101 characters, one over the limit of 100; the message quotes the count.
        QTest::newRow("e-mail troppo lunga")
            << "Rossi"
            << "333" << QString(101, QLatin1Char('e'))
            << "Impossibile proseguire. Il campo \"E-Mail\" accetta al massimo 100 caratteri (ne sono stati "
               "inseriti 101)."
            << "SEMAIL";
        // A valid row yields no refusal, compared as empty text and empty column.
        QTest::newRow("giusto") << "D'Amico"
                                << "333"
                                << "a@b.it"
                                << ""
                                << "";
    }
    void controlliAzienda() {
        QFETCH(QString, presidente);
        QFETCH(QString, cellulare);
        QFETCH(QString, email);
        QFETCH(QString, messaggio);
        QFETCH(QString, colonna);
        QSqlRecord riga = rigaAzienda(presidente, cellulare);
        riga.setValue(QStringLiteral("SEMAIL"), email);
        // controlla returns nothing for a valid row; otherwise it gives the message and the column
        // it concerns.
        const auto rifiuto = SalvataggioAzienda(m_db->db()).controlla(riga);
        QCOMPARE(rifiuto ? rifiuto->testo : QString(), messaggio);
        QCOMPARE(rifiuto ? rifiuto->colonna : QString(), colonna);
    }

    // "Tutti" once; the president row only when president or mobile change,
    // replacing the earlier one (sent or not), apostrophes intact; nothing
    // before a section is chosen.
    void dopoSalvataggio() {
        SalvataggioAzienda salvataggio(m_db->db());
        // ricorda takes the row as it was before editing; here president and mobile are empty.
        salvataggio.ricorda(rigaAzienda(QString(), QString()));
        QString errore;
        // With section 0 the save succeeds, but neither table gets a row.
        QVERIFY(salvataggio.dopoSalvataggio(rigaAzienda(QStringLiteral("Rossi"), QStringLiteral("333"), 0),
                                            &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_SEZ_GRUPPI")), QStringList{"0"});
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), QStringList{"0"});

        const QString presidente = QStringLiteral("Gianni D'Amico");
        // The first save with a section adds group "Tutti" (0) and a 'P' journal row with
        // operation 'E' and today's date.
        QVERIFY2(salvataggio.dopoSalvataggio(rigaAzienda(presidente, QStringLiteral("333")), &errore),
                 qPrintable(errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI")),
                 QStringList{"4|0|Tutti"});
        const QString riga =
            QStringLiteral("SELECT IDSEZIONE, IDGRUPPO, STIPO, IDDON, SPRESIDENTE, SCELLULARE, "
                           "SOPERAZ, SDATA = CURRENT_DATE FROM TB_ESPORTAZIONI");
        QCOMPARE(colonna(riga), QStringList{"4|0|P|0|Gianni D'Amico|333|E|true"});

        // Saved again without changes: neither a second "Tutti" nor a second row.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = 'Inviato.avs'")));
        QSqlRecord soloEmail = rigaAzienda(presidente, QStringLiteral("333"));
        soloEmail.setValue(QStringLiteral("SEMAIL"), QStringLiteral("nuova@b.it"));
        // Only the e-mail changed, yet president and mobile differ from the row given to ricorda.
        // So after a successful save the comparison uses the values just saved.
        QVERIFY(salvataggio.dopoSalvataggio(soloEmail, &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_SEZ_GRUPPI")), QStringList{"1"});
        // The sent row was not rewritten.
        QCOMPARE(colonna(QStringLiteral("SELECT SINVIATO FROM TB_ESPORTAZIONI")), QStringList{"Inviato.avs"});

        // A new mobile number replaces the row that was already sent.
        QVERIFY(salvataggio.dopoSalvataggio(rigaAzienda(presidente, QStringLiteral("347 1")), &errore));
        // The replacement row is not sent, so SINVIATO is back to thirty zeros.
        QCOMPARE(colonna(QStringLiteral("SELECT SPRESIDENTE, SCELLULARE, SINVIATO FROM TB_ESPORTAZIONI")),
                 QStringList{"Gianni D'Amico|347 1|" + QString(30, QLatin1Char('0'))});
    }

    // Each row checks a name for section 4, and idGruppo is the group being renamed (none for a
    // new one).
    void nomiDeiGruppi_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("idGruppo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("vuoto") << "  " << QVariant() << RegoleGruppiSezione::kNomeMancante;
        QTest::newRow("doppio") << "Frazione d'Alto" << QVariant() << RegoleGruppiSezione::kNomeDuplicato;
        // Outer spaces are ignored when looking for a duplicate.
        QTest::newRow("doppio, spazi")
            << " Frazione d'Alto " << QVariant() << RegoleGruppiSezione::kNomeDuplicato;
        // Passing the group's own id 5 lets it keep its name.
        QTest::newRow("se stesso") << "Frazione d'Alto" << QVariant(5) << "";
        // "Centro" exists only in section 9, so section 4 may use it.
        QTest::newRow("altra sezione") << "Centro" << QVariant() << "";
        QTest::newRow("nuovo") << "Borgo" << QVariant() << "";
    }
    void nomiDeiGruppi() {
        QFETCH(QString, nome);
        QFETCH(QVariant, idGruppo);
        QFETCH(QString, messaggio);
        // init empties TB_SEZ_GRUPPI before each data row, so these inserts never clash.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI VALUES (4, 5, 'Frazione d''Alto')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI VALUES (9, 6, 'Centro')")));
        // ControllaNome gives a message only on refusal; value_or turns "no refusal" into empty
        // text.
        QCOMPARE(RegoleGruppiSezione::ControllaNome(m_db->db(), 4, idGruppo, nome).value_or(QString()),
                 messaggio);
    }

    // The only group takes every donor; deleting it frees them; deleting one of
    // two is refused while donors are in it.
    void gruppiEDonatori() {
        // Two donors with no group, to be assigned below.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (1, 'A')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (2, 'B')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI VALUES (4, 7, 'Borgo')")));
        QString errore;
        // With group 7 alone in section 4, every donor is put in it.
        QVERIFY(RegoleGruppiSezione::AssegnaUnicoGruppo(m_db->db(), 4, &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDGRUPPOSEZIONE FROM TB_DONATORI")), (QStringList{"7", "7"}));
        // The only group gets its own answer rather than a plain refusal.
        QCOMPARE(RegoleGruppiSezione::PuoCancellare(m_db->db(), 4, 7),
                 RegoleGruppiSezione::Cancellazione::UnicoGruppo);

        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI VALUES (4, 8, 'Centro')")));
        // With two groups nothing is assigned. The false result comes with no error text, so it is
        // not a database failure.
        QVERIFY(!RegoleGruppiSezione::AssegnaUnicoGruppo(m_db->db(), 4, &errore));
        QVERIFY(errore.isEmpty());
        // Group 7 still holds both donors, so it cannot be deleted. Group 8 is empty and may go.
        QCOMPARE(RegoleGruppiSezione::PuoCancellare(m_db->db(), 4, 7),
                 RegoleGruppiSezione::Cancellazione::Rifiutata);
        QCOMPARE(RegoleGruppiSezione::PuoCancellare(m_db->db(), 4, 8),
                 RegoleGruppiSezione::Cancellazione::Consentita);
        // LiberaDonatori takes no section and clears the group of both donors.
        QVERIFY(RegoleGruppiSezione::LiberaDonatori(m_db->db(), &errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDGRUPPOSEZIONE FROM TB_DONATORI")),
                 (QStringList{"NULL", "NULL"}));
    }

    // A column already there is said so; one that is missing is added.
    void procedureDiManutenzione() {
        QStringList righe;
        // The procedures report through the callback; lines are collected to check their text and
        // order.
        ProcedureManutenzione procedure(m_db->db(), [&righe](const QString& riga) { righe << riga; });
        // With the column already there: three lines, namely title, notice and kFine.
        QVERIFY(procedure.AggiungiCheckVerifica());
        QCOMPARE(righe, (QStringList{"Aggiunta Check Verifica a Donatori",
                                     "Il campo BVERIFICATO esiste già in TB_DONATORI.",
                                     ProcedureManutenzione::kFine}));
        righe.clear();
        // A database from before that column: its history triggers know nothing of it.
        QVERIFY(m_db->esegui(QStringLiteral("DROP TRIGGER TB_DONATORI_STORICO")));
        QVERIFY(m_db->esegui(QStringLiteral("ALTER TABLE TB_DONATORI DROP SDOCRILASCDA1")));
        QString errore;
        // The triggers are recreated on the narrower table, so they lack SDOCRILASCDA1 until the
        // procedure runs.
        QVERIFY2(StoricoModifiche::CreaTrigger(m_db->db(), &errore), qPrintable(errore));
        QVERIFY(procedure.AggiungiCampiDocumenti());
        // After the column is added, the history triggers are reported up to date again.
        QVERIFY(StoricoModifiche::TriggerAggiornati(m_db->db()));
        // Four lines: the second lists the six columns already present, and the third ends the
        // step.
        QCOMPARE(righe.size(), 4);
        QVERIFY(
            righe.at(1).startsWith(QStringLiteral("I campi ITIPODOC, SNUMDOC0, SNUMDOC1, DDOCDEL0, DDOCDEL1, "
                                                  "SDOCRILASCDA0 esistono già")));
        QCOMPARE(righe.at(2), QStringLiteral("Aggiunta Campi Documenti a Donatori Terminata"));
        // The dropped column is back in the system catalogue.
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                        "'TB_DONATORI' AND RDB$FIELD_NAME = 'SDOCRILASCDA1'")),
                 QStringList{"1"});
    }

    // The SMS password in the settings file: file and folder private from the
    // start, even under a permissive umask and over a file others could read.
    void segretoNelleImpostazioniPrivato() {
        const QString file = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)->fileName();
        const QString cartella = QFileInfo(file).absolutePath();
        QVERIFY(QDir().mkpath(cartella));
        // In Qt's permission flags, 0x7755 and 0x6644 give group and others read access, plus
        // search on the folder. That is the loose starting state the write must tighten.
        QFile::setPermissions(cartella, QFileDevice::Permissions(0x7755));
        if (QFile::exists(file))
            QFile::setPermissions(file, QFileDevice::Permissions(0x6644));
        // With umask 0 the process masks nothing, so only the code under test can close those
        // bits. The old mask is restored before any check can leave the function.
        const mode_t prima = ::umask(0);
        QString errore;
        const bool scritto =
            DepositoImpostazioni().scrivi(QStringLiteral("PasswordProva"), QStringLiteral("x"), &errore);
        ::umask(prima);
        QVERIFY2(scritto, qPrintable(errore));
        // Nothing for the group or the others.
        QCOMPARE(int(QFile::permissions(file) & 0x00FF), 0);
        QCOMPARE(int(QFile::permissions(cartella) & 0x00FF), 0);
        QVERIFY(QFile::permissions(file).testFlags(QFile::ReadOwner | QFile::WriteOwner));
        // Removes the test key. This is skipped when an earlier check fails.
        DepositoImpostazioni().cancella(QStringLiteral("PasswordProva"));
    }

    void svuotamento() {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNUMDOC1) VALUES (1, 'A', 'X')")));
        QStringList righe;
        ProcedureManutenzione procedure(m_db->db(), [&righe](const QString& riga) { righe << riga; });
        // Clears the second document number of every donor.
        QVERIFY(procedure.SvuotaSecondoDocumento());
        QCOMPARE(colonna(QStringLiteral("SELECT SNUMDOC1 FROM TB_DONATORI")), QStringList{"NULL"});
        // Rows of every per-donor table, and a general interval that stays.
        for (const char* sql :
             {"INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (1, 'P', 'S')",
              "INSERT INTO TB_CONSEGNATI (ITESSERA, ICONSEGNA, BCONSEGNATO) VALUES (1, 1, 'S')",
              "INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA) VALUES (1, 1, 'S')",
              "INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, NDIFFDONNE, "
              "ITESSERA) VALUES ('D', 'P', 40, 0, 1)"})
            QVERIFY(m_db->esegui(QString::fromUtf8(sql)));
        // General intervals (ITESSERA 0) are counted beforehand; emptying must leave that count
        // unchanged.
        const QString generali =
            colonna(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 0")).value(0);
        righe.clear();
        QVERIFY(procedure.SvuotaDatabase());
        // Fourteen progress lines, the first naming the donor table.
        QCOMPARE(righe.size(), 14);
        QCOMPARE(righe.first(), QStringLiteral("Pulizia Tabella Donatori"));
        // RDB$DATABASE has one row, so the sum comes back as a single value. Zero means no
        // per-donor row is left in any of the four tables.
        QCOMPARE(colonna(QStringLiteral(
                     "SELECT (SELECT COUNT(*) FROM TB_ABILITAZIONI) + (SELECT COUNT(*) FROM "
                     "TB_CONSEGNATI) + (SELECT COUNT(*) FROM TB_BENEMERENZE) + (SELECT COUNT(*) "
                     "FROM TB_INTERVALLI WHERE ITESSERA <> 0) FROM RDB$DATABASE")),
                 QStringList{"0"});
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 0")),
                 QStringList{generali});
        // Entries 8 to 10 are the two sympathizer tables and an empty separator line.
        QCOMPARE(righe.mid(8, 3),
                 (QStringList{"Pulizia Tabella Simpatizzanti", "Pulizia Tabella Simpatizzanti Tessere", ""}));
        QCOMPARE(righe.last(), ProcedureManutenzione::kFine);
        QCOMPARE(colonna(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), QStringList{"0"});
    }

    void menuSoloRigheEsistenti() {
        // Without menu 11's row, the check below shows that Scrivi only updates rows that exist.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SYSMENU WHERE IDMENU = 11")));
        // One map holds menus from TB_SYSMENU and items such as 804 from TB_SYSVOCIMENU, keyed by
        // id. In the test database, 4 and 5 start visible and 804 hidden.
        QMap<int, bool> accese = ConfigurazioneMenu::Leggi(m_db->db());
        QVERIFY(accese.value(4) && accese.value(5) && !accese.value(804));
        accese[5] = false;
        accese[11] = true;
        accese[804] = true;
        QString errore;
        // Menu 11 is set on but gets no row; 5 is turned off and item 804 on.
        QVERIFY2(ConfigurazioneMenu::Scrivi(m_db->db(), accese, &errore), qPrintable(errore));
        QCOMPARE(colonna(QStringLiteral("SELECT IDMENU, BVISIBILE FROM TB_SYSMENU WHERE IDMENU IN (4, 5, 11) "
                                        "ORDER BY IDMENU")),
                 (QStringList{"4|S", "5|N"}));
        QCOMPARE(colonna(QStringLiteral("SELECT BVISIBILE FROM TB_SYSVOCIMENU WHERE IDVOCE = 804")),
                 QStringList{"S"});
    }

    // The rows run in order against a sections archive that init never empties. "nuova" must come
    // first, and each later row is refused with that section already stored.
    void sezioni_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("citta");
        QTest::addColumn<QString>("errore");
        QTest::newRow("nuova") << "  Sant'Elia "
                               << "Frosinone"
                               << "";
        // The duplicate is found regardless of letter case, and the message quotes the name as
        // typed.
        QTest::newRow("doppia") << "SANT'ELIA"
                                << "X"
                                << "Impossibile proseguire. La sezione \"SANT'ELIA\" esiste già!";
        QTest::newRow("senza città") << "Cassino"
                                     << " "
                                     << "Impossibile proseguire. Indicare il nome e la città della sezione!";
        // 101 characters, one over the limit of 100.
        QTest::newRow("troppo lunga")
            << QString(101, QLatin1Char('n')) << "X"
            << "Impossibile proseguire. Il campo \"Sezione\" accetta al massimo 100 "
               "caratteri (ne sono stati inseriti 101).";
    }
    void sezioni() {
        QFETCH(QString, nome);
        QFETCH(QString, citta);
        QFETCH(QString, errore);
        QString motivo;
        // On refusal there is no id and the reason is in motivo. On success there is an id and
        // motivo is empty.
        const std::optional<int> id = ArchivioSezioni::Aggiungi(m_db->db(), nome, citta, &motivo);
        QCOMPARE(motivo, errore);
        QCOMPARE(id.has_value(), errore.isEmpty());
        const QList<ArchivioSezioni::Sezione> elenco = ArchivioSezioni::Elenco(m_db->db());
        // After every row the archive holds only the first section, stored trimmed.
        QCOMPARE(elenco.size(), 1);
        QCOMPARE(elenco.first().nome, QStringLiteral("Sant'Elia"));
    }
};

QTEST_GUILESS_MAIN(TstImpostazioni)
#include "tst_impostazioni.moc"
