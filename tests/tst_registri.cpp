// Supporters and family units: the record screen, its printouts, and the
// rules that build and dissolve families.
#include "Anteprima.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "NucleiFamiliari.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "SottotitoloFiltro.h"
#include "TfrConsegne.h"
#include "TfrFiltro.h"
#include "TfrNucleiFamigl.h"
#include "TfrSceltaStampa.h"
#include "TfrSimpatizzanti.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

// All tests share one database made in initTestCase; most clear the tables they use before filling
// them.
class TstRegistri : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }
    void cleanupTestCase() {
        // Clears any dialog function a test left set, so later code shows dialogs normally.
        ImpostaEsecutoreDialoghi({});
        m_db.reset();
    }

    // Each case gives the filter criteria, the ordering and the expected subtitle: a range reads
    // "> di from < di to", a value ending in '*' reads "inizia con" without the star, a plain
    // value reads "= a"; other values give only the caption. Criteria are joined by " - " and the
    // ordering is added last, alone when there are no criteria.
    void sottotitoli_data() {
        QTest::addColumn<QList<CriterioFiltro>>("criteri");
        QTest::addColumn<QString>("ordine");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("cap da-a") << QList<CriterioFiltro>{{"SCAP", {}, "20100", "20199"}} << "Cognome"
                                  << "C.A.P. : > di 20100 < di 20199 - Ordinati per Cognome";
        QTest::newRow("inizia e uguale")
            << QList<CriterioFiltro>{{"SCOGNOME", "Ros*", {}, {}}, {"SCITTA", "Milano", {}, {}}} << "Città"
            << "Cognome : inizia con \"Ros\" - Città : = a \"Milano\" - Ordinati per Città";
        QTest::newRow("altro tipo") << QList<CriterioFiltro>{{"SNOME", "*na*", {}, {}}} << "Cognome"
                                    << "Nome : - Ordinati per Cognome";
        QTest::newRow("nessuno") << QList<CriterioFiltro>{} << "Cognome"
                                 << "Ordinati per Cognome";
    }
    void sottotitoli() {
        QFETCH(QList<CriterioFiltro>, criteri);
        QFETCH(QString, ordine);
        QFETCH(QString, atteso);
        // Captions for the field names; only fields listed here get a caption.
        const QMap<QString, QString> etichette{{"SCOGNOME", "Cognome :"},
                                               {"SNOME", "Nome :"},
                                               {"SCAP", "C.A.P. :"},
                                               {"SCITTA", "Città :"},
                                               {"SPROVINCIA", "Provincia :"}};
        QCOMPARE(SottotitoloFiltro(criteri, etichette, ordine), atteso);
    }

    void schedaSimpatizzante() {
        RisponditoreProva risposte;
        // One supporter with code 1 and BSEDELUMA 'S'; the generator is set to 1 so the next new
        // supporter gets code 2.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SCAP, BSEDELUMA) "
                                        "VALUES (1, 'Zeta', '20150', 'S')")));
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_SIMPATIZZANTI_ID TO 1")));
        TfrSimpatizzanti schermata(nullptr, m_db->db());
        schermata.show();
        // campi maps each field name to the widget bound to it.
        auto* cognome = static_cast<QLineEdit*>(schermata.campi.value(QStringLiteral("SCOGNOME")));
        // Typing while browsing changes nothing.
        QVERIFY(cognome->isReadOnly());
        // While browsing, the fields are read-only and typing starts no edit.
        QTest::keyClicks(cognome, QStringLiteral("X"));
        QVERIFY(!schermata.tbSysForm->inModifica());

        // Insert makes the fields editable and disables the surname search until the record is
        // saved.
        QVERIFY(schermata.tbSysForm->Insert());
        QVERIFY(!cognome->isReadOnly());
        QVERIFY(!schermata.edCercaCognome->isEnabled());
        cognome->setText(QStringLiteral("D'Angelo"));
        // editingFinished is emitted by hand, since setText does not emit it; the values are then
        // also set on the form directly.
        Q_EMIT cognome->editingFinished();
        schermata.tbSysForm->impostaValore(QStringLiteral("SCOGNOME"), QStringLiteral("D'Angelo"));
        schermata.tbSysForm->impostaValore(QStringLiteral("SCAP"), QStringLiteral("20100"));
        // The generator gives code 2, and a new supporter whose box was never touched is saved
        // with BSEDELUMA 'N'.
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(schermata.tbSysForm->valore(QStringLiteral("ICODICE")).toInt(), 2);
        QCOMPARE(m_db->valore(QStringLiteral("SELECT BSEDELUMA FROM TB_SIMPATIZZANTI WHERE ICODICE = 2"))
                     .toString(),
                 QStringLiteral("N"));
        QVERIFY(schermata.edCercaCognome->isEnabled());

        // The list of a postcode range, through the choice and the print filter.
        ImpostaEsecutoreDialoghi([](QDialog& dialogo) {
            if (auto* scelta = qobject_cast<TfrSceltaStampa*>(&dialogo))
                scelta->rgTipo->button(3)->setChecked(true);
            if (auto* filtro = qobject_cast<TfrFiltro*>(&dialogo)) {
                filtro->grdCampi->item(2, TfrFiltro::ColDa)->setText(QStringLiteral("20100"));
                filtro->grdCampi->item(2, TfrFiltro::ColA)->setText(QStringLiteral("20199"));
            }
            dialogo.accept();
            return dialogo.result();
        });
        schermata.Stampa(ModoStampa::Anteprima);
        // No message must appear; a true result from ChiudiAnteprime is taken as a preview having
        // been opened.
        QVERIFY2(risposte.richieste().isEmpty(), qPrintable(risposte.testi().join(QLatin1Char('|'))));
        QVERIFY(ChiudiAnteprime());
        // Cancel prints nothing.
        ImpostaEsecutoreDialoghi([](QDialog& dialogo) {
            dialogo.reject();
            return dialogo.result();
        });
        schermata.Stampa(ModoStampa::Anteprima);
        QVERIFY(!ChiudiAnteprime());
    }

    // Right after saving a new supporter the focus is still in a field: the
    // search boxes then find, and never write into the supporter shown.
    void ricercaDopoIlSalvataggioNonModifica() {
        RisponditoreProva risposte;
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME, MNOTE) "
                                            "VALUES (1, 'Abate', 'Anna', 'Socia dal 1990')")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME) VALUES (2, 'Bertoni', 'Ugo')")));
        // The generator is set to 2 so the supporter typed below gets code 3.
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_SIMPATIZZANTI_ID TO 2")));
        TfrSimpatizzanti schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        auto* cognome = static_cast<QLineEdit*>(schermata.campi.value(QStringLiteral("SCOGNOME")));

        // "Nuovo" puts the focus in the surname field.
        schermata.DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QCOMPARE(QApplication::focusWidget(), cognome);
        QTest::keyClicks(cognome, QStringLiteral("Zanetti"));
        // Enter goes on to the next field, the name.
        QTest::keyClick(cognome, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), schermata.campi.value(QStringLiteral("SNOME")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ida"));
        // Saving ends the edit and stores the name typed in the field that still had the focus.
        schermata.DBNav->pulsante(NavigatoreDB::Salva)->trigger();
        QVERIFY(!schermata.tbSysForm->inModifica());
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SNOME FROM TB_SIMPATIZZANTI WHERE ICODICE = 3")).toString(),
            QStringLiteral("Ida"));

        // For each search box: focus is put in a record field, the box is clicked and text typed;
        // no edit starts and nothing is marked changed.
        for (QLineEdit* ricerca : {schermata.edCercaCognome, schermata.edCercaNome}) {
            schermata.campi.value(QStringLiteral("SNOME"))->setFocus();
            QTest::mouseClick(ricerca, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), ricerca);
            QTest::keyClicks(ricerca, ricerca == schermata.edCercaCognome ? QStringLiteral("ab")
                                                                          : QStringLiteral("ug"));
            QVERIFY(!schermata.tbSysForm->inModifica());
            QVERIFY(!schermata.modificato());
        }
        // "ug" in the name search leaves Bertoni current.
        QCOMPARE(schermata.tbSysForm->valore(QStringLiteral("SCOGNOME")).toString(),
                 QStringLiteral("Bertoni"));
        // Moving through the records changes none of them, as the three rows read back show.
        QVERIFY(schermata.tbSysForm->First());
        QVERIFY(schermata.tbSysForm->Last());
        const QStringList attesi{QStringLiteral("Abate/Anna"), QStringLiteral("Bertoni/Ugo"),
                                 QStringLiteral("Zanetti/Ida")};
        for (int codice = 1; codice <= 3; ++codice)
            QCOMPARE(m_db->valore(QStringLiteral("SELECT TRIM(SCOGNOME) || '/' || TRIM(SNOME) FROM "
                                                 "TB_SIMPATIZZANTI WHERE ICODICE = %1")
                                      .arg(codice))
                         .toString(),
                     attesi.at(codice - 1));
        QVERIFY(risposte.richieste().isEmpty());

        // A supporter without notes shows none, not the previous one's.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("ICODICE"), 1));
        QCOMPARE(schermata.edNote->toPlainText(), QStringLiteral("Socia dal 1990"));
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("ICODICE"), 2));
        QCOMPARE(schermata.edNote->toPlainText(), QString());
        QVERIFY(!schermata.tbSysForm->inModifica());
    }

    // Escape from a field drops the new supporter or the edit, as "Annulla"
    // does, not only the text of the field.
    void escapeDaUnCampoDelSimpatizzante_data() {
        // Escape is tried on a new record and on an edit of the existing one.
        QTest::addColumn<bool>("nuovo");
        QTest::newRow("nuovo") << true;
        QTest::newRow("modifica") << false;
    }
    void escapeDaUnCampoDelSimpatizzante() {
        QFETCH(bool, nuovo);
        RisponditoreProva risposte;
        // Only Abate/Anna exists; the generator is set to 1 so a new record would get code 2.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME) VALUES (1, 'Abate', 'Anna')")));
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_SIMPATIZZANTI_ID TO 1")));
        TfrSimpatizzanti schermata(nullptr, m_db->db());
        schermata.show();
        // The window is made active so keys reach it and focus moves as in use.
        QApplication::setActiveWindow(&schermata);
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        schermata.DBNav->pulsante(nuovo ? NavigatoreDB::Nuovo : NavigatoreDB::Modifica)->trigger();
        QTest::qWait(5);
        auto* nome = static_cast<QLineEdit*>(schermata.campi.value(QStringLiteral("SNOME")));
        nome->setFocus();
        // Select all, so in the edit case the typed text replaces "Anna" rather than adding to it.
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("Ida"));
        // Escape leaves edit mode with nothing changed: the table still holds only "1Anna" and the
        // field shows Anna again.
        QTest::keyClick(nome, Qt::Key_Escape);
        QTest::qWait(5);
        QVERIFY(!schermata.tbSysForm->inModifica());
        QVERIFY(!schermata.modificato());
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT LIST(ICODICE || SNOME) FROM TB_SIMPATIZZANTI")).toString(),
            QStringLiteral("1Anna"));
        QCOMPARE(nome->text(), QStringLiteral("Anna"));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Tab and Enter go through the supporter's fields in the order they are shown.
    void ordineDeiCampi() {
        TfrSimpatizzanti schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        schermata.DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        // The list starts from the field focused by "Nuovo".
        QStringList ordine{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 12; ++i) {
            // Enter in the entry fields, Tab in every other one and on the check box.
            const bool casella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), casella && i % 2 ? Qt::Key_Return : Qt::Key_Tab);
            QWidget* campo = QApplication::focusWidget();
            // The check box is recorded by a fixed label instead of its object name.
            ordine << (campo == static_cast<QWidget*>(schermata.ckSedeLuma) ? QStringLiteral("Sede LUMA")
                                                                            : campo->objectName());
        }
        QCOMPARE(ordine,
                 (QStringList{"SCOGNOME", "SNOME", "SCODFISC", "SPARTIVA", "Sede LUMA", "SINDIRIZZO", "SCAP",
                              "SCITTA", "SPROVINCIA", "STELEFONO", "STELEFONO2", "STELEFONO3", "SEMAIL"}));
        schermata.DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
    }

    // Printing saves the supporter being typed, the field still in the focus included.
    void stampaSalvaQuelloCheSiStaScrivendo() {
        // The table is emptied so the only surname left must be the one typed.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI")));
        RisponditoreProva risposte;
        TfrSimpatizzanti schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        schermata.DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        // Types into the surname field and leaves the focus there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Verdi"));
        // Every dialog is rejected, so no print follows; the record must be saved all the same.
        ImpostaEsecutoreDialoghi([](QDialog& dialogo) {
            dialogo.reject();
            return dialogo.result();
        });
        schermata.Stampa(ModoStampa::Anteprima);
        // Cleared right away so later code shows dialogs normally.
        ImpostaEsecutoreDialoghi({});
        QVERIFY(!schermata.tbSysForm->inModifica());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT SCOGNOME FROM TB_SIMPATIZZANTI")).toString(),
                 QStringLiteral("Verdi"));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Whatever the order of the operator's clicks, a member is never a head
    // and a head never has ID_FAMIGLIA of his own. Each step: go to head
    // "capo", choose donor "scelto", "Aggiungi ".
    void invariantiDeiNuclei_data() {
        QTest::addColumn<QList<QPoint>>("passi");
        QTest::newRow("il nuovo membro diventa capo") << QList<QPoint>{{1, 2}, {2, 3}};
        QTest::newRow("capo nella propria famiglia") << QList<QPoint>{{1, 1}};
        QTest::newRow("capo di un altro capo") << QList<QPoint>{{1, 2}, {3, 1}};
        QTest::newRow("catena") << QList<QPoint>{{2, 3}, {1, 2}, {3, 4}, {4, 1}};
        QTest::newRow("membro in due famiglie") << QList<QPoint>{{1, 3}, {2, 3}, {2, 1}};
    }
    void invariantiDeiNuclei() {
        QFETCH(QList<QPoint>, passi);
        // Four donors with cards and codes 1 to 4, none in a family.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        for (int tessera = 1; tessera <= 4; ++tessera)
            QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME) "
                                                "VALUES (%1, %1, 'Cognome%1')")
                                     .arg(tessera)));
        RisponditoreProva risposte;
        TfrNucleiFamigl schermata(nullptr, m_db->db());
        schermata.show();
        for (const QPoint& passo : passi) {
            // A donor who is no longer a head cannot be reached as one.
            if (!schermata.tbSysForm->Locate(QStringLiteral("ITESSERA"), passo.x()))
                continue;
            schermata.scegliDonatore(passo.y());
            schermata.Aggiungi();
            // First rule: no donor's family is his own card. Second: no member's head is himself
            // in a family.
            QCOMPARE(
                m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA = ITESSERA"))
                    .toInt(),
                0);
            QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI M JOIN TB_DONATORI C ON "
                                                 "C.ITESSERA = M.ID_FAMIGLIA WHERE C.ID_FAMIGLIA <> 0"))
                         .toInt(),
                     0);
            // The heads shown are the donors without a family, read again.
            QCOMPARE(schermata.tbSysForm->numeroRighe(),
                     m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA IS NULL "
                                                 "OR ID_FAMIGLIA = 0"))
                         .toInt());
        }
        // Only the two refusals of the screen were ever shown.
        for (const QString& testo : risposte.testi())
            QVERIFY2(testo.startsWith(QStringLiteral("ATTENZIONE! ")), qPrintable(testo));
        // A head whose card is in a family meanwhile (another workstation) takes no members.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET ID_FAMIGLIA = NULL")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET ID_FAMIGLIA = 1 WHERE ITESSERA = 2")));
        QString errore;
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 2, 3, &errore),
                 NucleiFamiliari::Esito::CapoInAltroNucleo);
    }

    // The family screen never edits a donor: clicking its fields and then
    // typing in a search box leaves nothing to save on closing.
    void nucleiMaiInModifica() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        // One donor whose surname must still be Rossi after the typing below.
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME) VALUES (70, 70, 'Rossi', 'Ada')")));
        RisponditoreProva risposte;
        TfrNucleiFamigl schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        // Found by object name: the donor's surname field.
        auto* cognome = schermata.findChild<QLineEdit*>(QStringLiteral("SCOGNOME"));
        QTest::mouseClick(cognome, Qt::LeftButton);
        QTest::keyClicks(cognome, QStringLiteral("xx"));
        QTest::mouseClick(schermata.edCercaCognome, Qt::LeftButton);
        QTest::keyClicks(schermata.edCercaCognome, QStringLiteral("dell"));
        QVERIFY(!schermata.tbSysForm->inModifica());
        QVERIFY(!schermata.modificato());
        // close returns true without showing any question.
        QVERIFY(schermata.close());
        QVERIFY(risposte.richieste().isEmpty());
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SCOGNOME FROM TB_DONATORI WHERE ITESSERA = 70")).toString(),
            QStringLiteral("Rossi"));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
    }

    // Entering a drop-down of the donors to add orders it by its own column,
    // keeping the donor chosen.
    void tendineOrdinatePerLaLoroColonna() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        // Cards 1, 2, 3 have codes 3, 1, 2 and surnames Zeta, Alfa, Beta, so each column gives a
        // different order.
        for (const char* donatore : {"(1, 3, 'Zeta')", "(2, 1, 'Alfa')", "(3, 2, 'Beta')"})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME) VALUES ") +
                             QLatin1String(donatore)));
        TfrNucleiFamigl schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        // Card 3 is chosen: surname Beta, code 2.
        schermata.scegliDonatore(3);
        const auto voci = [](QComboBox* tendina) {
            QStringList elenco;
            for (int i = 0; i < tendina->count(); ++i)
                elenco << tendina->itemText(i);
            return elenco;
        };
        // The surname drop-down lists by surname; focusing the card or code drop-down lists it by
        // its own column, and the chosen donor stays card 3, Beta.
        QCOMPARE(voci(schermata.cbCognome), (QStringList{"Alfa", "Beta", "Zeta"}));
        schermata.cbTessera->setFocus();
        QCOMPARE(voci(schermata.cbTessera), (QStringList{"1", "2", "3"}));
        schermata.cbCodice->setFocus();
        QCOMPARE(voci(schermata.cbCodice), (QStringList{"1", "2", "3"}));
        QCOMPARE(schermata.donatoreScelto(), 3);
        QCOMPARE(schermata.cbCognome->currentText(), QStringLiteral("Beta"));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
    }

    // The card drop-down takes exactly the number typed: never a longer
    // one that begins with it; a number nobody has is told; a head of
    // another family, the head himself or a member of another family can be
    // typed and are refused by "Aggiungi " with their reason.
    void tesseraDigitataNeiNuclei() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        // Cards 1, 11, 111 and 12 share leading digits; 21 is made a member of 20's family.
        for (int tessera : {1, 11, 111, 12, 20, 21})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME) "
                                            "VALUES (%1, %1, 'Cognome%1', 'Nome%1')")
                                 .arg(tessera)));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET ID_FAMIGLIA = 20 WHERE ITESSERA = 21")));
        RisponditoreProva risposte;
        TfrNucleiFamigl schermata(nullptr, m_db->db());
        schermata.show();
        QApplication::setActiveWindow(&schermata);
        QVERIFY(QTest::qWaitForWindowActive(&schermata));
        // Head 12 is current.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("ITESSERA"), 12));
        QVERIFY(schermata.cbTessera->isEditable());
        // Selects all, types the number, presses Enter and returns the chosen card, 0 when none.
        const auto digita = [&](const QString& tasti) {
            schermata.cbTessera->setFocus();
            schermata.cbTessera->lineEdit()->selectAll();
            QTest::keyClicks(schermata.cbTessera, tasti);
            QTest::keyClick(schermata.cbTessera, Qt::Key_Return);
            QTest::qWait(5);
            return schermata.donatoreScelto();
        };
        // "11" picks 11 and shows its name; "111" and "1" pick exactly those cards, not one that
        // begins with them.
        QCOMPARE(digita(QStringLiteral("11")), 11);
        QCOMPARE(schermata.lblNome->text(), QStringLiteral("Nome11"));
        QCOMPARE(digita(QStringLiteral("111")), 111);
        QCOMPARE(digita(QStringLiteral("1")), 1);
        QVERIFY(risposte.testi().isEmpty());
        // An unknown number chooses nobody and shows one message.
        QCOMPARE(digita(QStringLiteral("99")), 0);
        QCOMPARE(risposte.testi(), QStringList{"Nessun donatore con n° Tessera 99."});
        const QString capofamiglia = QStringLiteral(
            "ATTENZIONE! Donatore già utilizzato come \nCapofamiglia!\nImpossibile proseguire.");
        const QString altroNucleo = QStringLiteral(
            "ATTENZIONE! Donatore già utilizzato in \naltro nucleo Famigliare!\nImpossibile proseguire.");
        // 20 heads a family, 12 is the current head himself, 21 belongs to 20's family: each can
        // be typed, and Aggiungi refuses it with its own message.
        for (const auto& [tessera, messaggio] :
             {std::pair{QStringLiteral("20"), capofamiglia}, std::pair{QStringLiteral("12"), capofamiglia},
              std::pair{QStringLiteral("21"), altroNucleo}}) {
            risposte.azzera();
            QCOMPARE(digita(tessera), tessera.toInt());
            schermata.btAggiungi->click();
            QTest::qWait(5);
            QCOMPARE(risposte.testi(), QStringList{messaggio});
        }
        // None of the refusals added anyone to 12's family.
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA = 12")).toInt(),
            0);
        // A free donor, 11, is accepted and becomes the only member of 12's family.
        QCOMPARE(digita(QStringLiteral("11")), 11);
        schermata.btAggiungi->click();
        QCOMPARE(m_db->valore(QStringLiteral("SELECT LIST(ITESSERA) FROM TB_DONATORI WHERE ID_FAMIGLIA = 12"))
                     .toString(),
                 QStringLiteral("11"));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
    }

    void stampeConsegne() {
        // One donor with card 7 and one item still not delivered, so each printout has data.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (7, 'Rossi')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (1, 'Borraccia')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_CONSEGNATI (ITESSERA, ICONSEGNA, BCONSEGNATO) "
                                            "VALUES (7, 1, 'N')")));
        RisponditoreProva risposte;
        TfrConsegne schermata(nullptr, m_db->db());
        schermata.show();
        // Each of the three print types is chosen in turn and must open a preview with no message.
        for (int scelta : {1, 2, 3}) {
            ImpostaEsecutoreDialoghi([scelta](QDialog& dialogo) {
                static_cast<TfrSceltaStampa&>(dialogo).rgTipo->button(scelta)->setChecked(true);
                dialogo.accept();
                return dialogo.result();
            });
            schermata.Stampa(ModoStampa::Anteprima);
            QVERIFY2(risposte.richieste().isEmpty(), qPrintable(risposte.testi().join(QLatin1Char('|'))));
            // The print type is the failure text, to tell which choice opened nothing.
            QVERIFY2(ChiudiAnteprime(), qPrintable(QString::number(scelta)));
        }
    }

    void nucleiFamiliari() {
        // Five donors with no families; 12 stays out of every family.
        for (int tessera : {10, 11, 12, 20, 21})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (%1, 'F')")
                                 .arg(tessera)));
        QString errore;
        // Two families: 11 joins 10, 21 joins 20.
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 10, 11, &errore), NucleiFamiliari::Esito::Aggiunto);
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 20, 21, &errore), NucleiFamiliari::Esito::Aggiunto);
        // A head of another family cannot join; nor a member of another family.
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 10, 20, &errore),
                 NucleiFamiliari::Esito::EGiaCapofamiglia);
        // 21 is already in 20's family, so joining 10 is refused.
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 10, 21, &errore),
                 NucleiFamiliari::Esito::InAltroNucleo);
        // CapoDi gives the head for a member and the card itself for a donor in no family.
        QCOMPARE(NucleiFamiliari::CapoDi(m_db->db(), 21), 20);
        QCOMPARE(NucleiFamiliari::CapoDi(m_db->db(), 12), 12);
        // Once removed, 21 is his own head again and can join 10, whose family then counts 2.
        QVERIFY(NucleiFamiliari::Rimuovi(m_db->db(), 21, &errore));
        QCOMPARE(NucleiFamiliari::CapoDi(m_db->db(), 21), 21);
        QCOMPARE(NucleiFamiliari::Aggiungi(m_db->db(), 10, 21, &errore), NucleiFamiliari::Esito::Aggiunto);
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA = 10")).toInt(),
            2);
    }

    void schermataNuclei() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI")));
        // Cards 1 to 3 are in group 5, card 4 in group 6.
        for (const auto& [tessera, gruppo] :
             {std::pair{1, 5}, std::pair{2, 5}, std::pair{3, 5}, std::pair{4, 6}})
            QVERIFY(
                m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, "
                                            "IDGRUPPOSEZIONE) VALUES (%1, %1, 'Cognome%1', 'Nome%1', %2)")
                                 .arg(tessera)
                                 .arg(gruppo)));
        // The session's group limits the screen to group 5; it is put back to 0 at the end.
        sessione().IdGruppoSezione = 5;
        RisponditoreProva risposte;
        auto schermata = std::make_unique<TfrNucleiFamigl>(nullptr, m_db->db());
        schermata->show();
        // The other group's donor is neither a head nor a candidate.
        QCOMPARE(schermata->tbSysForm->numeroRighe(), 3);
        QCOMPARE(schermata->cbTessera->count(), 3);
        // Remove on an empty family does nothing.
        schermata->Rimuovi();
        QVERIFY(risposte.richieste().isEmpty());

        QVERIFY(schermata->tbSysForm->Locate(QStringLiteral("ITESSERA"), 1));
        // Choosing card 2 shows its name in the label.
        schermata->scegliDonatore(2);
        QCOMPARE(schermata->lblNome->text(), QStringLiteral("Nome2"));
        schermata->Aggiungi();
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT ID_FAMIGLIA FROM TB_DONATORI WHERE ITESSERA = 2")).toInt(),
            1);
        // The family grid shows the new member, and the candidates drop to 2 because 2 is now in a
        // family.
        QCOMPARE(schermata->grdFamigliari->model()->rowCount(), 1);
        QCOMPARE(schermata->cbTessera->count(), 2);

        // Head 3 cannot take head 1 into his family.
        QVERIFY(schermata->tbSysForm->Locate(QStringLiteral("ITESSERA"), 3));
        // Head 3 choosing head 1 is refused with the head message, and 3's family stays empty.
        schermata->scegliDonatore(1);
        schermata->Aggiungi();
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("ATTENZIONE! Donatore già utilizzato come \nCapofamiglia!"
                                            "\nImpossibile proseguire.")});
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA = 3")).toInt(),
            0);

        // Finding a member leads to his head; the member left the heads' list.
        QVERIFY(schermata->vaiAlCapoDi(2));
        // vaiAlCapoDi on member 2 leads to his head, card 1.
        QCOMPARE(schermata->tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 1);
        // A new screen reads the heads again: only cards 1 and 3 remain.
        schermata.reset();
        schermata = std::make_unique<TfrNucleiFamigl>(nullptr, m_db->db());
        schermata->show();
        QCOMPARE(schermata->tbSysForm->numeroRighe(), 2);
        sessione().IdGruppoSezione = 0;
    }
};

QTEST_MAIN(TstRegistri)
#include "tst_registri.moc"
