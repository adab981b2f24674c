/*
 * Main window: an MDI area as the central widget and a "?" menu whose Informazioni entry shows the
 * program name with the database version held in the session.
 */
#include "TMainForm.h"

#include "Messaggio.h"
#include "Sessione.h"

#include <QMdiArea>
#include <QMenuBar>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Donatori"));
    setCentralWidget(m_area);
    m_area->setBackground(QColor(96, 112, 128));
    QMenu* aiuto = menuBar()->addMenu(QStringLiteral("&?"));
    aiuto->addAction(QStringLiteral("&Informazioni"), this, &TMainForm::mostraInformazioni);
    resize(1100, 720);
}

void TMainForm::mostraInformazioni() {
    Messaggio(QStringLiteral("Donatori\nVersione ") + sessione().VersioneDB.testo(),
              QStringLiteral("Informazioni"), Pulsanti::Ok, Icona::Informazione);
}
