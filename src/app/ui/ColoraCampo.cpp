/*
 * Colours entry fields through the palette's Base role, according to focus and editability.
 * ColorazioneCampi is installed as an event filter: on focus in it calls ColoraCampoAttivo, on
 * focus out ColoraCampo. segui also paints each field once, so it starts in its resting colour.
 */
#include "ColoraCampo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

void impostaSfondo(QWidget* campo, const QColor& colore) {
    QPalette tavolozza = campo->palette();
    tavolozza.setColor(QPalette::Base, colore);
    campo->setPalette(tavolozza);
}

} // namespace

bool CampoSolaLettura(const QWidget* campo) {
    // A disabled field counts as read-only whatever its type. Widget types not listed here, such
    // as combo boxes, count as editable.
    if (!campo->isEnabled())
        return true;
    if (auto* riga = qobject_cast<const QLineEdit*>(campo))
        return riga->isReadOnly();
    if (auto* testo = qobject_cast<const QTextEdit*>(campo))
        return testo->isReadOnly();
    if (auto* testo = qobject_cast<const QPlainTextEdit*>(campo))
        return testo->isReadOnly();
    if (auto* numero = qobject_cast<const QAbstractSpinBox*>(campo))
        return numero->isReadOnly();
    return false;
}

void ColoraCampoAttivo(QWidget* campo) {
    if (!campo || qobject_cast<QCheckBox*>(campo) || CampoSolaLettura(campo))
        return;
    impostaSfondo(campo, kColoreFuoco);
}

void ColoraCampo(QWidget* campo) {
    if (!campo)
        return;
    if (CampoSolaLettura(campo)) {
        impostaSfondo(campo, kColoreSolaLettura);
    } else if (qobject_cast<QCheckBox*>(campo)) {
        if (QWidget* genitore = campo->parentWidget()) {
            QPalette tavolozza = campo->palette();
            tavolozza.setColor(QPalette::Window, genitore->palette().color(QPalette::Window));
            campo->setPalette(tavolozza);
        }
    } else {
        // Restores the application's Base colour for this widget's class, which replaces any focus
        // colour.
        impostaSfondo(campo, QApplication::palette(campo).color(QPalette::Base));
    }
}

void ColorazioneCampi::segui(const QList<QWidget*>& campi) {
    for (QWidget* campo : campi) {
        campo->installEventFilter(this);
        ColoraCampo(campo);
    }
}

bool ColorazioneCampi::eventFilter(QObject* oggetto, QEvent* evento) {
    if (auto* campo = qobject_cast<QWidget*>(oggetto)) {
        if (evento->type() == QEvent::FocusIn)
            ColoraCampoAttivo(campo);
        else if (evento->type() == QEvent::FocusOut)
            ColoraCampo(campo);
    }
    // No event is consumed: each one continues to the field as usual after being coloured.
    return QObject::eventFilter(oggetto, evento);
}
