#pragma once

#include <QSqlDatabase>
#include <QString>

/// The donation counters (BINCREMENTA, IICREMENTALE, IDONAZIONI_NEW) are
/// kept by the triggers of TB_DONAZIONI. A transaction that sets this
/// context variable of its own runs without them, so a rebuild or a bulk
/// load does the counting once at the end, while every other workstation's
/// transactions keep their triggers.
namespace ContatoriDonazioni {

/// Name of the transaction-level context variable the triggers look at.
inline const QString kContesto = QStringLiteral("LUMA_SENZA_CONTATORI");

/// Switches the triggers off for the transaction open on db, and for it only;
/// they come back with its end, committed or not. False, with the engine's
/// text, when no transaction could take the mark.
[[nodiscard]] bool Sospendi(QSqlDatabase db, QString* errore);

} // namespace ContatoriDonazioni
