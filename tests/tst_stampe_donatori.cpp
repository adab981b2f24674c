// The donor screen's printouts as the operator starts them: the print choice
// and filter, the pending edit saved first, the forms' buttons and their
// insert-form question, the permit's stored document.
#include "Anteprima.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrAnteprima.h"
#include "TfrDonatori.h"
#include "TfrFiltro.h"
#include "TfrInserireModulo.h"
#include "TfrStampaPermesso.h"
#include "TfrTipoStampaDonatori.h"
#include "VariabiliSessione.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

namespace {

// Returns the first visible top-level preview window, or nullptr if there is none. Tests use it to
// tell whether a print run reached the preview.
TfrAnteprima* anteprima() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrAnteprima*>(w); a && a->isVisible())
            return a;
    return nullptr;
}

} // namespace

class TstStampeDonatori : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Handed to FornitoreVariabili in initTestCase. As a member it stays alive for the whole test
    // case.
    VariabiliSessione m_variabili;
    // Object names of the dialogs in the order they were run. init clears it before each test.
    QStringList m_dialoghi;

    // Records each dialog, answers it as `rispondi` says.
    void esegui(const std::function<int(QDialog&)>& rispondi) {
        // Every dialog the screen runs goes through this hook instead of its own event loop.
        // rispondi is captured by value so it outlives this call. The hook returns the result the
        // answer left on the dialog.
        ImpostaEsecutoreDialoghi([this, rispondi](QDialog& d) {
            m_dialoghi << d.objectName();
            return rispondi(d);
        });
    }

private slots:
    // The session is set before any screen is built. The three donors differ only in surname, and
    // only card 2 is ROSSI, so a ROS* filter selects exactly one.
    void initTestCase() {
        FornitoreVariabili::imposta(&m_variabili);
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        sessione().LivelloOperatore = 0;
        sessione().OperatoreCorrente = QStringLiteral("mario");
        sessione().IdSezione = 7;
        sessione().IdGruppoSezione = 0;
        for (int t = 1; t <= 3; ++t)
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, "
                                            "SSESSO, DNATO_IL, IDSTATO, BVERIFICATO, IDGRUPPOSEZIONE) VALUES "
                                            "(%1, %1, '%2', 'ANNA', 'F', '1980-01-01', 'A', 'S', 0)")
                                 .arg(t)
                                 .arg(t == 2 ? QStringLiteral("ROSSI") : QStringLiteral("BIANCHI"))));
    }
    void init() { m_dialoghi.clear(); }
    void cleanup() {
        // Passing an empty function restores normal dialog running. Closing previews lets the next
        // test's anteprima() start from none.
        ImpostaEsecutoreDialoghi({});
        ChiudiAnteprime();
    }
    void cleanupTestCase() { m_db.reset(); }

    // Choosing print type 3 leads to the filter dialog. Its grid has 19 rows, and the value column
    // of row 2 receives the ROS* pattern.
    void elencoFiltrato() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QString titoloFiltro;
        int campi = 0;
        esegui([&](QDialog& d) {
            if (auto* scelta = qobject_cast<TfrTipoStampaDonatori*>(&d)) {
                scelta->rgTipo->button(3)->setChecked(true);
                scelta->accept();
            } else if (auto* filtro = qobject_cast<TfrFiltro*>(&d)) {
                titoloFiltro = filtro->windowTitle();
                campi = filtro->grdCampi->rowCount();
                filtro->grdCampi->item(2, TfrFiltro::ColValore)->setText(QStringLiteral("ROS*"));
                filtro->accept();
            }
            // Returning the dialog's own result reports Accepted or Rejected exactly as accept or
            // reject left it.
            return d.result();
        });
        s.Stampa(ModoStampa::Anteprima);
        QCOMPARE(m_dialoghi, (QStringList{"frTipoStampaDonatori", "Filtro"}));
        QCOMPARE(titoloFiltro, QStringLiteral("Filtra i dati per la stampa"));
        QCOMPARE(campi, 19);
        TfrAnteprima* a = anteprima();
        QVERIFY(a);
        // The run must reach the preview without any message box.
        QVERIFY(risposte.testi().isEmpty());
    }

    // Rejecting the first dialog ends the print. No filter is asked for, no preview opens and no
    // message is shown.
    void sceltaAnnullata() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        esegui([](QDialog& d) {
            d.reject();
            return d.result();
        });
        s.Stampa(ModoStampa::Anteprima);
        QCOMPARE(m_dialoghi, QStringList{"frTipoStampaDonatori"});
        QVERIFY(!anteprima());
        QVERIFY(risposte.testi().isEmpty());
    }

    // Both form buttons ask through TfrInserireModulo. Only the donation form has a date field,
    // since edData is null for the exams form. Rejecting stops each print.
    void moduloAnnullatoNonStampa() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.butDonazione->isEnabled());
        QStringList moduli;
        esegui([&](QDialog& d) {
            if (auto* modulo = qobject_cast<TfrInserireModulo*>(&d))
                moduli << modulo->lbModulo->text() +
                              (modulo->edData ? QStringLiteral(" con data") : QString());
            d.reject();
            return d.result();
        });
        s.donazioneClick();
        s.esamiClick();
        QCOMPARE(moduli, (QStringList{"Foglio Donazione con data", "Foglio Esami"}));
        QVERIFY(risposte.testi().isEmpty());
    }

    // The permit dialog is accepted with a document number, and the insert-form question that
    // follows is rejected. The number must still be written to the donor's row.
    void permessoMemorizzaIlDocumento() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        esegui([](QDialog& d) {
            if (auto* permesso = qobject_cast<TfrStampaPermesso*>(&d)) {
                permesso->edNumDoc->setText(QStringLiteral("CA00001"));
                permesso->accept();
            } else {
                d.reject();
            }
            return d.result();
        });
        s.permessoClick();
        QCOMPARE(m_dialoghi, (QStringList{"frStampaPermesso", "frInserireModulo"}));
        const int tessera = s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt();
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SNUMDOC0 FROM TB_DONATORI WHERE ITESSERA = %1").arg(tessera))
                .toString(),
            QStringLiteral("CA00001"));
        // The screen shows the stored document after the refresh.
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("SNUMDOC0")).toString().trimmed(),
                 QStringLiteral("CA00001"));
    }

    // A right-click on a form button emits modelloDaModificare with the name of that button's
    // template.
    void tastoDestroApreIlModello() {
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        QSignalSpy spia(&s, &TfrDonatori::modelloDaModificare);
        emit s.butPermesso->customContextMenuRequested({});
        emit s.butEsami->customContextMenuRequested({});
        QCOMPARE(spia.size(), 2);
        QCOMPARE(spia.at(0).at(0).toString(), QStringLiteral("Permesso"));
        QCOMPARE(spia.at(1).at(0).toString(), QStringLiteral("Esami"));
        // A screen opened with "P" hides the permit button.
        TfrDonatori pensionati(QStringLiteral("P"), nullptr, m_db->db());
        QVERIFY(pensionati.butPermesso->isHidden());
    }
};

QTEST_MAIN(TstStampeDonatori)
#include "tst_stampe_donatori.moc"
