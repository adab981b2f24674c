// Draws the table screen base offscreen in its main states and saves one PNG
// per state, to look at after a change of layout:
//   QT_QPA_PLATFORM=offscreen FIREBIRD_LOCK=... mostra_maschere [cartella]
#include "DatabaseDiProva.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TABLevelDlg.h"
#include "TfrFiltro.h"
#include "TfrProva.h"
#include "TfrTrova.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTableWidget>
#include <QTextStream>

namespace {

// Processes pending events so layout and painting are done before the widget is grabbed. It prints
// the outcome per file and returns it, so main can fold every save into its exit code.
bool salva(QWidget* widget, const QString& cartella, const QString& nome) {
    QApplication::processEvents();
    const QString file = QDir(cartella).filePath(nome + QStringLiteral(".png"));
    const bool ok = widget->grab().save(file);
    QTextStream(stdout) << (ok ? "salvata " : "NON salvata ") << file << Qt::endl;
    return ok;
}

// The dialogs the screen opens are children of it: after pending events run, the first child of
// that type is returned. A null result means the dialog did not open, and that state is skipped.
template <typename Dialogo> Dialogo* dialogoAperto(QWidget* maschera) {
    QApplication::processEvents();
    return maschera->findChild<Dialogo*>();
}

} // namespace

// Settings are redirected into the output folder, so the screens' saved settings stay there. The
// RisponditoreProva created here answers any message box the screens raise.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString cartella =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/screens-shots");
    QDir().mkpath(cartella);
    RisponditoreProva risposte;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(cartella).filePath(QStringLiteral("impostazioni")));
    sessione().NomeProgramma = QStringLiteral("MostraMaschere");

    DatabaseDiProva db;
    if (!db.valido()) {
        QTextStream(stderr) << db.errore() << Qt::endl;
        return 1;
    }
    // Six donation types, three with BINCREMENTA "S" and three with "N", so the grid and the
    // filter have rows to show.
    const char* const tipi[][3] = {{"A", "Aferesi", "S"},        {"D", "Sangue intero", "S"},
                                   {"P", "Plasma", "S"},         {"T", "Piastrine", "N"},
                                   {"M", "Multicomponent", "N"}, {"E", "Eritrociti", "N"}};
    for (const auto& t : tipi) {
        QSqlQuery q(db.db());
        q.prepare(QStringLiteral("INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA, "
                                 "BSTAMPAETICHETTE) VALUES (?, ?, ?, 'N')"));
        for (const char* valore : t)
            q.addBindValue(QString::fromUtf8(valore));
        q.exec();
    }

    QMdiArea area;
    area.resize(1000, 620);
    area.show();
    auto* maschera = new TfrProva(db.db());
    QMdiSubWindow* finestra = TfrSysDBForm::apri(maschera, &area);
    finestra->resize(760, 480);
    QApplication::processEvents();
    bool ok = salva(&area, cartella, QStringLiteral("1-consultazione"));

    // Editing state with a changed description, saved and then cancelled so the next states start
    // from consultation.
    maschera->tbSysForm->Edit();
    maschera->tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Plasmaferesi"));
    ok &= salva(finestra, cartella, QStringLiteral("2-modifica"));
    maschera->Annulla();

    maschera->Filtra();
    if (auto* filtro = dialogoAperto<TfrFiltro>(maschera)) {
        // Row 1 of the filter grid gets "P*" in its value column before the dialog is saved and
        // accepted; the next picture shows the screen with that filter applied.
        filtro->grdCampi->item(1, TfrFiltro::ColValore)->setText(QStringLiteral("P*"));
        ok &= salva(filtro, cartella, QStringLiteral("3-dialogo-filtro"));
        filtro->accept();
    }
    ok &= salva(finestra, cartella, QStringLiteral("4-filtro-attivo"));

    maschera->DBNav->pulsante(NavigatoreDB::CercaSpecifico)->trigger();
    if (auto* trova = dialogoAperto<TfrTrova>(maschera)) {
        // Searches for "zz" before saving the search dialog.
        trova->edValore->setText(QStringLiteral("zz"));
        trova->cerca();
        ok &= salva(trova, cartella, QStringLiteral("5-trova"));
        trova->reject();
    }

    maschera->btnLevelClick();
    if (auto* livello = dialogoAperto<TABLevelDlg>(maschera)) {
        ok &= salva(livello, cartella, QStringLiteral("6-livello"));
        livello->reject();
    }

    // A TB_FORMS row for "frProva" with minimum level 1, and operator level 3. A second screen
    // opened in that state is saved as the consultation-only picture.
    db.esegui(QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frProva', 1)"));
    sessione().LivelloOperatore = 3;
    auto* consultazione = new TfrProva(db.db());
    QMdiSubWindow* seconda = TfrSysDBForm::apri(consultazione, &area);
    seconda->resize(760, 480);
    QApplication::processEvents();
    ok &= salva(seconda, cartella, QStringLiteral("7-sola-consultazione"));
    // Exits with 1 if any PNG could not be saved.
    return ok ? 0 : 1;
}
