/*
 * Turns a message request into a QMessageBox and maps the pressed button back to a Risposta. crea
 * builds the box without showing it. rispondi parents the box to the active window, runs it
 * modally and translates the result, including closing without a button.
 */
#include "RisponditoreFinestre.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconaDi(Icona icona) {
    switch (icona) {
    case Icona::Errore:
        return QMessageBox::Critical;
    case Icona::Avviso:
        return QMessageBox::Warning;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Informazione:
        return QMessageBox::Information;
    }
    // Reached only for a value outside the listed cases; the box then has no icon.
    return QMessageBox::NoIcon;
}

QList<QMessageBox::StandardButton> pulsantiDi(Pulsanti pulsanti) {
    switch (pulsanti) {
    case Pulsanti::Ok:
        return {QMessageBox::Ok};
    case Pulsanti::OkCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case Pulsanti::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case Pulsanti::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    }
    // A value outside the listed cases gets a single Ok button.
    return {QMessageBox::Ok};
}

} // namespace

std::unique_ptr<QMessageBox> RisponditoreFinestre::crea(const RichiestaMessaggio& richiesta,
                                                        QWidget* genitore) {
    QString testo = richiesta.testo;
    // Each carriage return, alone or before a newline, becomes one newline. For example,
    // "a\r\nb\rc" becomes "a\nb\nc". The "\r\n" pass comes first so a pair does not become two
    // breaks.
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto box = std::make_unique<QMessageBox>(iconaDi(richiesta.icona), richiesta.titolo, testo,
                                             QMessageBox::NoButton, genitore);
    const QList<QMessageBox::StandardButton> pulsanti = pulsantiDi(richiesta.pulsanti);
    for (QMessageBox::StandardButton pulsante : pulsanti)
        box->addButton(pulsante);
    // secondoPredefinito makes the second button the default when there is more than one, for
    // example No for YesNo. With Ok alone the first button stays the default.
    box->setDefaultButton(pulsanti.value(richiesta.secondoPredefinito && pulsanti.size() > 1 ? 1 : 0));
    if (!richiesta.dettagli.isEmpty())
        box->setDetailedText(richiesta.dettagli);
    return box;
}

Risposta RisponditoreFinestre::rispondi(const RichiestaMessaggio& richiesta) {
    // The box is owned by the unique_ptr and destroyed when rispondi returns.
    const std::unique_ptr<QMessageBox> box = crea(richiesta, QApplication::activeWindow());
    switch (box->exec()) {
    case QMessageBox::Cancel:
        return Risposta::Cancel;
    case QMessageBox::Yes:
        return Risposta::Yes;
    case QMessageBox::No:
        return Risposta::No;
    case QMessageBox::Ok:
        return Risposta::Ok;
    default:
        // Closing the box with Escape or the title bar is its "no" answer.
        return richiesta.pulsanti == Pulsanti::Ok      ? Risposta::Ok
               : richiesta.pulsanti == Pulsanti::YesNo ? Risposta::No
                                                       : Risposta::Cancel;
    }
}
