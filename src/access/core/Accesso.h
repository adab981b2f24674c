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

/// The operator's level when code (trimmed, compared exactly) and password
/// match a stored operator; nothing otherwise.
std::optional<int> VerificaOperatore(QSqlDatabase db, const QString& codice, const QString& password);

/// True when the text is the password of some level-0 operator, or, upper-cased,
/// the installation's service code.
bool PasswordAmministratore(QSqlDatabase db, const QString& password);

/// True when the operators table has at least one row.
bool CiSonoOperatori(QSqlDatabase db);

} // namespace Accesso
