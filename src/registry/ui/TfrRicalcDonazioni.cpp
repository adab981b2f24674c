/*
 * Runs the donation recalculation on this window's database when the button is pressed, and shows
 * its progress and outcome. During the run the button is disabled and the wait cursor is shown.
 * The progress callback updates the donor count and the bar, then processes pending non-input
 * events so the window repaints. A failed run resets the bar and reports the error. A successful
 * run writes the counts of renumbered donations and corrected totals.
 */
#include "TfrRicalcDonazioni.h"

#include "Messaggio.h"
#include "RicalcoloDonazioni.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TfrRicalcDonazioni::TfrRicalcDonazioni(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Ricalcolo Totali Donazioni"));
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(new QLabel(QStringLiteral("Donatori"), this), 0, 0);
    lbContatore = new QLabel(this);
    lbContatore->setObjectName(QStringLiteral("lbContatore"));
    lbContatore->setMinimumWidth(80);
    griglia->addWidget(lbContatore, 0, 1);
    pbAvanzamento = new QProgressBar(this);
    pbAvanzamento->setObjectName(QStringLiteral("pbAvanzamento"));
    pbAvanzamento->setValue(0);
    griglia->addWidget(pbAvanzamento, 1, 0, 1, 3);
    butAvviaRicalc = new QPushButton(QStringLiteral("Avvia Ricalcolo"), this);
    butAvviaRicalc->setObjectName(QStringLiteral("butAvviaRicalc"));
    griglia->addWidget(butAvviaRicalc, 2, 2);
    lbEsito = new QLabel(this);
    lbEsito->setObjectName(QStringLiteral("lbEsito"));
    griglia->addWidget(lbEsito, 3, 0, 1, 3);
    griglia->setColumnStretch(2, 1);
    griglia->setRowStretch(4, 1);
    connect(butAvviaRicalc, &QPushButton::clicked, this, &TfrRicalcDonazioni::AvviaRicalcolo);
    resize(420, 160);
}

void TfrRicalcDonazioni::AvviaRicalcolo() {
    butAvviaRicalc->setEnabled(false);
    lbEsito->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RicalcoloDonazioni ricalcolo(m_db);
    // The bar's maximum is kept at least 1, so with zero donors it shows full (1 of 1) and never
    // divides by a zero range. The count label shows the total, not the donors already done.
    ricalcolo.suAvanzamento = [this](int fatti, int totale) {
        lbContatore->setText(QString::number(totale));
        pbAvanzamento->setMaximum(qMax(1, totale));
        pbAvanzamento->setValue(totale == 0 ? 1 : fatti);
        // Input events are left out, so the operator cannot click or type into the application
        // while the recalculation is running.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    const EsitoRicalcolo esito = ricalcolo.Esegui();
    // The cursor and the button are restored before the outcome is examined, so both are restored
    // on success and on failure alike.
    QApplication::restoreOverrideCursor();
    butAvviaRicalc->setEnabled(true);
    // On failure the bar goes back to empty and the result label stays cleared.
    if (!esito.riuscito) {
        pbAvanzamento->setValue(0);
        Messaggio(QStringLiteral("Ricalcolo non riuscito: nulla è stato cambiato.\n") + esito.errore,
                  QStringLiteral("Ricalcolo Totali Donazioni"), Pulsanti::Ok, Icona::Errore);
        return;
    }
    lbEsito->setText(QStringLiteral("Ricalcolo completato: %1 donazioni e %2 totali corretti.")
                         .arg(esito.donazioniRinumerate)
                         .arg(esito.donatoriCorretti));
}
