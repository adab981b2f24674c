/*
 * Reads at session start which of two menus TB_SYSMENU marks visible, counts the journal rows
 * still to send, and builds the related warning.
 */
#include "AvvioSessione.h"

#include "Installazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace AvvioSessione {

MenuAbilitati LeggiMenuAbilitati(QSqlDatabase db) {
    MenuAbilitati menu;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT IDMENU FROM TB_SYSMENU WHERE BVISIBILE = 'S' AND IDMENU IN (4, 5)")))
        return menu;
    // Set before the loop: a readable table with neither row visible gives letti true and both
    // menus false.
    menu.letti = true;
    while (q.next()) {
        const int numero = q.value(0).toInt();
        menu.tabelle = menu.tabelle || numero == 4;
        menu.anagrafiche = menu.anagrafiche || numero == 5;
    }
    return menu;
}

int MovimentiDaInviare(QSqlDatabase db) {
    QSqlQuery q(db);
    // Counts the rows whose SINVIATO equals either of the two marker values; a failed query or a
    // missing row gives -1.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI\n"
                               "WHERE SINVIATO = '000000000000000000000000000000'\n"
                               "OR SINVIATO = '111111111111111111111111111111'")) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

QString AvvisoMovimentiDaInviare(int movimenti) {
    return QStringLiteral("ATTENZIONE! Ci sono %1 movimenti da inviare alla sede provinciale!\r Utilizzare "
                          "l'apposita procedura dal menù [Provinciale][Invio Dati]")
        .arg(movimenti);
}

bool OperatoreDiServizio(const QString& operatore) {
    const QString servizio = installazione().operatoreServizio;
    // An empty service operator never matches, not even an empty operator.
    return !servizio.isEmpty() && operatore == servizio;
}

} // namespace AvvioSessione
