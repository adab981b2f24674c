// The table screen base on a real database: access levels, filter, search,
// the save question on closing, refused saves, deletion, remembered choices.
#include "CatalogoDati.h"
#include "DatiSchermataAperta.h"
#include "DatabaseDiProva.h"
#include "FiltroDati.h"
#include "GeometriaMaschera.h"
#include "RisponditoreProva.h"
#include "RitornoRelativo.h"
#include "Sessione.h"
#include "TABLevelDlg.h"
#include "TabellaDati.h"
#include "TfrFiltro.h"
#include "TfrProva.h"
#include "TfrTrova.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// One seeded TB_TIPODONAZIONI row: code, description and the BINCREMENTA flag, 'S' or 'N'.
struct Riga {
    const char* codice;
    const char* descrizione;
    const char* incrementa;
};

// Five rows. D and P are the only ones with BINCREMENTA 'S', which the screen's own filter
// selects. "50% plasma" sorts first by description, and the apostrophe and '%' feed the filter and
// search cases.
const Riga kTipi[] = {
    {"A", "Dell'Acqua", "N"}, {"D", "Sangue intero", "S"}, {"P", "Plasma", "S"},
    {"T", "Piastrine", "N"},  {"X", "50% plasma", "N"},
};

} // namespace

// Exercises TfrProva, a screen on TB_TIPODONAZIONI built on the table screen base, against a real
// test database. QSettings is redirected to a temporary directory, so remembered order and size
// stay inside the run.
class TstMascheraBase : public QObject {
    Q_OBJECT
private:
    // Shared by every test. init empties and reseeds the tables it uses.
    std::unique_ptr<DatabaseDiProva> m_db;
    // Temporary directory that initTestCase points the native user-scope QSettings path at. It
    // lives as long as the test object, so the path stays valid for every test.
    QTemporaryDir m_impostazioni;

    // filtroProprio is the screen's own filter, which annullaFiltriRipristinaIlFiltroProprio
    // expects to survive cancelling the operator's filters. The returned unique_ptr destroys the
    // screen when the test ends.
    std::unique_ptr<TfrProva> apri(const QString& filtroProprio = {}) {
        auto maschera = std::make_unique<TfrProva>(m_db->db(), filtroProprio);
        maschera->show();
        return maschera;
    }

    // Collects IDTIPODONAZ from every row the screen has loaded and sorts the list, so expected
    // lists do not depend on the screen's current ordering.
    QStringList codici(TfrProva& maschera) {
        QStringList elenco;
        for (int i = 0; i < maschera.tbSysForm->numeroRighe(); ++i)
            elenco << maschera.tbSysForm->record(i).value(QStringLiteral("IDTIPODONAZ")).toString();
        elenco.sort();
        return elenco;
    }

    // Reads straight from the database, not from the screen's model. A missing row and a failed
    // query both give a null QString, so tests use isEmpty to mean "not saved".
    QString descrizioneSalvata(const QString& codice) {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("SELECT SDESCRIZIONE FROM TB_TIPODONAZIONI WHERE IDTIPODONAZ = ?"));
        q.addBindValue(codice);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    // Opens the description cell of the current row and types in it, leaving the editor open.
    void scriviDescrizione(TfrProva& maschera, const QString& testo) {
        // The index comes from the table's current row and the SDESCRIZIONE column. The editor
        // that edit() opens takes focus, which is why the key clicks are sent to focusWidget.
        maschera.Griglia->edit(maschera.tbSysForm->index(
            maschera.tbSysForm->riga(), maschera.tbSysForm->fieldIndex(QStringLiteral("SDESCRIZIONE"))));
        QTest::keyClicks(QApplication::focusWidget(), testo);
    }

private slots:
    // The settings path is set before any screen reads or writes settings. NomeProgramma is the
    // application name that init also uses to clear the settings.
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_impostazioni.path());
        sessione().NomeProgramma = QStringLiteral("ProvaMaschere");
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }

    // Every test starts from the five kTipi rows, no TB_FORMS limits, no TB_TABINCREM entry,
    // cleared settings, operator level 0 and no pending return key.
    void init() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_TIPODONAZIONI")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_FORMS")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_TABINCREM")));
        for (const Riga& r : kTipi) {
            QSqlQuery q(m_db->db());
            q.prepare(QStringLiteral("INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA) "
                                     "VALUES (?, ?, ?)"));
            q.addBindValue(QString::fromUtf8(r.codice));
            q.addBindValue(QString::fromUtf8(r.descrizione));
            q.addBindValue(QString::fromUtf8(r.incrementa));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // Clears the settings for "Pralo" and the program name, erasing the order and window size
        // that ordineEFinestraRicordati makes a screen remember.
        QSettings(QStringLiteral("Pralo"), sessione().NomeProgramma).clear();
        sessione().LivelloOperatore = 0;
        // RitornoRelativo::corrente() is shared state. Resetting it keeps a return key set by one
        // test from positioning the next screen.
        RitornoRelativo::corrente() = {};
    }

    // limite is the TB_FORMS value for 'frProva', and an invalid QVariant means no row. The rows
    // show that a lower number means more rights: limit 2 with operator 2 gives full access,
    // operator 3 gets consultation only. Limit 10 with operator 9 is full. A limit of -1 restricts
    // even level 0, with the "Funzione" wording. No row at all means full access.
    void accessoMaschera_data() {
        QTest::addColumn<QVariant>("limite");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QString>("avviso");
        const QString utente = QStringLiteral("Utente Abilitato alla sola CONSULTAZIONE");
        const QString funzione = QStringLiteral("Funzione Abilitata alla sola CONSULTAZIONE");
        QTest::newRow("2, operatore 2") << QVariant(2) << 2 << QString();
        QTest::newRow("2, operatore 3") << QVariant(2) << 3 << utente;
        QTest::newRow("0, operatore 0") << QVariant(0) << 0 << QString();
        QTest::newRow("0, operatore 1") << QVariant(0) << 1 << utente;
        QTest::newRow("-1, operatore 0") << QVariant(-1) << 0 << funzione;
        QTest::newRow("10, operatore 9") << QVariant(10) << 9 << QString();
        QTest::newRow("nessuna riga, operatore 9") << QVariant() << 9 << QString();
    }
    // Opens the screen with the given limit and operator level, then checks the warning, which
    // navigator buttons are visible, whether editing is possible, and that filtering still works.
    void accessoMaschera() {
        QFETCH(QVariant, limite);
        QFETCH(int, livello);
        QFETCH(QString, avviso);
        if (limite.isValid()) {
            QSqlQuery q(m_db->db());
            q.prepare(QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frProva', ?)"));
            q.addBindValue(limite);
            QVERIFY(q.exec());
        }
        sessione().LivelloOperatore = livello;
        RisponditoreProva risposte;
        auto maschera = apri();

        // A non-empty expected warning is what marks the consultation-only case.
        const bool consulta = !avviso.isEmpty();
        QCOMPARE(maschera->solaConsultazione(), consulta);
        if (consulta) {
            QCOMPARE(risposte.richieste().size(), 1);
            QCOMPARE(risposte.richieste().at(0).testo, avviso);
            QCOMPARE(risposte.richieste().at(0).titolo, QStringLiteral("Accesso Maschera"));
            QCOMPARE(risposte.richieste().at(0).icona, Icona::Avviso);
            // The navigator's tooltip repeats the same warning text.
            QCOMPARE(maschera->DBNav->toolTip(), avviso);
        } else {
            QVERIFY(risposte.richieste().isEmpty());
        }
        // New, Modify, Delete and Save are hidden in consultation and shown otherwise.
        for (auto p :
             {NavigatoreDB::Nuovo, NavigatoreDB::Modifica, NavigatoreDB::Cancella, NavigatoreDB::Salva})
            QCOMPARE(maschera->DBNav->visibile(p), !consulta);
        // Consulting still browses, searches and filters, and never changes a row.
        for (auto p : {NavigatoreDB::Cerca, NavigatoreDB::CercaSpecifico, NavigatoreDB::Filtra})
            QVERIFY(maschera->DBNav->visibile(p));
        // In consultation Edit() fails and impostaValore refuses the write. The filter on code P
        // must still leave exactly P.
        QCOMPARE(maschera->tbSysForm->Edit(), !consulta);
        QCOMPARE(maschera->tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("x")),
                 !consulta);
        // A criterion holds the field, an exact or '*' pattern value, and from/to bounds; the last
        // two are empty here.
        QVERIFY(maschera->applicaFiltro({{QStringLiteral("IDTIPODONAZ"), QStringLiteral("P"), {}, {}}}));
        QCOMPARE(codici(*maschera), QStringList{QStringLiteral("P")});
    }

    // Without '*' the whole value must match, so "Dell'" finds nothing. "P*" finds Plasma and
    // Piastrine (P, T). "*a*e" matches only "Piastrine". '%' and '_' are literal, so "P_asma*"
    // misses "Plasma". The quoted OR string matches nothing. Range B..P on codes gives D and P,
    // and from P with no upper bound gives P, T and X.
    void filtro_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QStringList>("attesi");
        const QString descrizione = QStringLiteral("SDESCRIZIONE");
        QTest::newRow("esatto con apostrofo") << descrizione << "Dell'Acqua"
                                              << ""
                                              << "" << QStringList{"A"};
        QTest::newRow("esatto non e' un inizio") << descrizione << "Dell'"
                                                 << ""
                                                 << "" << QStringList{};
        QTest::newRow("asterisco con apostrofo") << descrizione << "Dell'*"
                                                 << ""
                                                 << "" << QStringList{"A"};
        QTest::newRow("asterisco") << descrizione << "P*"
                                   << ""
                                   << "" << QStringList{"P", "T"};
        QTest::newRow("asterisco in mezzo") << descrizione << "*a*e"
                                            << ""
                                            << "" << QStringList{"T"};
        QTest::newRow("percento letterale") << descrizione << "50%*"
                                            << ""
                                            << "" << QStringList{"X"};
        QTest::newRow("trattino basso letterale") << descrizione << "P_asma*"
                                                  << ""
                                                  << "" << QStringList{};
        QTest::newRow("tentativo di iniezione") << descrizione << "x' OR '1'='1"
                                                << ""
                                                << "" << QStringList{};
        QTest::newRow("intervallo") << "IDTIPODONAZ"
                                    << ""
                                    << "B"
                                    << "P" << QStringList{"D", "P"};
        QTest::newRow("intervallo aperto") << "IDTIPODONAZ"
                                           << ""
                                           << "P"
                                           << "" << QStringList{"P", "T", "X"};
        QTest::newRow("intervallo con apostrofo") << descrizione << ""
                                                  << "D'"
                                                  << "Dell'Z" << QStringList{"A"};
    }
    // Filtra opens the filter dialog as a child of the screen. Its grid has one row per field:
    // IDTIPODONAZ is row 0 and SDESCRIZIONE is row 1. accept() applies the values typed into the
    // value, from and to cells.
    void filtro() {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(QStringList, attesi);
        RisponditoreProva risposte;
        auto maschera = apri();
        maschera->Filtra();
        auto* dialogo = maschera->findChild<TfrFiltro*>();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Filtra i dati"));
        // Only these two fields are filtered, so the row is chosen from the field name.
        const int riga = campo == QLatin1String("IDTIPODONAZ") ? 0 : 1;
        dialogo->grdCampi->item(riga, TfrFiltro::ColValore)->setText(valore);
        dialogo->grdCampi->item(riga, TfrFiltro::ColDa)->setText(da);
        dialogo->grdCampi->item(riga, TfrFiltro::ColA)->setText(a);
        dialogo->accept();

        // Any message, for example an SQL error, fails the test and shows its text.
        QVERIFY2(risposte.richieste().isEmpty(), qPrintable(risposte.testi().join('\n')));
        QCOMPARE(codici(*maschera), attesi);
        QCOMPARE(maschera->pnFiltro->text(), QStringLiteral("   ATTENZIONE :FILTRO ATTIVO "));
        QVERIFY(maschera->btAnnullaFilro->isVisibleTo(maschera.get()));
    }

    // The own filter BINCREMENTA = 'S' shows D and P, and the operator's "Plas*" narrows that to
    // P. Cancelling removes only the operator's criteria: D and P return, criteriFiltro is empty,
    // and the banner and cancel button are gone.
    void annullaFiltriRipristinaIlFiltroProprio() {
        auto maschera = apri(QStringLiteral("BINCREMENTA = 'S'"));
        QCOMPARE(codici(*maschera), (QStringList{"D", "P"}));
        maschera->Filtra();
        auto* dialogo = maschera->findChild<TfrFiltro*>();
        QVERIFY(dialogo);
        dialogo->grdCampi->item(1, TfrFiltro::ColValore)->setText(QStringLiteral("Plas*"));
        dialogo->accept();
        QCOMPARE(codici(*maschera), QStringList{"P"});

        maschera->btAnnullaFilro->click();
        QCOMPARE(codici(*maschera), (QStringList{"D", "P"}));
        QVERIFY(maschera->criteriFiltro().isEmpty());
        QVERIFY(!maschera->btAnnullaFilro->isVisibleTo(maschera.get()));
        QVERIFY(maschera->pnFiltro->text().isEmpty());
    }

    // OffriDatiSchermata publishes the screen's rows in CatalogoDati under "frProva.tbSysForm".
    // Reading them returns the two filtered rows with an SDESCRIZIONE column. Once the block ends
    // and the screen is destroyed, the name no longer resolves.
    void righeOffertePerLeStampe() {
        const QString nome = QStringLiteral("frProva.tbSysForm");
        {
            // The filtered rows, as the screen shows them.
            auto maschera = apri(QStringLiteral("BINCREMENTA = 'S'"));
            OffriDatiSchermata(*maschera);
            const std::shared_ptr<SorgenteDati> dati = CatalogoDati::trova(nome);
            QVERIFY(dati);
            QVERIFY(CatalogoDati::nomi().contains(nome));
            RigheDati righe;
            QString errore;
            QVERIFY2(dati->leggi({}, righe, errore), qPrintable(errore));
            QCOMPARE(righe.righe.size(), 2);
            QVERIFY(righe.indice(QStringLiteral("SDESCRIZIONE")) >= 0);
        }
        QVERIFY(!CatalogoDati::trova(nome));
    }

    // Each case shows how a typed value is converted to the field's type. " 42 " is trimmed to 42,
    // "2,5" becomes 2.5, and "3/7/2024" is read day first as '2024-7-3'. "4a" and 31 February are
    // refused, shown by an empty condition. Text is compared with UPPER on both sides, '*' becomes
    // '%' with a '\' escape, and a timestamp is compared by its date.
    void valoriConvertitiAlTipoDelCampo_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("condizione");
        QTest::newRow("intero") << int(QMetaType::Int) << " 42 "
                                << "\"C\" = 42";
        QTest::newRow("lettere in un intero") << int(QMetaType::Int) << "4a"
                                              << "";
        QTest::newRow("decimale con virgola") << int(QMetaType::Double) << "2,5"
                                              << "\"C\" = 2.5";
        QTest::newRow("data") << int(QMetaType::QDate) << "3/7/2024"
                              << "\"C\" = '2024-7-3'";
        QTest::newRow("data impossibile") << int(QMetaType::QDate) << "31/02/2024"
                                          << "";
        QTest::newRow("testo in qualunque maiuscolo") << int(QMetaType::QString) << "Rossi"
                                                      << "UPPER(\"C\") = UPPER('Rossi')";
        QTest::newRow("testo che inizia con") << int(QMetaType::QString) << "ros*"
                                              << "UPPER(\"C\") LIKE UPPER('ros%') ESCAPE '\\'";
        QTest::newRow("giorno di un timestamp") << int(QMetaType::QDateTime) << "03/07/2024"
                                                << "CAST(\"C\" AS DATE) = '2024-7-3'";
    }
    // Builds a record with a single field "C" of the chosen type. The field name appears in double
    // quotes because the test database's driver quotes identifiers. Exactly one of a condition and
    // an error is expected.
    void valoriConvertitiAlTipoDelCampo() {
        QFETCH(int, tipo);
        QFETCH(QString, valore);
        QFETCH(QString, condizione);
        QSqlRecord campi;
        campi.append(QSqlField(QStringLiteral("C"), QMetaType(tipo)));
        QString scritta;
        QString errore;
        const bool ok = FiltroDati::condizione(campi, {{QStringLiteral("C"), valore, {}, {}}},
                                               m_db->db().driver(), &scritta, &errore);
        QCOMPARE(ok, !condizione.isEmpty());
        QCOMPARE(ok ? scritta : QString(), condizione);
        QCOMPARE(errore.isEmpty(), ok);
    }

    // An empty description makes the save fail. Cancel keeps both the window and the old value.
    // Yes saves and closes. Yes with a refused save stays open. No closes without writing, so
    // "Plasma" remains.
    void chiusura_data() {
        QTest::addColumn<Risposta>("risposta");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QString>("salvata");
        QTest::newRow("annulla") << Risposta::Cancel << "Plasmaferesi" << false << "Plasma";
        QTest::newRow("si") << Risposta::Yes << "Plasmaferesi" << true << "Plasmaferesi";
        QTest::newRow("si, salvataggio rifiutato") << Risposta::Yes << "" << false << "Plasma";
        QTest::newRow("no") << Risposta::No << "Plasmaferesi" << true << "Plasma";
    }
    // The screen is opened inside an MDI area and edited on row P, so that closing the subwindow
    // asks the save question.
    void chiusura() {
        QFETCH(Risposta, risposta);
        QFETCH(QString, descrizione);
        QFETCH(bool, chiusa);
        QFETCH(QString, salvata);
        RisponditoreProva risposte;
        // As the main window opens it: a child window that frees the screen when it closes.
        QMdiArea area;
        area.show();
        // The subwindow, not the test, frees the screen. QPointer becomes null once that happens.
        QPointer<TfrProva> maschera = new TfrProva(m_db->db());
        QMdiSubWindow* finestra = TfrSysDBForm::apri(maschera, &area);
        QVERIFY(maschera->tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("P")));
        QVERIFY(maschera->tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), descrizione));
        QVERIFY(maschera->modificato());

        // Queues the answer RisponditoreProva gives to the next question.
        risposte.accoda(risposta);
        QCOMPARE(finestra->close(), chiusa);
        // A refused save shows a second message, the save error, after the question.
        const bool rifiutato = risposta == Risposta::Yes && !chiusa;
        QCOMPARE(risposte.richieste().size(), rifiutato ? 2 : 1);
        const RichiestaMessaggio& domanda = risposte.richieste().at(0);
        QCOMPARE(domanda.testo, QStringLiteral("Conferma salvataggio dati."));
        QCOMPARE(domanda.titolo, QStringLiteral("Tipi Donazione"));
        QCOMPARE(domanda.pulsanti, Pulsanti::YesNoCancel);
        QCOMPARE(domanda.icona, Icona::Domanda);
        QCOMPARE(descrizioneSalvata(QStringLiteral("P")), salvata);
        // Freeing the screen is posted as a deferred-delete event. Processing it here lets the
        // QPointer show whether the screen is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(maschera.isNull(), chiusa);
        // When the window stays open, the row is still being edited with the typed description and
        // not yet written.
        if (!chiusa) {
            QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Modifica);
            QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("SDESCRIZIONE")).toString(), descrizione);
            QVERIFY(maschera->modificato());
        }
    }

    // The three refusals come from different places: the screen's own check, which treats a
    // description of two spaces as missing; an empty required code; and the database itself for
    // the duplicate key D, whose error text is matched only in part.
    void salvataggioRifiutato_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("controllo della maschera") << "Z"
                                                  << "  "
                                                  << "Impossibile proseguire. Descrizione mancante!";
        QTest::newRow("colonna obbligatoria vuota") << ""
                                                    << "Senza codice"
                                                    << "Impossibile proseguire. Codice mancante!";
        QTest::newRow("chiave doppia") << "D"
                                       << "Doppione"
                                       << "PRIMARY or UNIQUE KEY";
    }
    // Each refused save must leave the row in insert mode with everything typed, and the table
    // still at five rows. The same row, once corrected, must then save and leave the table in
    // consultation.
    void salvataggioRifiutato() {
        QFETCH(QString, codice);
        QFETCH(QString, descrizione);
        QFETCH(QString, messaggio);
        RisponditoreProva risposte;
        auto maschera = apri();
        TabellaDati* tabella = maschera->tbSysForm;
        QVERIFY(tabella->Insert());
        QVERIFY(tabella->impostaValore(QStringLiteral("IDTIPODONAZ"), codice));
        QVERIFY(tabella->impostaValore(QStringLiteral("SDESCRIZIONE"), descrizione));

        QVERIFY(!maschera->Salva());
        QCOMPARE(risposte.richieste().size(), 1);
        QVERIFY2(risposte.richieste().at(0).testo.contains(messaggio),
                 qPrintable(risposte.testi().join('\n')));
        QCOMPARE(risposte.richieste().at(0).titolo, QStringLiteral("Tipi Donazione"));
        QCOMPARE(risposte.richieste().at(0).icona, Icona::Errore);
        QCOMPARE(tabella->stato(), TabellaDati::Stato::Inserimento);
        QCOMPARE(tabella->valore(QStringLiteral("IDTIPODONAZ")).toString(), codice);
        QCOMPARE(tabella->valore(QStringLiteral("SDESCRIZIONE")).toString(), descrizione);
        // BINCREMENTA is never set by the test, yet the new row holds 'S'.
        QCOMPARE(tabella->valore(QStringLiteral("BINCREMENTA")).toString(), QStringLiteral("S"));
        QVERIFY(maschera->modificato());
        // Five is the number of kTipi rows, so nothing was inserted.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TIPODONAZIONI")).toInt(), 5);

        // Put right, the same row goes in.
        QVERIFY(tabella->impostaValore(QStringLiteral("IDTIPODONAZ"), QStringLiteral("Z")));
        QVERIFY(tabella->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Nuovo tipo")));
        QVERIFY(maschera->Salva());
        QCOMPARE(tabella->stato(), TabellaDati::Stato::Consultazione);
        QCOMPARE(tabella->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("Z"));
        QCOMPARE(descrizioneSalvata(QStringLiteral("Z")), QStringLiteral("Nuovo tipo"));
        QVERIFY(!maschera->modificato());
    }

    // impostaCollegamentoGeneratore takes "FIELD=GENERATOR"; the string carrying a second
    // statement is refused. With a valid generator, each of the two inserts stays the current row
    // after Post with a positive key. A distinct count of 2 shows the keys differ, even though the
    // descriptions differ only in case and sign.
    void chiaveDaGeneratore() {
        TabellaDati tabella(m_db->db());
        tabella.setTable(QStringLiteral("TB_SOTTOGRUPPI1"));
        QVERIFY(!tabella.impostaCollegamentoGeneratore(QStringLiteral("ISOTTOGRUPPO1=GEN; DROP TABLE X")));
        QVERIFY(
            tabella.impostaCollegamentoGeneratore(QStringLiteral("ISOTTOGRUPPO1=GEN_TB_SOTTOGRUPPI1_ID")));
        QVERIFY(tabella.Apri());
        for (const char* descrizione : {"K+", "k-"}) {
            QVERIFY(tabella.Insert());
            QVERIFY(tabella.impostaValore(QStringLiteral("SDESCRIZIONE"), QString::fromUtf8(descrizione)));
            QVERIFY(tabella.impostaValore(QStringLiteral("IPOSIZIONE"), 1));
            QVERIFY(tabella.Post());
            // The saved row is still the current one, with the generator's number.
            QCOMPARE(tabella.valore(QStringLiteral("SDESCRIZIONE")).toString(),
                     QString::fromUtf8(descrizione));
            QVERIFY(tabella.valore(QStringLiteral("ISOTTOGRUPPO1")).toInt() > 0);
        }
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(DISTINCT ISOTTOGRUPPO1) FROM TB_SOTTOGRUPPI1 "
                                             "WHERE SDESCRIZIONE IN ('K+', 'k-')"))
                     .toInt(),
                 2);
    }

    // The search starts from row T on the description field. "pla" finds P regardless of case, and
    // "DELL'" finds A. "zzz" leaves T current. In the extended search, typing alone moves to
    // "Piastrine".
    void trova_data() {
        QTest::addColumn<bool>("estesa");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("inizio senza maiuscole") << false << "pla"
                                                << "P";
        QTest::newRow("apostrofo") << false << "DELL'"
                                   << "A";
        QTest::newRow("non trovato resta dov'era") << false << "zzz"
                                                   << "T";
        QTest::newRow("estesa, a ogni tasto") << true << "pi"
                                              << "T";
    }
    // estesa picks the Cerca button, the extended search, or CercaSpecifico. Index 1 of cbCampo is
    // the field whose text the cases match, the description.
    void trova() {
        QFETCH(bool, estesa);
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        auto maschera = apri();
        QVERIFY(maschera->tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("T")));
        maschera->DBNav->pulsante(estesa ? NavigatoreDB::Cerca : NavigatoreDB::CercaSpecifico)->trigger();
        auto* dialogo = maschera->findChild<TfrTrova*>();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->windowTitle(), estesa ? QStringLiteral("Trova estesa") : QStringLiteral("Trova"));
        dialogo->cbCampo->setCurrentIndex(1);
        dialogo->edValore->setText(testo);
        if (!estesa)
            QCOMPARE(dialogo->cerca(), atteso != QLatin1String("T"));
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), atteso);
        // The grid's current row must follow the table's current row after any search.
        QCOMPARE(maschera->Griglia->currentIndex().row(), maschera->tbSysForm->riga());
    }

    // Yes deletes P and leaves 4 rows; No keeps all 5.
    void cancellazione_data() {
        QTest::addColumn<Risposta>("risposta");
        QTest::addColumn<int>("righe");
        QTest::newRow("si") << Risposta::Yes << 4;
        QTest::newRow("no") << Risposta::No << 5;
    }
    // After deleting P, the database count and the screen's own row count must agree.
    void cancellazione() {
        QFETCH(Risposta, risposta);
        QFETCH(int, righe);
        RisponditoreProva risposte;
        auto maschera = apri();
        QVERIFY(maschera->tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("P")));
        risposte.accoda(risposta);
        maschera->DBNav->pulsante(NavigatoreDB::Cancella)->trigger();
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Cancellazione record selezionato?")});
        QCOMPARE(risposte.richieste().at(0).pulsanti, Pulsanti::YesNo);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TIPODONAZIONI")).toInt(), righe);
        QCOMPARE(descrizioneSalvata(QStringLiteral("P")).isEmpty(), risposta == Risposta::Yes);
        QCOMPARE(maschera->tbSysForm->numeroRighe(), righe);
    }

    // The first screen opens on A, the first code, and sorting by description keeps A current
    // while row 0 becomes "50% plasma". Closing stores the order and the 500x300 size. The next
    // screen restores both and opens on X, now the first row.
    void ordineEFinestraRicordati() {
        {
            auto maschera = apri();
            QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(),
                     QStringLiteral("A"));
            maschera->rgOrdina->findChildren<QRadioButton*>().at(1)->click();
            QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(),
                     QStringLiteral("A"));
            QCOMPARE(maschera->tbSysForm->record(0).value(QStringLiteral("SDESCRIZIONE")).toString(),
                     QStringLiteral("50% plasma"));
            maschera->resize(500, 300);
            QVERIFY(maschera->close());
        }
        auto maschera = apri();
        QCOMPARE(maschera->ordineScelto(), 1);
        QCOMPARE(maschera->size(), QSize(500, 300));
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("X"));
    }

    // The TB_TABINCREM row names IDTIPODONAZ as the key field of TB_TIPODONAZIONI. With
    // chiaveRitorno set to T, the new screen opens on T and the key is cleared.
    void ritornoAlRecordRelativo() {
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_TABINCREM (SNOMETAB, SNOMECAMPO) VALUES ('TB_TIPODONAZIONI', 'IDTIPODONAZ')")));
        RitornoRelativo::corrente().chiaveRitorno = QStringLiteral("T");
        auto maschera = apri();
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("T"));
        QVERIFY(RitornoRelativo::corrente().chiaveRitorno.isNull());
    }

    // Two screens are open with limits 3 and 7. The level dialog reached from frProva's button
    // must start at frProva's own limit, 3.
    void livelloDellaMaschera() {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frProva', 3)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frAltra', 7)")));
        auto maschera = apri();
        // A plain TfrSysDBForm named "frAltra" is built directly, so a second screen with a
        // different limit is shown at the same time.
        auto altra = std::make_unique<TfrSysDBForm>(QStringLiteral("frAltra"), nullptr, m_db->db());
        altra->show();
        maschera->btnLevel->click();
        auto* dialogo = maschera->findChild<TABLevelDlg*>();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->seLivello->value(), 3);
        // Rejecting the dialog writes nothing to TB_FORMS.
        dialogo->reject();
    }

    // A new row typed into the grid and then cancelled, by each way the
    // operator has: nothing is written, no check runs, the screen lives on
    // the row it was on.
    void nuovaRigaAnnullata_data() {
        QTest::addColumn<QString>("modo");
        QTest::newRow("pulsante Annulla") << "pulsante";
        QTest::newRow("tasto Esc") << "esc";
        QTest::newRow("chiusura, No") << "chiusura";
    }
    // In an MDI area, a new row gets code Q and a description typed through the grid's editors,
    // then is cancelled in the chosen way. Only closing asks a question, answered No. No row
    // reaches the database. Otherwise the screen is back on P in consultation with five rows, and
    // Next reaches T, the code after P.
    void nuovaRigaAnnullata() {
        QFETCH(QString, modo);
        RisponditoreProva risposte;
        QMdiArea area;
        area.show();
        QPointer<TfrProva> maschera = new TfrProva(m_db->db());
        QMdiSubWindow* finestra = TfrSysDBForm::apri(maschera, &area);
        // Waiting for activation gives the widgets real focus, which the keyboard steps below rely
        // on.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QVERIFY(maschera->tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("P")));

        maschera->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        // After New, focus is inside the grid's viewport, in the editor of the new row.
        QVERIFY(maschera->Griglia->viewport()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Return closes the cell's editor once events run
        scriviDescrizione(*maschera, QStringLiteral("Nuovo tipo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Return closes the cell's editor once events run
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("SDESCRIZIONE")).toString(),
                 QStringLiteral("Nuovo tipo"));

        if (modo == QLatin1String("pulsante")) {
            maschera->DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
        } else if (modo == QLatin1String("esc")) {
            QTest::keyClick(maschera->Griglia, Qt::Key_Escape);
        } else {
            risposte.accoda(Risposta::No);
            QVERIFY(finestra->close());
        }
        // Lets the queued reactions to the cancel, the key press or the close run before anything
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(risposte.testi(), modo == QLatin1String("chiusura")
                                       ? QStringList{QStringLiteral("Conferma salvataggio dati.")}
                                       : QStringList{});
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TIPODONAZIONI")).toInt(), 5);
        QVERIFY(descrizioneSalvata(QStringLiteral("Q")).isEmpty());
        // The screen is freed by a posted deferred-delete event; processing it here shows whether
        // closing removed it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (modo == QLatin1String("chiusura")) {
            QVERIFY(maschera.isNull());
            return;
        }
        QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Consultazione);
        QVERIFY(!maschera->modificato());
        QCOMPARE(maschera->tbSysForm->numeroRighe(), 5);
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("P"));
        QCOMPARE(maschera->Griglia->currentIndex().row(), maschera->tbSysForm->riga());
        // And the screen goes on working.
        QVERIFY(maschera->tbSysForm->Next());
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("T"));
    }

    // Nothing typed in the new row: every way out drops it without a word
    // (no "No Fields to update", no check of the screen).
    void nuovaRigaIntatta_data() {
        QTest::addColumn<QString>("modo");
        QTest::newRow("Annulla") << "annulla";
        QTest::newRow("Salva") << "salva";
        QTest::newRow("clic su un'altra riga") << "clic";
    }
    // Starting on D, New adds a row into which nothing is typed. Cancel, Save and a click on
    // another row must each drop it without a message, back in consultation with five rows. After
    // the click the screen stays on X; otherwise it returns to D.
    void nuovaRigaIntatta() {
        QFETCH(QString, modo);
        RisponditoreProva risposte;
        auto maschera = apri();
        QVERIFY(QTest::qWaitForWindowActive(maschera.get()));
        QVERIFY(maschera->tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("D")));
        maschera->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Inserimento);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // closes the cell's editor only
        if (modo == QLatin1String("annulla")) {
            maschera->DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
        } else if (modo == QLatin1String("salva")) {
            maschera->DBNav->pulsante(NavigatoreDB::Salva)->trigger();
        } else {
            // The new row sits where D was: X is the last row.
            const QModelIndex x = maschera->tbSysForm->index(5, 1);
            QTest::mouseClick(maschera->Griglia->viewport(), Qt::LeftButton, {},
                              maschera->Griglia->visualRect(x).center());
        }
        QCoreApplication::processEvents();
        QCOMPARE(risposte.testi(), QStringList{});
        QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Consultazione);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TIPODONAZIONI")).toInt(), 5);
        QCOMPARE(maschera->tbSysForm->numeroRighe(), 5);
        QCOMPARE(maschera->tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(),
                 modo == QLatin1String("clic") ? QStringLiteral("X") : QStringLiteral("D"));
        QCOMPARE(maschera->Griglia->currentIndex().row(), maschera->tbSysForm->riga());
    }

    // A move refused by the screen's check leaves the grid on the row in
    // insert, highlighted, so that the next keys go where the edit is.
    void spostamentoRifiutatoRestaSullaRiga() {
        // The new row gets code Q but no description. A click on another row runs the screen's
        // check, which refuses the move with one message.
        RisponditoreProva risposte;
        auto maschera = apri();
        QVERIFY(QTest::qWaitForWindowActive(maschera.get()));
        maschera->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Return closes the cell's editor once events run
        // nuova is the row in insert mode, which the grid must still show as current and as the
        // only selected row after the refused move.
        const int nuova = maschera->tbSysForm->riga();
        // Row 3 is a row other than the one in insert mode.
        const QModelIndex altra = maschera->tbSysForm->index(3, 1);
        QTest::mouseClick(maschera->Griglia->viewport(), Qt::LeftButton, {},
                          maschera->Griglia->visualRect(altra).center());
        QCoreApplication::processEvents();
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Impossibile proseguire. Descrizione mancante!")});
        QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Inserimento);
        QCOMPARE(maschera->tbSysForm->riga(), nuova);
        QCOMPARE(maschera->Griglia->currentIndex().row(), nuova);
        QCOMPARE(maschera->Griglia->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(maschera->Griglia->selectionModel()->selectedRows().first().row(), nuova);
        // The refused move writes nothing, so the table still has its five seeded rows.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_TIPODONAZIONI")).toInt(), 5);
    }

    // "Salva" takes no focus: the text still in the cell's editor is saved too.
    void salvaConLaCellaAncoraAperta() {
        // The description is still in its open editor when Save is pressed. No message is
        // expected, and Q must be stored with "Nuovo tipo".
        RisponditoreProva risposte;
        auto maschera = apri();
        QVERIFY(QTest::qWaitForWindowActive(maschera.get()));
        maschera->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Return closes the cell's editor once events run
        scriviDescrizione(*maschera, QStringLiteral("Nuovo tipo"));
        QVERIFY(maschera->Griglia->viewport()->isAncestorOf(QApplication::focusWidget()));
        maschera->DBNav->pulsante(NavigatoreDB::Salva)->trigger();
        QVERIFY2(risposte.richieste().isEmpty(), qPrintable(risposte.testi().join('|')));
        QCOMPARE(maschera->tbSysForm->stato(), TabellaDati::Stato::Consultazione);
        QCOMPARE(descrizioneSalvata(QStringLiteral("Q")), QStringLiteral("Nuovo tipo"));
    }

    // The keyboard starts in the grid, not on the navigator or "Livello";
    // "Nuovo" and "Modifica" open the row's first cell for typing.
    void fuoco() {
        // Once the screen is active the grid has focus. After New, and after Cancel then Modify,
        // focus is inside the grid's viewport, in a cell editor on the table's current row.
        auto maschera = apri();
        QVERIFY(QTest::qWaitForWindowActive(maschera.get()));
        QCOMPARE(QApplication::focusWidget(), maschera->Griglia);
        maschera->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QVERIFY(maschera->Griglia->viewport()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(maschera->Griglia->currentIndex().row(), maschera->tbSysForm->riga());
        maschera->DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
        maschera->DBNav->pulsante(NavigatoreDB::Modifica)->trigger();
        QVERIFY(maschera->Griglia->viewport()->isAncestorOf(QApplication::focusWidget()));
    }

    // For a 1280x800 screen, 800x500 is kept as it is, and 1300x900 is reduced to 1160x650.
    void geometria_data() {
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<QSize>("ridotta");
        QTest::newRow("entra") << QSize(800, 500) << QSize(800, 500);
        QTest::newRow("troppo larga e alta") << QSize(1300, 900) << QSize(1160, 650);
    }
    // posizione keeps the stored top-left (30, 40) only when the size fits and the third argument
    // is false. A reduced size, or true, gives (0, 0).
    void geometria() {
        QFETCH(QSize, dimensione);
        QFETCH(QSize, ridotta);
        QCOMPARE(GeometriaMaschera::ridotta(dimensione, QSize(1280, 800)), ridotta);
        QCOMPARE(GeometriaMaschera::posizione(QRect(QPoint(30, 40), dimensione), QSize(1280, 800), false),
                 ridotta == dimensione ? QPoint(30, 40) : QPoint(0, 0));
        QCOMPARE(GeometriaMaschera::posizione(QRect(QPoint(30, 40), dimensione), QSize(1280, 800), true),
                 QPoint(0, 0));
    }
};

QTEST_MAIN(TstMascheraBase)
#include "tst_maschera_base.moc"
