#pragma once

#include <QSqlDatabase>
#include <QString>

/// Who is working, told to the database on every connection of the process:
/// the history triggers read it from the connection's context, so a change
/// made by the program, by `luma` or by bare SQL is signed with whoever the
/// connection says (nobody, for a connection that never said).
namespace ContestoOperatore {

/// Names of the USER_SESSION context variables the triggers read.
inline constexpr char kOperatore[] = "LUMA_OPERATORE";
inline constexpr char kPostazione[] = "LUMA_POSTAZIONE";
/// USER_TRANSACTION variable of the one transaction allowed to blank personal
/// values in the history (the erasure of an ex-donor, by card number).
inline constexpr char kAnonimizza[] = "LUMA_ANONIMIZZA";

/// The operator of this process from now on (empty: nobody logged in).
void Imposta(const QString& operatore);
QString Operatore();

/// This workstation's name, as the history records it.
QString Postazione();

/// Tells the connection the current operator and workstation. False, with
/// the engine's text, when the connection refused.
bool Applica(QSqlDatabase db, QString* errore = nullptr);

} // namespace ContestoOperatore
