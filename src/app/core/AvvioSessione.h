#pragma once

#include <QSqlDatabase>
#include <QString>

/// What the database says about the menus and the journal when the main
/// window first shows.
namespace AvvioSessione {

/// TB_SYSMENU: menu 4 governs "&Tabelle", menu 5 "&Anagrafiche".
struct MenuAbilitati {
    bool letti = false; ///< false when TB_SYSMENU could not be read
    bool tabelle = false;
    bool anagrafiche = false;
};
MenuAbilitati LeggiMenuAbilitati(QSqlDatabase db);

/// Journal rows not yet sent, or taken into a sending that did not finish;
/// -1 when the journal cannot be read.
int MovimentiDaInviare(QSqlDatabase db);

/// The start-up warning for that many rows waiting.
QString AvvisoMovimentiDaInviare(int movimenti);

/// True when the operator is the installation's service operator (exact match).
bool OperatoreDiServizio(const QString& operatore);

} // namespace AvvioSessione
