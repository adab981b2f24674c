#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

/// Who may enter: operators log in with code and password; the operators
/// screen and the screen levels ask for the password of a level-0 operator
/// or the installation's service code.
namespace Accesso {

/// A group of the section, as offered at login.
struct GruppoSezione {
    int id = 0;
    QString nome;
};

/// The section the login shows: its number and name (first TB_AZIENDA row)
/// and its groups in number order.
struct SezioneLogin {
    int idSezione = 0;
    QString nome;
    QList<GruppoSezione> gruppi;
};

SezioneLogin LeggiSezione(QSqlDatabase db);

/// The section's number (first TB_AZIENDA row); 0 when none is set.
int IdSezione(QSqlDatabase db);

/// The operator's level when code (trimmed, compared exactly) and password
/// match a stored operator; nothing otherwise.
std::optional<int> VerificaOperatore(QSqlDatabase db, const QString& codice, const QString& password);

/// True when the text is the password of some level-0 operator or the
/// section's own service code (see CodiceServizioValido).
bool PasswordAmministratore(QSqlDatabase db, const QString& password);

/// True when the text, upper-cased, is the section's own service code; or,
/// on a database that has no operator yet (the first start), the
/// installation's service code. Anyone may read the installation's default,
/// so it opens nothing once the section has operators.
bool CodiceServizioValido(QSqlDatabase db, const QString& codice);

/// True when the section has chosen its own service code.
bool CodiceServizioScelto(QSqlDatabase db);

/// Shortest service code the section may choose.
constexpr int kLunghezzaMinimaCodice = 8;

/// Keeps the section's own service code (as a one-way hash, never the text),
/// replacing the earlier one. Refuses a code shorter than kLunghezzaMinimaCodice
/// or equal to the installation's, with the reason in errore.
[[nodiscard]] bool ScegliCodiceServizio(QSqlDatabase db, const QString& codice, QString* errore);

/// The operators screen may be edited, and the maintenance procedures
/// unlocked, only by a level-0 operator (or at the first start, when the
/// service code stands in for him).
bool AmministrazioneConsentita(int livelloOperatore);

/// True when the operators table has at least one row.
bool CiSonoOperatori(QSqlDatabase db);

} // namespace Accesso
