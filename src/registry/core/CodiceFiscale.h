#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

/// The Italian tax code of a person (16 characters): its form, its check
/// character and what it says of sex and birth date. No database: the
/// screens, luma and the stored-code check all use it.
namespace CodiceFiscale {

enum class Stato {
    Vuoto,          ///< nothing typed: nothing to check
    Valido,         ///< form and check character right
    FormaErrata,    ///< not 16 characters of the right kinds in the right places
    ControlloErrato ///< the form is right, the check character is not
};

struct Esito {
    Stato stato = Stato::Vuoto;
    QString codice; ///< upper case, without spaces
    QString motivo; ///< why it is not valid, for the operator
    QChar sesso;    ///< 'M' or 'F' (valid codes only)
    QDate nascita;  ///< the birth date it says, the century taken as the
                    ///< latest not after today (valid codes only)
};

/// The code's form and check character. Letters standing for digits in the
/// codes given to namesakes (L M N P Q R S T U V for 0–9) are accepted.
Esito Verifica(const QString& codice);

/// An eleven-digit code (a firm's, the same as its VAT number) with its
/// check digit right.
bool NumeroValido(const QString& codice);

/// The check character the first 15 characters call for.
QChar CarattereControllo(const QString& primi15);

/// The three letters of a surname and of a name.
QString CodiceCognome(const QString& cognome);
QString CodiceNome(const QString& nome);

/// Where a valid code disagrees with what is known of the person (anything
/// empty is not compared): one sentence each, for a warning the operator
/// may overrule. The birth year is compared by its last two digits.
QStringList Discordanze(const Esito& esito, const QString& cognome, const QString& nome, const QString& sesso,
                        const QDate& nascita);

} // namespace CodiceFiscale
