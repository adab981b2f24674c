#pragma once

#include <QString>

/// Operator passwords are kept as salted one-way hashes (yescrypt), never in
/// a form that can be turned back into the password.
namespace HashPassword {

/// A new hash of the password, with a fresh random salt; empty on failure.
QString calcola(const QString& password);

/// True when the password matches the stored hash.
bool verifica(const QString& password, const QString& hash);

/// True when the text has the form of a hash made by calcola().
bool eUnHash(const QString& testo);

} // namespace HashPassword
