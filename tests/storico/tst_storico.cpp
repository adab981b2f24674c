// The history of changes on a real database: every followed table signs
// each insert, change and delete with the connection's operator in the same
// transaction; the donor screen and luma sign theirs; the viewer and
// "luma storico" read it back; nobody edits it.
#include "ContestoOperatore.h"
#include "CreazioneDatabase.h"
#include "DatabaseDiProva.h"
#include "EsecutoreAggiornamento.h"
#include "EseguiDialogo.h"
#include "Fotografia.h"
#include "NavigatoreDB.h"
#include "ProcessoLuma.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "StatoSchema.h"
#include "StoricoModifiche.h"
#include "TfrDonatori.h"
#include "TfrStorico.h"
#include "Transazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTableWidget>
#include <QtTest>

class TstStorico : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    qint64 m_inizio = 0; ///< history rows up to here belong to earlier tests

    // Sets the operator and applies it to the test connection. With an empty name, as init passes,
    // the rows that follow carry a NULL operator.
    void firma(const QString& operatore) {
        ContestoOperatore::Imposta(operatore);
        QVERIFY(ContestoOperatore::Applica(m_db->db()));
    }
    // Reads only the current test's history rows, each joined by righe into one '|'-separated
    // string with NULL written as text. The default condition "1 = 1" keeps the WHERE clause valid
    // when no filter is given.
    QStringList storico(const QString& colonne, const QString& condizione = QStringLiteral("1 = 1")) {
        // A count or a DISTINCT list has no order of its own.
        const bool ordinato =
            !colonne.startsWith(QLatin1String("COUNT")) && !colonne.startsWith(QLatin1String("DISTINCT"));
        // One arg call fills %3 and %4 with the condition and the optional ORDER BY. Ordering by
        // ID_STORICO gives lists a fixed order to compare against.
        return m_db->righe(
            QStringLiteral("SELECT %1 FROM TB_STORICO WHERE ID_STORICO > %2 AND %3%4")
                .arg(colonne)
                .arg(m_inizio)
                .arg(condizione, ordinato ? QStringLiteral(" ORDER BY ID_STORICO") : QString()));
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
        // The session is set to section 7, the same section as the TB_AZIENDA row above.
        sessione().LivelloOperatore = 0;
        sessione().IdSezione = 7;
        sessione().RecuperoTessere = false;
    }
    void init() {
        // Every test starts unsigned, with m_inizio at the highest history ID so far; COALESCE
        // gives 0 while the table is still empty.
        firma(QString());
        m_inizio =
            m_db->valore(QStringLiteral("SELECT COALESCE(MAX(ID_STORICO), 0) FROM TB_STORICO")).toLongLong();
    }
    void cleanupTestCase() {
        // The operator is set through a static call, so it is cleared here as well before the
        // database is released.
        ContestoOperatore::Imposta(QString());
        m_db.reset();
    }

    void ogniTabellaOgniOperazione_data() {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("inserisci");
        QTest::addColumn<QString>("modifica");
        QTest::addColumn<QString>("elimina");
        // tessera is the card the rows must carry, or the text NULL for tables without a donor.
        // chiave is the key as the history writes it, with each key column in turn separated by ",
        // ".
        QTest::addColumn<QString>("tessera");
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("cambiato"); ///< "campo|vecchio|nuovo" of the change
        QTest::newRow("donatore") << "TB_DONATORI"
                                  << "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (41, 'Rossi')"
                                  << "UPDATE TB_DONATORI SET SCOGNOME = 'Russo' WHERE ITESSERA = 41"
                                  << "DELETE FROM TB_DONATORI WHERE ITESSERA = 41"
                                  << "41"
                                  << "ITESSERA=41"
                                  << "SCOGNOME|Rossi|Russo";
        QTest::newRow("donazione")
            << "TB_DONAZIONI"
            << "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO, INUMDONAZIONE) VALUES (41, '2024-01-10', "
               "'D', 9001)"
            << "UPDATE TB_DONAZIONI SET SDATA = '2024-02-10' WHERE INUMDONAZIONE = 9001"
            << "DELETE FROM TB_DONAZIONI WHERE INUMDONAZIONE = 9001"
            << "41"
            << "INUMDONAZIONE=9001"
            << "SDATA|2024-01-10|2024-02-10";
        QTest::newRow("benemerenza") << "TB_BENEMERENZE"
                                     << "INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, SBENEMERENZA, "
                                        "BCONSEGNATA) VALUES (41, 1, 'Bronzo', 'N')"
                                     << "UPDATE TB_BENEMERENZE SET BCONSEGNATA = 'S' WHERE ITESSERA = 41"
                                     << "DELETE FROM TB_BENEMERENZE WHERE ITESSERA = 41"
                                     << "41"
                                     << "ITESSERA=41, IDTRAGUARDO=1"
                                     << "BCONSEGNATA|N|S";
        // TB_CONSEGNATI and TB_ABILITAZIONI get positional VALUES, so these two rows depend on the
        // tables' column order.
        QTest::newRow("consegna") << "TB_CONSEGNATI"
                                  << "INSERT INTO TB_CONSEGNATI VALUES (41, 3, 'N', NULL, 'anna')"
                                  << "UPDATE TB_CONSEGNATI SET BCONSEGNATO = 'S' WHERE ITESSERA = 41"
                                  << "DELETE FROM TB_CONSEGNATI WHERE ITESSERA = 41"
                                  << "41"
                                  << "ITESSERA=41, ICONSEGNA=3"
                                  << "BCONSEGNATO|N|S";
        QTest::newRow("abilitazione") << "TB_ABILITAZIONI"
                                      << "INSERT INTO TB_ABILITAZIONI VALUES (41, 'P', 'S')"
                                      << "UPDATE TB_ABILITAZIONI SET BABILITATO = 'N' WHERE ITESSERA = 41"
                                      << "DELETE FROM TB_ABILITAZIONI WHERE ITESSERA = 41"
                                      << "41"
                                      << "ITESSERA=41, IDTIPODONAZ=P"
                                      << "BABILITATO|S|N";
        QTest::newRow("intervallo personalizzato")
            << "TB_INTERVALLI"
            << "INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, ITESSERA) VALUES ('D', "
               "'D', 90, 41)"
            << "UPDATE TB_INTERVALLI SET IGIORNI = 120 WHERE ITESSERA = 41"
            << "DELETE FROM TB_INTERVALLI WHERE ITESSERA = 41"
            << "41"
            << "ITESSERA=41, IDTIPODONAZOLD=D, IDTIPODONAZNEW=D"
            << "IGIORNI|90|120";
        // Neither TB_SIMPATIZZANTI nor TB_PASSWORD has a donor column, so their rows carry
        // ITESSERA NULL.
        QTest::newRow("simpatizzante")
            << "TB_SIMPATIZZANTI"
            << "INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME) VALUES (77, 'Verdi')"
            << "UPDATE TB_SIMPATIZZANTI SET SCOGNOME = 'Bianchi' WHERE ICODICE = 77"
            << "DELETE FROM TB_SIMPATIZZANTI WHERE ICODICE = 77"
            << "NULL"
            << "ICODICE=77"
            << "SCOGNOME|Verdi|Bianchi";
        QTest::newRow("operatore")
            << "TB_PASSWORD"
            << "INSERT INTO TB_PASSWORD (SCODOPERATORE, ILIVELLOUTE) VALUES ('luca', 3)"
            << "UPDATE TB_PASSWORD SET ILIVELLOUTE = 5 WHERE SCODOPERATORE = 'luca'"
            << "DELETE FROM TB_PASSWORD WHERE SCODOPERATORE = 'luca'"
            << "NULL"
            << "SCODOPERATORE=luca"
            << "ILIVELLOUTE|3|5";
    }
    void ogniTabellaOgniOperazione() {
        QFETCH(QString, tabella);
        QFETCH(QString, inserisci);
        QFETCH(QString, modifica);
        QFETCH(QString, elimina);
        QFETCH(QString, tessera);
        QFETCH(QString, chiave);
        QFETCH(QString, cambiato);
        // All three statements are signed as anna, so the final check expects one operator on
        // every row.
        firma(QStringLiteral("anna"));
        // "SCOGNOME|Rossi|Russo" splits into field, old value and new value. dove selects that
        // field's rows in that table.
        const QStringList parti = cambiato.split(QLatin1Char('|'));
        const QString campo = parti.at(0);
        const QString dove = QStringLiteral("STABELLA = '%1' AND SCAMPO = '%2'").arg(tabella, campo);

        // The insert records the field's first value as new, with NULL as old, for example
        // I|NULL|Rossi.
        QVERIFY(m_db->esegui(inserisci));
        QCOMPARE(storico(QStringLiteral("SOPERAZIONE, SVECCHIO, SNUOVO"), dove),
                 QStringList{QStringLiteral("I|NULL|%1").arg(parti.at(1))});
        // Only the changed field gets a U row. The row's other, unchanged fields write nothing, so
        // exactly one U row is expected.
        QVERIFY(m_db->esegui(modifica));
        QCOMPARE(storico(QStringLiteral("SCAMPO, SVECCHIO, SNUOVO"), QStringLiteral("SOPERAZIONE = 'U'")),
                 QStringList{cambiato});
        // The delete records the last value as old, for example D|Russo|NULL for the donor.
        QVERIFY(m_db->esegui(elimina));
        QCOMPARE(storico(QStringLiteral("SOPERAZIONE, SVECCHIO, SNUOVO"),
                         dove + QStringLiteral(" AND SOPERAZIONE = 'D'")),
                 QStringList{QStringLiteral("D|%1|NULL").arg(parti.at(2))});

        // Every row names the table, the key, the donor, the operator and the workstation.
        const QStringList firme = storico(
            QStringLiteral("DISTINCT STABELLA, SCHIAVE, ITESSERA, SOPERATORE, SPOSTAZIONE, SUTENTEDB"));
        // The host name from QSysInfo and the database user SYSDBA are expected as well. One
        // differing field in any insert, update or delete row would add a second DISTINCT line.
        const QString attesa = QStringList{tabella,
                                           chiave,
                                           tessera,
                                           QStringLiteral("anna"),
                                           QSysInfo::machineHostName(),
                                           QStringLiteral("SYSDBA")}
                                   .join(QLatin1Char('|'));
        QCOMPARE(firme, QStringList{attesa});
    }

    // A connection that never said who works on it is recorded as nobody's.
    void sqlSenzaOperatore() {
        // init left no operator set, so the insert's rows carry a NULL operator. Donor 42 is
        // removed again at the end.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (42, 'Neri')")));
        QCOMPARE(storico(QStringLiteral("SOPERATORE, SCAMPO, SNUOVO"), QStringLiteral("SCAMPO = 'SCOGNOME'")),
                 QStringList{QStringLiteral("NULL|SCOGNOME|Neri")});
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI WHERE ITESSERA = 42")));
    }

    // The rows go with the change: seen inside its transaction, gone with its rollback.
    void stessaTransazione() {
        {
            // The Transazione is never committed: its end of scope rolls back, as the count of
            // donor 43 afterwards shows.
            Transazione transazione(m_db->db());
            QVERIFY(m_db->esegui(
                QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (43, 'Gialli')")));
            // At least two rows, one per inserted field (ITESSERA and SCOGNOME), are already
            // visible inside the open transaction.
            QVERIFY(storico(QStringLiteral("COUNT(*)")).value(0).toInt() >= 2);
            // Every row written so far carries the number of the transaction still open, as
            // Firebird reports it through RDB$DATABASE.
            QCOMPARE(
                storico(QStringLiteral("DISTINCT ITRANSAZIONE")),
                QStringList{
                    m_db->valore(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toString()});
        }
        // After the rollback, neither the donor nor any history row since m_inizio remains.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ITESSERA = 43")).toInt(),
                 0);
        QCOMPARE(storico(QStringLiteral("COUNT(*)")), QStringList{QStringLiteral("0")});
    }

    // Counters the engine derives are not the operator's changes; passwords
    // are said to change, never shown.
    void contatoriEPasswordFuori() {
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (44, 'Blu')")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (44, '2024-03-01', 'D')")));
        // The donation raises IDONAZIONI_TOT to 1 without the test writing that field. Even so,
        // none of the four counter fields has a history row.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT IDONAZIONI_TOT FROM TB_DONATORI WHERE ITESSERA = 44"))
                     .toInt(),
                 1);
        QCOMPARE(storico(QStringLiteral("COUNT(*)"), QStringLiteral("SCAMPO IN ('IDONAZIONI_NEW', "
                                                                    "'IDONAZIONI_TOT', 'BINCREMENTA', "
                                                                    "'IICREMENTALE')")),
                 QStringList{QStringLiteral("0")});
        // The password is written on insert and again on update. Each value appears only as
        // (riservato), and CONTAINING then searches both old and new values for any trace of the
        // real text.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD) VALUES ('eva', 'segreta1')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("UPDATE TB_PASSWORD SET SPASSWORD = 'segreta2' WHERE SCODOPERATORE = 'eva'")));
        QCOMPARE(
            storico(QStringLiteral("SOPERAZIONE, SVECCHIO, SNUOVO"), QStringLiteral("SCAMPO = 'SPASSWORD'")),
            QStringList({QStringLiteral("I|NULL|(riservato)"), QStringLiteral("U|(riservato)|(riservato)")}));
        QCOMPARE(storico(QStringLiteral("COUNT(*)"),
                         QStringLiteral("(SVECCHIO CONTAINING 'segreta' OR SNUOVO CONTAINING 'segreta')")),
                 QStringList{QStringLiteral("0")});
        // The password, the donation and then the donor are removed, so card 44 is free again.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_PASSWORD WHERE SCODOPERATORE = 'eva'")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONAZIONI WHERE ITESSERA = 44")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI WHERE ITESSERA = 44")));
    }

    void nessunoModificaLoStorico_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("modifica") << "UPDATE TB_STORICO SET SNUOVO = 'falso'";
        // ITESSERA IS NULL targets rows from tables without a donor, such as the TB_SIMPATIZZANTI
        // row the test creates.
        QTest::newRow("modifica di una riga senza tessera")
            << "UPDATE TB_STORICO SET SNUOVO = 'falso' WHERE ITESSERA IS NULL";
        QTest::newRow("cancellazione") << "DELETE FROM TB_STORICO";
    }
    void nessunoModificaLoStorico() {
        QFETCH(QString, sql);
        // A donor row and a simpatizzante row make sure the history holds rows both with and
        // without a card before each attempt.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (45, 'Rosa')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME) VALUES (78, 'Viola')")));
        // The whole table is compared before and after, not just this test's rows.
        const QStringList prima = m_db->righe(QStringLiteral("SELECT ID_STORICO, SNUOVO FROM TB_STORICO"));
        QSqlQuery q(m_db->db());
        // The statement must fail, with an error text containing "non si modifica", and leave
        // every row as it was.
        QVERIFY(!q.exec(sql));
        QVERIFY2(q.lastError().text().contains(QStringLiteral("non si modifica")),
                 qPrintable(q.lastError().text()));
        QCOMPARE(m_db->righe(QStringLiteral("SELECT ID_STORICO, SNUOVO FROM TB_STORICO")), prima);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI WHERE ITESSERA = 45")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI WHERE ICODICE = 78")));
    }

    // The operator who logged in signs the screen's save; "Storico" shows
    // it, newest first, and its filters narrow it.
    void schermataFirmaEMostra() {
        // Donor 46 is inserted while no operator is set, so its insert rows are the unsigned ones
        // at the bottom of the viewer.
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SSESSO, DNATO_IL, IDSTATO, BVERIFICATO, "
            "IDGRUPPOSEZIONE) VALUES (46, 46, 'Conti', 'M', '1970-01-01', 'A', 'S', 0)")));
        // The session's current operator and the connection's context are both set to mario.
        sessione().OperatoreCorrente = QStringLiteral("mario");
        firma(QStringLiteral("mario"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QTest::qWait(10);
        // Two separate saves, each changing one field. The history must then hold exactly one U
        // row per save, with the old profession NULL.
        QVERIFY(s.tbSysForm->Edit());
        auto* cognome = qobject_cast<QLineEdit*>(s.campi.value(QStringLiteral("SCOGNOME")));
        // selectAll followed by keyClicks replaces Conti with Contini as typed input.
        cognome->selectAll();
        QTest::keyClicks(cognome, QStringLiteral("Contini"));
        QTest::qWait(5);
        QVERIFY(s.Salva());
        QTest::qWait(5);
        QVERIFY(s.tbSysForm->Edit());
        // The profession is set through the form's own setter instead of being typed.
        s.tbSysForm->impostaValore(QStringLiteral("SPROFESSIONE"), QStringLiteral("Fabbro"));
        QVERIFY(s.Salva());
        QCOMPARE(storico(QStringLiteral("SOPERATORE, SCAMPO, SVECCHIO, SNUOVO"),
                         QStringLiteral("SOPERAZIONE = 'U'")),
                 QStringList({QStringLiteral("mario|SCOGNOME|Conti|Contini"),
                              QStringLiteral("mario|SPROFESSIONE|NULL|Fabbro")}));

        // These are filled inside the dialog hook and checked once the button's click returns.
        QList<QStringList> viste;
        QStringList operatori;
        bool modificabile = true;
        // Replaces the running of dialogs. The hook receives the TfrStorico opened by btStorico,
        // reads it under four filter settings, and closes it as Rejected.
        ImpostaEsecutoreDialoghi([&](QDialog& dialogo) -> int {
            auto* storico = qobject_cast<TfrStorico*>(&dialogo);
            // Reads grid columns 1, 3, 5, 6 and 7, which the expectations below show to be
            // operator, operation, field, old value and new value.
            const auto leggi = [storico] {
                QStringList righe;
                for (int r = 0; r < storico->Griglia->rowCount(); ++r)
                    righe << storico->Griglia->item(r, 1)->text() + QLatin1Char('|') +
                                 storico->Griglia->item(r, 3)->text() + QLatin1Char('|') +
                                 storico->Griglia->item(r, 5)->text() + QLatin1Char('|') +
                                 storico->Griglia->item(r, 6)->text() + QLatin1Char('|') +
                                 storico->Griglia->item(r, 7)->text();
                return righe;
            };
            for (int i = 0; i < storico->cbOperatore->count(); ++i)
                operatori << storico->cbOperatore->itemText(i);
            fotografa(storico, QStringLiteral("storico"));
            viste << leggi();
            // View 1 keeps only mario's rows.
            storico->cbOperatore->setCurrentIndex(storico->cbOperatore->findText(QStringLiteral("mario")));
            QTest::qWait(5);
            viste << leggi();
            // View 2 goes up to yesterday, which must leave nothing, since every row checked here
            // was written today.
            storico->chkAl->setChecked(true);
            storico->edAl->setDate(QDate::currentDate().addDays(-1));
            QTest::qWait(5);
            viste << leggi();
            // View 3: index 0 is (tutti), the end date is switched off and the start is today, so
            // it must equal view 0.
            storico->cbOperatore->setCurrentIndex(0);
            storico->chkAl->setChecked(false);
            storico->chkDal->setChecked(true);
            storico->edDal->setDate(QDate::currentDate());
            QTest::qWait(5);
            viste << leggi();
            // Nothing in the grid can be edited.
            modificabile = storico->Griglia->editTriggers() != QAbstractItemView::NoEditTriggers;
            return int(QDialog::Rejected);
        });
        s.btStorico->click();
        // The hook is cleared so that it does not reach later dialogs.
        ImpostaEsecutoreDialoghi({});
        // Besides (tutti) and (nessun operatore), only mario is offered.
        QCOMPARE(operatori, QStringList({QStringLiteral("(tutti)"), QStringLiteral("(nessun operatore)"),
                                         QStringLiteral("mario")}));
        QCOMPARE(viste.size(), 4);
        QVERIFY(!modificabile);
        // Newest first, so the profession save comes before the surname. In the grid, the NULL old
        // value shows as empty.
        const QStringList firmate{QStringLiteral("mario|Modifica|SPROFESSIONE||Fabbro"),
                                  QStringLiteral("mario|Modifica|SCOGNOME|Conti|Contini")};
        QCOMPARE(viste.at(0).mid(0, 2), firmate);
        QVERIFY(viste.at(0).size() > 2);
        // Beyond mario's two rows, the oldest row shown is one of donor 46's unsigned insert rows.
        QVERIFY(viste.at(0).last().startsWith(QStringLiteral("(nessun operatore)|Inserimento|")));
        QCOMPARE(viste.at(1), firmate);
        QCOMPARE(viste.at(2), QStringList());
        QCOMPARE(viste.at(3), viste.at(0));
        QCOMPARE(risposte.testi(), QStringList());
        // The session is shared by every test, so the current operator is cleared again.
        sessione().OperatoreCorrente.clear();
    }

    // luma signs what it changes "luma"; "luma storico" prints and exports it.
    void lumaFirmaEdEsporta() {
        // The surname holds a comma and double quotes, which the CSV export below has to quote.
        QCOMPARE(EseguiLumaSu(*m_db, {QStringLiteral("donatori"), QStringLiteral("aggiungi"),
                                      QStringLiteral("--cognome"), QStringLiteral("Lanza, detto \"Bepi\""),
                                      QStringLiteral("--sesso"), QStringLiteral("M"),
                                      QStringLiteral("--nato-il"), QStringLiteral("1980-01-02"),
                                      QStringLiteral("--tessera"), QStringLiteral("300")})
                     .codice,
                 0);
        // luma signs its own changes as luma, and they touch card 300 only.
        QCOMPARE(storico(QStringLiteral("DISTINCT SOPERATORE, ITESSERA"),
                         QStringLiteral("STABELLA = 'TB_DONATORI'")),
                 QStringList{QStringLiteral("luma|300")});
        const EsitoLuma stampato = EseguiLumaSu(
            *m_db, {QStringLiteral("storico"), QStringLiteral("--tessera"), QStringLiteral("300")});
        QCOMPARE(stampato.codice, 0);
        // The printed line carries operator@host, the operation, the table's label with its key,
        // and the field, with - for a missing old value.
        QVERIFY2(stampato.out.contains(
                     QStringLiteral("luma@") + QSysInfo::machineHostName() +
                     QStringLiteral("  Inserimento Donatore (ITESSERA=300)  SCOGNOME: - -> Lanza")),
                 qPrintable(stampato.out));

        QTemporaryDir cartella;
        const QString csv = cartella.filePath(QStringLiteral("storico.csv"));
        // --dal today keeps every row of card 300 written in this run.
        const EsitoLuma esportato =
            EseguiLumaSu(*m_db, {QStringLiteral("storico"), QStringLiteral("--tessera"),
                                 QStringLiteral("300"), QStringLiteral("--dal"),
                                 QDate::currentDate().toString(Qt::ISODate), QStringLiteral("--csv"), csv});
        QCOMPARE(esportato.codice, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList righe =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(righe.first(),
                 QStringLiteral(
                     "momento,operatore,postazione,utente_db,tabella,operazione,chiave,campo,vecchio,nuovo"));
        // The CSV must hold exactly the history rows of card 300 plus the header line.
        const int attese =
            storico(QStringLiteral("COUNT(*)"), QStringLiteral("ITESSERA = 300")).first().toInt();
        QVERIFY(attese > 2);
        QCOMPARE(righe.size(), attese + 1);
        // The surname appears once, wrapped in quotes with each inner quote doubled, after an
        // empty old value.
        QVERIFY2(
            righe.filter(QStringLiteral(
                             ",TB_DONATORI,Inserimento,ITESSERA=300,SCOGNOME,,\"Lanza, detto \"\"Bepi\"\"\""))
                    .size() == 1,
            qPrintable(righe.join(QLatin1Char('\n'))));
        QVERIFY(esportato.out.contains(QStringLiteral("Righe dello storico scritte in ")));

        // A date range with no rows is not an error: the exit code is 0 and a message is printed.
        const EsitoLuma vuoto = EseguiLumaSu(*m_db, {QStringLiteral("storico"), QStringLiteral("--tessera"),
                                                     QStringLiteral("300"), QStringLiteral("--al"),
                                                     QStringLiteral("2000-01-01")});
        QCOMPARE(vuoto.codice, 0);
        QVERIFY(vuoto.out.contains(QStringLiteral("Nessuna modifica registrata per la tessera 300.")));
        // An impossible date is a usage error with code 2.
        QCOMPARE(EseguiLumaSu(*m_db,
                              {QStringLiteral("storico"), QStringLiteral("--tessera"), QStringLiteral("300"),
                               QStringLiteral("--dal"), QStringLiteral("2024-13-40")})
                     .codice,
                 2);
    }

    // An upgraded database follows the same tables with the same triggers
    // as a new one, and the upgrade knows them when they are already there.
    void aggiornatoComeNuovo() {
        // A database in the older Versione20 layout is brought up to date through its pending
        // steps, with the log written to a temporary folder.
        DatabaseDiProva vecchio(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(vecchio.valido(), qPrintable(vecchio.errore()));
        const StatoSchema stato = LeggiStatoSchema(vecchio.db());
        EsecutoreAggiornamento esecutore(vecchio.db(), stato.livello, stato.pendenti);
        QTemporaryDir log;
        esecutore.impostaCartellaLog(log.path());
        RisponditoreProva risposte;
        QVERIFY(esecutore.esegui().successo);
        // Both the upgraded and the new database report their triggers as up to date.
        QVERIFY(StoricoModifiche::TriggerAggiornati(vecchio.db()));
        QVERIFY(StoricoModifiche::TriggerAggiornati(m_db->db()));
        const QString sorgenti = QStringLiteral(
            "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
            "RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
            "WHERE RDB$TRIGGER_NAME LIKE '%STORICO%' ORDER BY 1");
        // There is one trigger per followed table plus one more. Their names, tables, types, order
        // and source text must equal a new database's, and the history table's columns must match
        // in name and position.
        QCOMPARE(vecchio.righe(sorgenti).size(), StoricoModifiche::TabelleSeguite().size() + 1);
        QCOMPARE(vecchio.righe(sorgenti), m_db->righe(sorgenti));
        QCOMPARE(
            vecchio.righe(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                         "RDB$RELATION_NAME = 'TB_STORICO' ORDER BY RDB$FIELD_POSITION")),
            m_db->righe(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                       "RDB$RELATION_NAME = 'TB_STORICO' ORDER BY RDB$FIELD_POSITION")));
    }

    // A column made by hand with a quoted name never reaches the triggers'
    // text: the rebuild is refused, naming it, and the triggers stay.
    void colonnaDalNomeStranoRifiutata() {
        // A fresh database is used, so the shared one keeps its triggers untouched.
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // The quoted column name contains a quote and a comma. CreaTrigger must refuse it and name
        // that column in its error.
        QVERIFY(db.esegui(QStringLiteral("ALTER TABLE TB_SIMPATIZZANTI ADD \"X', 'Y\" VARCHAR(10)")));
        QString errore;
        QVERIFY(!StoricoModifiche::CreaTrigger(db.db(), &errore));
        QVERIFY2(errore.contains(QStringLiteral("X', 'Y")), qPrintable(errore));
        // The previous triggers still work: the new simpatizzante gets exactly one SCOGNOME row.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME) VALUES (90, 'Oro')")));
        QVERIFY(
            db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_STORICO WHERE STABELLA = 'TB_SIMPATIZZANTI' "
                                     "AND SCAMPO = 'SCOGNOME'"))
                .toInt() == 1);
    }
};

QTEST_MAIN(TstStorico)
#include "tst_storico.moc"
