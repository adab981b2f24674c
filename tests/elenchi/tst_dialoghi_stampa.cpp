// The list dialogs of the Stampe menu: defaults, the rules between their
// fields, OK opening the preview of the list they compose, and the
// print-choice dialog through the dialog door.
#include "EseguiDialogo.h"
#include "FixtureElenchi.h"
#include "Fotografia.h"
#include "GrigliaTipiDonazione.h"
#include "RisponditoreProva.h"
#include "SceltaOrdine.h"
#include "Sessione.h"
#include "TfrAnteprima.h"
#include "TfrSceltaStampa.h"
#include "TfrTipoStampaBenemerenze.h"
#include "TfrTipoStampaDonazioni.h"
#include "TfrTipoStampaDonazioniPeriodo.h"
#include "TfrTipoStampaNuoviDonatori.h"
#include "TfrTipoStampaTraguardi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Collects the top-level preview windows that are still visible. Closed previews drop out because
// of the visibility check, so once cleanup closes them the count starts again from zero.
QList<TfrAnteprima*> anteprime() {
    QList<TfrAnteprima*> aperte;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrAnteprima*>(w); a && a->isVisible())
            aperte << a;
    return aperte;
}

// Joins the text of every element on every page, one element per line. Expected fragments can then
// be found with contains, whichever page or element holds them.
QString testoDocumento(const DocumentoReport& documento) {
    QString tutto;
    for (const auto& pagina : documento.pagine)
        for (const auto& elemento : pagina.elementi)
            tutto += elemento.oggetto.testo + QLatin1Char('\n');
    return tutto;
}

// Each dialog as the operator would fill it.
std::unique_ptr<TfrTipoStampaElenco> compila(const QString& quale) {
    // The 2024 bounds here match the "dal 01/01/2024 al 31/12/2024" texts in
    // confermaMostraAnteprima_data. Any name not matched below, "benemerenze" included, gets an
    // unfilled benemerenze dialog.
    const QDate inizio(2024, 1, 1);
    const QDate fine(2024, 12, 31);
    if (quale == QLatin1String("donazioni")) {
        auto d = std::make_unique<TfrTipoStampaDonazioni>();
        // The same day for both dates yields the "Del Giorno 01/03/2024" subtitle that the data
        // row expects.
        d->dtDal->setDate(QDate(2024, 3, 1));
        d->dtAl->setDate(QDate(2024, 3, 1));
        d->grTipoDonazioni->seleziona({QStringLiteral("D")});
        d->rgOrdine->rbDonatore->setChecked(true);
        return d;
    }
    if (quale == QLatin1String("periodo")) {
        auto d = std::make_unique<TfrTipoStampaDonazioniPeriodo>();
        d->dtDal->setDate(inizio);
        d->dtAl->setDate(fine);
        // The expected subtitle for this selection reads "Tipo Esami,Sangue Intero".
        d->grTipoDonazioni->seleziona({QStringLiteral("D"), QStringLiteral("E")});
        d->spMinimo->setValue(3);
        d->chkDettaglio->setChecked(true);
        return d;
    }
    if (quale == QLatin1String("nuovi donatori")) {
        auto d = std::make_unique<TfrTipoStampaNuoviDonatori>();
        d->dtDal->setDate(inizio);
        d->dtAl->setDate(fine);
        return d;
    }
    if (quale == QLatin1String("traguardi")) {
        auto d = std::make_unique<TfrTipoStampaTraguardi>();
        d->dtDal->setDate(inizio);
        d->dtAl->setDate(fine);
        d->cbA->setCurrentIndex(1);
        d->chkCitta->setChecked(true);
        // The city is typed in lower case, and the preview is expected to show "Città di CASSINO".
        d->edCitta->setText(QStringLiteral("cassino"));
        return d;
    }
    return std::make_unique<TfrTipoStampaBenemerenze>();
}

} // namespace

// Every test shares one fixture database, built once in initTestCase and dropped in
// cleanupTestCase.
class TstDialoghiStampa : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

private slots:
    // The database must be valid before Riempi fills it. It is then made the current data module,
    // and the section id is set on the session before any dialog is built.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(FixtureElenchi::Riempi(*m_db));
        TDataMod::impostaCorrente(&m_db->dataMod());
        sessione().IdSezione = 7;
    }
    // Runs after each test function and each data row. It closes every preview so that the next
    // "exactly one preview" check is not thrown off by an earlier one. It also resets the group id
    // that confermaMostraAnteprima sets per row.
    void cleanup() {
        for (TfrAnteprima* a : anteprime())
            a->close();
        sessione().IdGruppoSezione = 0;
    }
    // Clears the current data module before destroying the database that owns it.
    void cleanupTestCase() {
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }

    // Dialogs are built and read without being filled, so only their constructors' defaults are
    // checked.
    void predefiniti() {
        const QDate oggi = QDate::currentDate();
        TfrTipoStampaDonazioni donazioni;
        QCOMPARE(donazioni.windowTitle(), QStringLiteral("Stampa Donazioni"));
        QCOMPARE(donazioni.dtDal->date(), oggi);
        QCOMPARE(donazioni.dtAl->date(), oggi);
        // Four donation types are selected by default.
        QCOMPARE(donazioni.grTipoDonazioni->selezionati().size(), 4);
        QVERIFY(donazioni.rgOrdine->rbTessera->isChecked());
        QVERIFY(donazioni.chkIntestazione->isChecked());

        TfrTipoStampaDonazioniPeriodo periodo;
        QCOMPARE(periodo.cbStato->currentText(), QStringLiteral("Tutti"));
        QCOMPARE(periodo.spMinimo->value(), 1);
        QCOMPARE(periodo.spMinimo->maximum(), 999);
        QVERIFY(!periodo.chkDettaglio->isChecked());

        TfrTipoStampaNuoviDonatori nuovi;
        // The new-donors dialog defaults to the whole current year.
        QCOMPARE(nuovi.dtDal->date(), QDate(oggi.year(), 1, 1));
        QCOMPARE(nuovi.dtAl->date(), QDate(oggi.year(), 12, 31));

        TfrTipoStampaTraguardi traguardi;
        QCOMPARE(traguardi.cbDa->currentText(), QStringLiteral("Bronzo"));
        QCOMPARE(traguardi.cbA->currentText(), QStringLiteral("Oro"));
        // The city field starts hidden; compila checks chkCitta before typing a city.
        QVERIFY(traguardi.edCitta->isHidden());
    }

    // quale picks the dialog in compila, gruppo becomes the session's IdGruppoSezione, and testi
    // lists the fragments that must appear in the preview text.
    void confermaMostraAnteprima_data() {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QStringList>("testi");
        QTest::newRow("donazioni")
            << "donazioni" << 0
            << QStringList{"ELENCO DONAZIONI",
                           "Del Giorno 01/03/2024 - Tipo Sangue Intero - Ordinati per Donatore", "BIANCHI"};
        // Group 1 adds " - Centro" to the list title.
        QTest::newRow("donazioni di un gruppo")
            << "donazioni" << 1 << QStringList{"ELENCO DONAZIONI - Centro"};
        QTest::newRow("periodo") << "periodo" << 0
                                 << QStringList{"DONAZIONI EFFETTUATE dal 01/01/2024 al 31/12/2024",
                                                "Tipo Esami,Sangue Intero - Ordinati per Tessera",
                                                "01/08/2024"};
        QTest::newRow("nuovi donatori")
            << "nuovi donatori" << 0 << QStringList{"Periodo dal 01/01/2024 al 31/12/2024", "VERDI"};
        QTest::newRow("traguardi") << "traguardi" << 0
                                   << QStringList{"Periodo dal 01/01/2024 al 31/12/2024 Città di CASSINO",
                                                  "Argento"};
        QTest::newRow("benemerenze") << "benemerenze" << 0 << QStringList{"ELENCO BENEMERENZE", "BIANCHI"};
    }
    void confermaMostraAnteprima() {
        QFETCH(QString, quale);
        QFETCH(int, gruppo);
        QFETCH(QStringList, testi);
        sessione().IdGruppoSezione = gruppo;
        const std::unique_ptr<TfrTipoStampaElenco> dialogo = compila(quale);
        dialogo->show();
        // The responder is created before the click, so any message that OK raises is recorded. An
        // empty list means OK went through without complaint.
        RisponditoreProva risponditore;
        dialogo->btnOk->click();
        QCOMPARE(risponditore.testi(), QStringList());
        // Exactly one preview is expected, because cleanup closed the one from the previous row.
        QCOMPARE(anteprime().size(), 1);
        const QString testo = testoDocumento(anteprime().first()->documento());
        for (const QString& atteso : testi)
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + "\n" + testo));
        // The dialog stays for the next list.
        QVERIFY(dialogo->isVisible());
        fotografa(dialogo.get(), dialogo->objectName());
    }

    // Clearing every type disables OK. Calling conferma directly must still open no preview, so
    // the rule holds beyond the button's enabled state.
    void senzaTipiNienteOk() {
        TfrTipoStampaDonazioniPeriodo dialogo;
        dialogo.grTipoDonazioni->clearSelection();
        QVERIFY(!dialogo.btnOk->isEnabled());
        dialogo.conferma();
        QVERIFY(anteprime().isEmpty());
        dialogo.grTipoDonazioni->seleziona({QStringLiteral("P")});
        QVERIFY(dialogo.btnOk->isEnabled());
    }

    // The fixture has no new donors in 2022, so conferma shows the message and opens no preview.
    void nessunNuovoDonatore() {
        TfrTipoStampaNuoviDonatori dialogo;
        dialogo.dtDal->setDate(QDate(2022, 1, 1));
        dialogo.dtAl->setDate(QDate(2022, 12, 31));
        RisponditoreProva risponditore;
        dialogo.conferma();
        QCOMPARE(risponditore.testi(), QStringList{"Nessun Nuovo Donatore Trovato!"});
        QVERIFY(anteprime().isEmpty());
    }

    // Raising cbDa above cbA pulls cbA up to 2. A later attempt to lower cbA below cbDa is snapped
    // back to 2. Dates behave alike: a start after the end, or an end before the start, leaves the
    // two dates equal.
    void intervalliCoerenti() {
        TfrTipoStampaTraguardi traguardi;
        traguardi.cbA->setCurrentIndex(0);
        traguardi.cbDa->setCurrentIndex(2);
        QCOMPARE(traguardi.cbA->currentIndex(), 2);
        traguardi.cbA->setCurrentIndex(1);
        QCOMPARE(traguardi.cbA->currentIndex(), 2);

        TfrTipoStampaNuoviDonatori nuovi;
        nuovi.dtDal->setDate(nuovi.dtAl->date().addDays(5));
        QCOMPARE(nuovi.dtDal->date(), nuovi.dtAl->date());
        nuovi.dtAl->setDate(nuovi.dtDal->date().addDays(-5));
        QCOMPARE(nuovi.dtAl->date(), nuovi.dtDal->date());
    }

    // The box starts checked, so the first click turns printing of the heading off. That change
    // reaches both the session and the list the dialog composes. The second click restores the
    // session.
    void caselaIntestazione() {
        TfrTipoStampaBenemerenze dialogo;
        dialogo.chkIntestazione->click();
        QVERIFY(!sessione().StampaIntestazione);
        QVERIFY(!dialogo.elenco().intestazione);
        dialogo.chkIntestazione->click();
        QVERIFY(sessione().StampaIntestazione);
    }

    // scelta is what esegui must return; messaggi lists the messages expected from it.
    void sceltaStampa_data() {
        QTest::addColumn<int>("pulsante"); // 0 Cancel, -1 OK with no choice, else the choice then OK
        QTest::addColumn<int>("scelta");
        QTest::addColumn<QStringList>("messaggi");
        QTest::newRow("seconda") << 2 << 2 << QStringList();
        QTest::newRow("annulla") << 0 << 0 << QStringList();
        // OK with no choice checked returns 0 and raises the message.
        QTest::newRow("nessuna") << -1 << 0 << QStringList{"Nessun Report di Stampa Selezionato!"};
    }
    void sceltaStampa() {
        QFETCH(int, pulsante);
        QFETCH(int, scelta);
        QFETCH(QStringList, messaggi);
        // Three choices; the first button is checked when the dialog opens.
        TfrSceltaStampa dialogo(QStringLiteral("frTipoStampaConsegne"),
                                QStringLiteral("Tipo Stampa consegne"),
                                {"Elenco Consegne", "Elenco Consegnati", "Elenco Da Consegnare"});
        QVERIFY(dialogo.rgTipo->button(1)->isChecked());
        // Installs a runner that drives the dialog instead of running it modally. The previous
        // runner is kept so it can be put back.
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([pulsante](QDialog& d) {
            auto& s = static_cast<TfrSceltaStampa&>(d);
            if (pulsante == 0) {
                s.reject();
            } else {
                // The heading box is unchecked on every OK path. The final check shows that
                // accepting writes it to the session and cancelling does not.
                s.chkIntestazione->setChecked(false);
                // An exclusive QButtonGroup refuses to uncheck its checked button. Exclusivity is
                // therefore dropped for the -1 case, so that no choice is left checked.
                s.rgTipo->setExclusive(pulsante > 0);
                s.rgTipo->button(1)->setChecked(false);
                if (pulsante > 0)
                    s.rgTipo->button(pulsante)->setChecked(true);
                s.accept();
            }
            // Returning the dialog's result lets esegui tell accept from reject.
            return s.result();
        });
        RisponditoreProva risponditore;
        // Set to true first, so the last comparison shows whether the dialog overwrote it.
        sessione().StampaIntestazione = true;
        QCOMPARE(dialogo.esegui(), scelta);
        // The runner is restored before the checks. A failing QCOMPARE returns early and would
        // otherwise leave this lambda installed for later tests.
        ImpostaEsecutoreDialoghi(precedente);
        QCOMPARE(risponditore.testi(), messaggi);
        QCOMPARE(sessione().StampaIntestazione, pulsante == 0);
    }
};

QTEST_MAIN(TstDialoghiStampa)
#include "tst_dialoghi_stampa.moc"
