// Donation types and intervals: the screens' rules and the propagation of the
// general intervals to the donors who have personalised ones.
#include "Anteprima.h"
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "Intervalli.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrConsegne.h"
#include "TfrElencoValori.h"
#include "TfrGruppi.h"
#include "TfrIntervalli.h"
#include "TfrStGruppi1.h"
#include "TfrTipoDonazioni.h"
#include "TfrTraguardi.h"

#include <QApplication>
#include <QDateEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

namespace {

// Must match, character for character, the question asked when an edited interval is posted.
const QString kDomandaModifica = QStringLiteral(
    "Aggiornare anche i Donatori con 'Intervalli Donazioni' Personallizzati?\n(scegliendo 'Si' i dati "
    "dell'intervallo correttto verranno applicati a tutti i donatori)");

} // namespace

// Each test gets a fresh database from init and drops it in cleanup, so every test starts from the
// same general intervals.
class TstTabelle : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Every row of a pair, as "card:days/extra".
    QStringList righe(const QString& precedente, const QString& successiva) {
        // Bound values keep the codes out of the SQL text. Ordering by card puts the general row,
        // card 0, first. A failed query yields an empty list, just like a pair with no rows.
        QSqlQuery q(m_db->db());
        q.prepare(
            QStringLiteral("SELECT ITESSERA, IGIORNI, NDIFFDONNE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? "
                           "AND IDTIPODONAZNEW = ? ORDER BY ITESSERA"));
        q.addBindValue(precedente);
        q.addBindValue(successiva);
        QStringList elenco;
        if (q.exec()) {
            while (q.next())
                elenco << QStringLiteral("%1:%2/%3")
                              .arg(q.value(0).toInt())
                              .arg(q.value(1).toInt())
                              .arg(q.value(2).toInt());
        }
        return elenco;
    }

private slots:
    // The general rows are those with card 0. Copying all of them to cards 11, 12 and 13 gives
    // three donors whose personalised intervals equal the general ones.
    void init() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Three donors with personalised intervals: copies of the general rows.
        for (int tessera : {11, 12, 13})
            QVERIFY(m_db->esegui(
                QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                               "NDIFFDONNE, ITESSERA) SELECT IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                               "NDIFFDONNE, %1 FROM TB_INTERVALLI WHERE ITESSERA = 0")
                    .arg(tessera)));
    }
    void cleanup() { m_db.reset(); }

    // The four fields are old type, new type, days and extra days. PropagaInserimento writes a row
    // only for the donors with personalised intervals, so the E/D pair has rows for 11, 12 and 13
    // but none for card 0.
    void propagazioneDelleRegole() {
        QString errore;
        QVERIFY2(Intervalli::PropagaInserimento(m_db->db(), {"E", "D", 7, 0}, &errore), qPrintable(errore));
        QCOMPARE(righe("E", "D"), QStringList({"11:7/0", "12:7/0", "13:7/0"}));

        // An edit reaches every donor; a donor who had lost the pair gets it back.
        QVERIFY(m_db->esegui(
            QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA = 12 AND IDTIPODONAZOLD = 'D' "
                           "AND IDTIPODONAZNEW = 'D'")));
        // The general row is changed by hand first. Its extra days stay at 90, so the expected
        // general row is 0:120/90.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_INTERVALLI SET IGIORNI = 120 WHERE ITESSERA = 0 AND "
                                            "IDTIPODONAZOLD = 'D' AND IDTIPODONAZNEW = 'D'")));
        QVERIFY(Intervalli::PropagaModifica(m_db->db(), {"D", "D", 120, 90}, &errore));
        // Card 12 had lost its D/D row, and propagating the edit creates it again with the new
        // values.
        QCOMPARE(righe("D", "D"), QStringList({"0:120/90", "11:120/90", "12:120/90", "13:120/90"}));

        // EliminaCoppia removes the pair for every card, general row included. The P/P pair keeps
        // its four rows: the general one and the three donors'.
        QVERIFY(Intervalli::EliminaCoppia(m_db->db(), "D", "P", &errore));
        QVERIFY(righe("D", "P").isEmpty());
        QCOMPARE(righe("P", "P").size(), 4);
    }

    // A refusal half-way leaves every donor as he was.
    void propagazioneFallitaNonCambiaNulla() {
        // The exception and trigger refuse any insert for card 13, one of the three donors. The
        // rows for the other donors must then be missing too, so propagation is all or nothing.
        QVERIFY(m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(m_db->esegui(QStringLiteral("CREATE TRIGGER T_PROVA FOR TB_INTERVALLI BEFORE INSERT AS BEGIN "
                                            "IF (NEW.ITESSERA = 13) THEN EXCEPTION E_PROVA; END")));
        QString errore;
        QVERIFY(!Intervalli::PropagaInserimento(m_db->db(), {"E", "D", 7, 0}, &errore));
        // The error text carries the exception's message.
        QVERIFY2(errore.contains(QLatin1String("rifiutato")), qPrintable(errore));
        QVERIFY(righe("E", "D").isEmpty());
        // The edit also fails on card 13, and every D/D row, the general one included, keeps
        // 90/90.
        QVERIFY(!Intervalli::PropagaModifica(m_db->db(), {"D", "D", 120, 0}, &errore));
        QCOMPARE(righe("D", "D"), QStringList({"0:90/90", "11:90/90", "12:90/90", "13:90/90"}));
    }

    void schermataIntervalli() {
        // Extra days are cleared on the P rows so that opening the screen has nulls to turn into
        // 0.
        QVERIFY(m_db->esegui(
            QStringLiteral("UPDATE TB_INTERVALLI SET NDIFFDONNE = NULL WHERE IDTIPODONAZOLD = 'P'")));
        RisponditoreProva risposte;
        TfrIntervalli schermata(nullptr, m_db->db());
        schermata.show();
        // Opening turns empty extra days into 0 and shows the general rows only.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE NDIFFDONNE IS NULL"))
                     .toInt(),
                 0);
        // Only the four general rows are listed, not the donors' copies.
        QCOMPARE(schermata.tbSysForm->numeroRighe(), 4);
        fotografa(&schermata, QStringLiteral("intervalli"));

        // Insert: the general row and one per donor, no question asked.
        QVERIFY(schermata.tbSysForm->Insert());
        // Posting a new pair writes the general row and one row per personalised donor. No
        // question is asked.
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E"));
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZNEW"), QStringLiteral("P"));
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 10);
        QVERIFY(schermata.tbSysForm->Post());
        QVERIFY(risposte.richieste().isEmpty());
        QCOMPARE(righe("E", "P"), QStringList({"0:10/0", "11:10/0", "12:10/0", "13:10/0"}));

        // Edit answered No: the general row only.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("D")));
        // The located row's new type is read back, because the expected extra days depend on it:
        // 90 for D/D, 0 for the other pairs.
        const QString successiva = schermata.tbSysForm->valore(QStringLiteral("IDTIPODONAZNEW")).toString();
        // Queued answers are consumed in order by the next questions.
        risposte.accoda(Risposta::No);
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 100);
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(risposte.testi(), QStringList{kDomandaModifica});
        // After No only the general row, listed first, has 100 days, and card 11's row does not.
        QCOMPARE(righe("D", successiva).first(), QStringLiteral("0:100/%1").arg(successiva == "D" ? 90 : 0));
        QVERIFY(!righe("D", successiva).at(1).startsWith(QLatin1String("11:100/")));
        // Answered Yes: every donor.
        risposte.accoda(Risposta::Yes);
        // After Yes every row of the pair, general and donors', has 101 days.
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 101);
        QVERIFY(schermata.tbSysForm->Post());
        for (const QString& riga : righe("D", successiva))
            QVERIFY2(riga.contains(QLatin1String(":101/")), qPrintable(riga));

        // Delete answered No removes nothing; Yes the general row and every donor's.
        risposte.azzera();
        // azzera first clears the texts recorded so far, so the check below sees only the delete
        // question.
        risposte.accoda(Risposta::No);
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E")));
        schermata.tbSysForm->Delete();
        // After No all four rows of the E/P pair are still there.
        QCOMPARE(righe("E", "P").size(), 4);
        QVERIFY(risposte.testi().contains(
            QStringLiteral("L'Intervallo Donazioni verrà eliminato per tutti i donatori: confermi?")));
        risposte.accoda(Risposta::Yes);
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E")));
        schermata.tbSysForm->Delete();
        QVERIFY(righe("E", "P").isEmpty());
        // Once E/P is deleted the screen is back to the four general rows it opened with.
        QCOMPARE(schermata.tbSysForm->numeroRighe(), 4);
    }

    // Type codes cannot be added or deleted here, so the New and Delete buttons are hidden.
    void schermataTipiDonazione() {
        RisponditoreProva risposte;
        TfrTipoDonazioni schermata(nullptr, m_db->db());
        schermata.show();
        fotografa(&schermata, QStringLiteral("tipi-donazione"));
        QVERIFY(!schermata.DBNav->visibile(NavigatoreDB::Nuovo));
        QVERIFY(!schermata.DBNav->visibile(NavigatoreDB::Cancella));

        // A changed code is refused and comes back.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("E")));
        // Changing the primary code is refused with a message. The old code comes back and the
        // form stays in edit mode.
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZ"), QStringLiteral("X"));
        QVERIFY(!schermata.tbSysForm->Post());
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Impossibile modificare il codice Tipo Donazione primario")});
        QCOMPARE(schermata.tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("E"));
        QVERIFY(schermata.tbSysForm->inModifica());

        // A description change asks first; Cancel keeps the edit, OK saves it.
        risposte.azzera();
        // Each Post asks a question first. Cancel makes Post fail while the edit stays open, and
        // Ok saves, so two questions are recorded.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Esami d'accesso"));
        risposte.accoda(Risposta::Cancel);
        QVERIFY(!schermata.tbSysForm->Post());
        QVERIFY(schermata.tbSysForm->inModifica());
        risposte.accoda(Risposta::Ok);
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(risposte.richieste().size(), 2);
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("ATTENZIONE!"));
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SDESCRIZIONE FROM TB_TIPODONAZIONI WHERE IDTIPODONAZ = 'E'"))
                .toString(),
            QStringLiteral("Esami d'accesso"));

        // Too long a description is refused before the question is asked.
        risposte.azzera();
        // The length check comes before the confirmation question, so the refusal is the only
        // message.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QString(200, QLatin1Char('x')));
        QVERIFY(!schermata.tbSysForm->Post());
        QCOMPARE(risposte.richieste().size(), 1);
        QVERIFY2(risposte.testi().first().contains(QStringLiteral("accetta al massimo")),
                 qPrintable(risposte.testi().first()));
        // Cancel discards the pending edit before the screen is destroyed.
        schermata.tbSysForm->Cancel();
    }

    // Every table screen previews its rows with its own template, without a message.
    void stampeDelleTabelle() {
        // A milestone and a subgroup row are seeded so those screens have rows to print. The
        // doubled quote escapes the apostrophe in SQL.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                            "VALUES ('Medaglia d''oro', 50)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) "
                           "VALUES (1, 'Cw', 3)")));
        RisponditoreProva risposte;
        // Factories let each screen be built fresh on each pass, and unique_ptr destroys it when
        // the pass ends.
        const QList<std::function<TfrSysDBForm*()>> schermate = {
            [this] { return new TfrTipoDonazioni(nullptr, m_db->db()); },
            [this] { return new TfrIntervalli(nullptr, m_db->db()); },
            [this] { return new TfrGruppi(nullptr, m_db->db()); },
            [this] { return new TfrStGruppi1(nullptr, m_db->db()); },
            [this] { return new TfrStGruppi3(nullptr, m_db->db()); },
            [this] { return new TfrStGruppi4(nullptr, m_db->db()); },
            [this] { return new TfrTraguardi(nullptr, m_db->db()); }};
        for (const auto& crea : schermate) {
            std::unique_ptr<TfrSysDBForm> schermata(crea());
            schermata->show();
            risposte.azzera();
            schermata->Stampa(ModoStampa::Anteprima);
            // At operator level 0 the groups screen announces consultation-only mode on opening,
            // so that text is the only message allowed.
            QVERIFY2(risposte.testi().isEmpty() ||
                         risposte.testi() ==
                             QStringList{QStringLiteral("Funzione Abilitata alla sola CONSULTAZIONE")},
                     qPrintable(schermata->nomeMaschera() + QLatin1Char(' ') +
                                risposte.testi().join(QLatin1Char('|'))));
            // The check passes only when ChiudiAnteprime reports success for a preview named after
            // the screen's mask.
            QVERIFY2(ChiudiAnteprime(QStringLiteral("anteprima-") + schermata->nomeMaschera()),
                     qPrintable(schermata->nomeMaschera()));
        }
    }

    // At level 0 the screen warns on opening, reports consultation-only mode, and Insert fails.
    void gruppiSoloConsultazione() {
        sessione().LivelloOperatore = 0;
        RisponditoreProva risposte;
        TfrGruppi schermata(nullptr, m_db->db());
        schermata.show();
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Funzione Abilitata alla sola CONSULTAZIONE")});
        QVERIFY(schermata.solaConsultazione());
        QVERIFY(!schermata.tbSysForm->Insert());
    }

    // Each position has its own grid, with Griglie indexed from zero, so position 3 is Griglie[2].
    // A row inserted while grid 3 is active is saved with IPOSIZIONE 3.
    void sottogruppi1PerPosizione() {
        RisponditoreProva risposte;
        TfrStGruppi1 schermata(nullptr, m_db->db());
        schermata.show();
        QCOMPARE(schermata.posizioneAttiva(), 1);
        QCOMPARE(TfrStGruppi1::titoloPosizione(1), QStringLiteral("XX--------------"));
        // A title marks with X the characters of its position: position 1 covers the first two and
        // position 5 the last eight.
        QCOMPARE(TfrStGruppi1::titoloPosizione(5), QStringLiteral("--------XXXXXXXX"));
        QVERIFY(schermata.AttivaGriglia(3));
        QVERIFY(schermata.tbSysForm->Insert());
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Cw"));
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT IPOSIZIONE FROM TB_SOTTOGRUPPI1 WHERE SDESCRIZIONE = 'Cw'"))
                .toInt(),
            3);
        QCOMPARE(schermata.Griglie[2]->model()->rowCount(), 1);
        QVERIFY(schermata.AttivaGriglia(1));
        // Switching grids leaves each grid's rows in place: none at position 1 and the new row at
        // position 3.
        QCOMPARE(schermata.Griglie[0]->model()->rowCount(), 0);
        QCOMPARE(schermata.Griglie[2]->model()->rowCount(), 1);
        // Leaving a grid with an unsaved value: No drops it.
        QVERIFY(schermata.tbSysForm->Insert());
        // An unsaved insert makes switching grids ask whether to save. No drops the insert, the
        // switch still happens and the table keeps its one row.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("K"));
        risposte.accoda(Risposta::No);
        QVERIFY(schermata.AttivaGriglia(2));
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Salvare i dati Inseriti?")});
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_SOTTOGRUPPI1")).toInt(), 1);
    }

    // A grid the operator left shows its title and its values again.
    void sottogruppi1GrigliaLasciata() {
        RisponditoreProva risposte;
        // The table is emptied and given a single row at position 1, the grid that is active on
        // opening.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SOTTOGRUPPI1")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) VALUES (1, 'Aa', 1)")));
        TfrStGruppi1 schermata(nullptr, m_db->db());
        schermata.show();
        QCOMPARE(schermata.posizioneAttiva(), 1);
        for (int posizione : {2, 5}) {
            QVERIFY(schermata.AttivaGriglia(posizione));
            // After each switch, the left grid for position 1 still shows its column, its title
            // and its value.
            QTableView* lasciata = schermata.Griglie[0];
            QCOMPARE(lasciata->model()->rowCount(), 1);
            QVERIFY(!lasciata->isColumnHidden(0));
            QCOMPARE(lasciata->model()->headerData(0, Qt::Horizontal).toString(),
                     TfrStGruppi1::titoloPosizione(1));
            QCOMPARE(lasciata->model()->index(0, 0).data().toString(), QStringLiteral("Aa"));
        }
        // Nothing was unsaved, so no switch asked anything.
        QVERIFY(risposte.richieste().isEmpty());
        // A value too long is named as a value, not by the grid's title.
        QVERIFY(schermata.tbSysForm->Insert());
        // Nine characters exceed the column, and the refusal names the field as "Valore" in
        // quotes.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("123456789"));
        QVERIFY(!schermata.tbSysForm->Post());
        QCOMPARE(risposte.richieste().size(), 1);
        QVERIFY2(risposte.testi().first().contains(QStringLiteral("\"Valore\"")),
                 qPrintable(risposte.testi().first()));
        schermata.tbSysForm->Cancel();
    }

    // A delivery's date is typed with four digits for the year and starts from today.
    void dataDelleConsegne() {
        TfrConsegne schermata(nullptr, m_db->db());
        schermata.show();
        // The window must be active before the New action is triggered.
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        schermata.DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        // The date editor is looked up among the grid viewport's children. It starts from today
        // with a four-digit year.
        auto* data = schermata.Griglia->viewport()->findChild<QDateEdit*>();
        QVERIFY(data);
        QCOMPARE(data->date(), QDate::currentDate());
        QCOMPARE(data->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        // Display uses the same format: 7 March 2024 becomes 07/03/2024.
        QCOMPARE(static_cast<QStyledItemDelegate*>(schermata.Griglia->itemDelegate())
                     ->displayText(QDate(2024, 3, 7), QLocale()),
                 QStringLiteral("07/03/2024"));
        // Annulla discards the new row.
        schermata.DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
    }

    // One value is seeded so there is a row to edit and delete.
    void sottogruppi3ConfermaModificheECancellazioni() {
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SOTTOGRUPPI3 (SSOTTOGRUPPO3) VALUES ('Kell+')")));
        RisponditoreProva risposte;
        TfrStGruppi3 schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(schermata.tbSysForm->Insert());
        // Inserts post without a question, and an apostrophe in the value is saved.
        schermata.tbSysForm->impostaValore(QStringLiteral("SSOTTOGRUPPO3"), QStringLiteral("Duffy'a"));
        QVERIFY(schermata.tbSysForm->Post());
        QVERIFY(risposte.richieste().isEmpty());
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("SSOTTOGRUPPO3"), QStringLiteral("Kell+")));
        schermata.tbSysForm->impostaValore(QStringLiteral("SSOTTOGRUPPO3"), QStringLiteral("Kell-"));
        // Edits and deletes both ask. Cancel makes each call fail, the edit stays open, and both
        // rows remain.
        risposte.accoda(Risposta::Cancel);
        QVERIFY(!schermata.tbSysForm->Post());
        QVERIFY(schermata.tbSysForm->inModifica());
        schermata.tbSysForm->Cancel();
        risposte.accoda(Risposta::Cancel);
        QVERIFY(!schermata.tbSysForm->Delete());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_SOTTOGRUPPI3")).toInt(), 2);
        // A value longer than the column is refused with a sentence naming the field;
        // the longest value that fits, accents included, is saved intact.
        risposte.azzera();
        QVERIFY(schermata.tbSysForm->Insert());
        // Sixteen accented characters exceed the 15-character column. The message counts
        // characters rather than bytes, reporting 16 against 15.
        schermata.tbSysForm->impostaValore(QStringLiteral("SSOTTOGRUPPO3"), QString(16, QChar(0x00E8)));
        QVERIFY(!schermata.tbSysForm->Post());
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Impossibile proseguire. Il campo \"Descrizione\" accetta "
                                            "al massimo 15 caratteri (ne sono stati inseriti 16).")});
        QVERIFY(schermata.tbSysForm->inModifica());
        schermata.tbSysForm->impostaValore(QStringLiteral("SSOTTOGRUPPO3"), QString(15, QChar(0x00E8)));
        QVERIFY(schermata.tbSysForm->Post());
        // Fifteen accented characters fit, and the query finds that exact value stored.
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_SOTTOGRUPPI3 WHERE SSOTTOGRUPPO3 = '%1'")
                             .arg(QString(15, QChar(0x00E8))))
                .toInt(),
            1);
    }

    void traguardiEBenemerenze() {
        // Three donors are created, so every new milestone should give three awards.
        for (int tessera : {1, 2, 3})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (%1, 'X')")
                                 .arg(tessera)));
        RisponditoreProva risposte;
        TfrTraguardi schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(schermata.tbSysForm->Insert());
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCTRAGUARDO"),
                                           QStringLiteral("Medaglia d'oro"));
        schermata.tbSysForm->impostaValore(QStringLiteral("INUMDONAZIONI"), 50);
        // Posting a milestone creates one award per donor, not yet handed over and with no
        // hand-over date.
        QVERIFY(schermata.tbSysForm->Post());
        const int id = schermata.tbSysForm->valore(QStringLiteral("ID_TRAGUARDO")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE WHERE IDTRAGUARDO = %1 AND "
                                             "BCONSEGNATA = 'N' AND DCONSEGNA IS NULL")
                                  .arg(id))
                     .toInt(),
                 3);
        // An edit keeps the hand-over state and refreshes the description.
        QVERIFY(m_db->esegui(
            QStringLiteral("UPDATE TB_BENEMERENZE SET BCONSEGNATA = 'S', DCONSEGNA = '2026-01-10' "
                           "WHERE ITESSERA = 2")));
        // Editing the milestone keeps card 2's hand-over state, 'S' with its date, and rewrites
        // the award's description. It adds no rows, so the count stays at 3.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCTRAGUARDO"),
                                           QStringLiteral("Medaglia d'oro 50"));
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT BCONSEGNATA || ' ' || SBENEMERENZA FROM TB_BENEMERENZE "
                                             "WHERE ITESSERA = 2"))
                     .toString(),
                 QStringLiteral("S Medaglia d'oro 50"));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")).toInt(), 3);
        // Delete: No keeps everything, Yes removes the milestone and its awards.
        risposte.accoda(Risposta::No);
        // Delete asks first. No keeps the milestone and its awards, while Yes removes both.
        QVERIFY(!schermata.tbSysForm->Delete());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")).toInt(), 3);
        risposte.accoda(Risposta::Yes);
        schermata.tbSysForm->Delete();
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")).toInt(), 0);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI")).toInt(), 0);
    }

    void consegneAiDonatori() {
        // New rows record the operator name taken from the session.
        sessione().OperatoreCorrente = QStringLiteral("anna");
        RisponditoreProva risposte;
        TfrConsegne schermata(nullptr, m_db->db());
        schermata.show();
        // No donors: no rows.
        QVERIFY(schermata.tbSysForm->Insert());
        // With no donors in the table, a new item creates no rows.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Calendario"));
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI")).toInt(), 0);
        for (int tessera : {1, 2})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (%1, 'X')")
                                 .arg(tessera)));
        // With two donors, each gets a row for the new item, not yet handed over and carrying the
        // operator's name.
        QVERIFY(schermata.tbSysForm->Insert());
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Borraccia"));
        QVERIFY(schermata.tbSysForm->Post());
        const int borraccia = schermata.tbSysForm->valore(QStringLiteral("ICONSEGNA")).toInt();
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI WHERE ICONSEGNA = %1 AND "
                                             "BCONSEGNATO = 'N' AND SOPERATORE = 'anna'")
                                  .arg(borraccia))
                     .toInt(),
                 2);
        // Editing makes no duplicate and says nothing.
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Borraccia LUMA"));
        // Editing the item rewrites nothing per donor: there are still two rows and no message.
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(
            m_db->valore(
                    QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI WHERE ICONSEGNA = %1").arg(borraccia))
                .toInt(),
            2);
        QVERIFY(risposte.richieste().isEmpty());
        // Handed over to one donor: deleting asks; No keeps everything.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_CONSEGNATI SET BCONSEGNATO = 'S' WHERE ITESSERA = 1")));
        // The delete question is asked because one donor already received the item. No keeps every
        // row.
        risposte.accoda(Risposta::No);
        QVERIFY(!schermata.tbSysForm->Delete());
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Esistono Consegne già effettuate: cancellare comunque "
                                            "tutti i dati?")});
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI")).toInt(), 2);
        risposte.accoda(Risposta::Yes);
        schermata.tbSysForm->Delete();
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI")).toInt(), 0);
        // Yes removes the item and its two rows. The first item, which never had donor rows,
        // remains.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNE")).toInt(), 1);
    }
};

QTEST_MAIN(TstTabelle)
#include "tst_tabelle.moc"
