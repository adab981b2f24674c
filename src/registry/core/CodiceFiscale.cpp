/*
 * Checks and reads Italian tax codes without any database. Verifica upper-cases the text and
 * removes its spaces, then lets formaErrata check every place and the day number. It then compares
 * the last character with CarattereControllo and decodes the birth date and sex. Discordanze
 * starts from a valid Esito and compares it with the letters CodiceCognome and CodiceNome derive,
 * and with the known sex and date. NumeroValido is a separate check on eleven-digit numbers, and
 * nothing is kept between calls.
 */
#include "CodiceFiscale.h"

namespace CodiceFiscale {

namespace {

// Month letters in order: a letter's index plus one is the month Verifica decodes from place 8, so
// "A" is month 1 and "T" month 12.
const QString kMesi = QStringLiteral("ABCDEHLMPRST");
// Letters standing for the digits 0–9 in a namesake's code.
const QString kOmocodia = QStringLiteral("LMNPQRSTUV");
// Positions that hold digits (or their letters) in a code.
constexpr int kPosizioniCifre[] = {6, 7, 9, 10, 12, 13, 14};

// A linear scan of the seven places; numero reads places 6–7 as the year and 9–10 as the day.
bool posizioneCifra(int i) {
    for (int p : kPosizioniCifre) {
        if (p == i)
            return true;
    }
    return false;
}

// Value of a character in an odd place (1st, 3rd, …) of the code.
int valoreDispari(QChar c) {
    // Lookup table indexed by a digit's value or by a letter's offset from 'A'; callers must pass
    // only digits or A–Z, since the table has 26 entries.
    static const int valori[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                   20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    const int indice = c.isDigit() ? c.digitValue() : c.unicode() - 'A';
    return valori[indice];
}

// Even places count a digit as its own value and a letter as its offset from 'A' (A = 0, Z = 25).
int valorePari(QChar c) {
    return c.isDigit() ? c.digitValue() : c.unicode() - 'A';
}

// The digit a place holds, whether written as a digit or as its letter.
int cifra(QChar c) {
    // For example, 'L' gives 0 and 'V' gives 9; a character in neither set gives -1, which
    // formaErrata rules out before any number is read.
    return c.isDigit() ? c.digitValue() : int(kOmocodia.indexOf(c));
}

// Reads two places as one number, omocodia letters included: "4M" gives 4 × 10 + 1 = 41.
int numero(const QString& codice, int da) {
    return cifra(codice.at(da)) * 10 + cifra(codice.at(da + 1));
}

// Plain upper-case letters: accents dropped, everything else left out.
QString lettere(const QString& testo) {
    // The D normal form splits an accented letter into the letter and a combining mark; the mark
    // falls outside A–Z and is dropped, so "Carità" becomes CARITA and "D'Alba" becomes DALBA.
    QString risultato;
    for (QChar c : testo.normalized(QString::NormalizationForm_D).toUpper()) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            risultato += c;
    }
    return risultato;
}

// Only AEIOU are vowels, so Y and every other letter count as consonants.
bool vocale(QChar c) {
    return QStringLiteral("AEIOU").contains(c);
}

void dividi(const QString& testo, QString* consonanti, QString* vocali) {
    for (QChar c : lettere(testo))
        (vocale(c) ? *vocali : *consonanti) += c;
}

// Consonants come first, then vowels, then X padding: consonant "F" and vowel "O" give "FOX", and
// text with no letters gives "XXX".
QString treLettere(const QString& consonanti, const QString& vocali) {
    return (consonanti + vocali + QStringLiteral("XXX")).left(3);
}

// Returns the operator's reason, or an empty string when the form is right; the length is checked
// first so the loop can safely read all 16 places.
QString formaErrata(const QString& codice) {
    if (codice.size() != 16)
        return QStringLiteral("Il codice fiscale deve avere 16 caratteri (ne ha %1).").arg(codice.size());
    for (int i = 0; i < 16; ++i) {
        const QChar c = codice.at(i);
        const bool lettera = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        bool giusto;
        // Digit places take a digit or its omocodia letter, place 8 takes only a month letter, and
        // every other place takes a plain letter.
        if (posizioneCifra(i))
            giusto = c.isDigit() || kOmocodia.contains(c);
        else if (i == 8)
            giusto = kMesi.contains(c);
        else
            giusto = lettera;
        if (!giusto)
            return QStringLiteral(
                       "Il carattere %1 del codice fiscale (\"%2\") non è ammesso in quella posizione.")
                .arg(i + 1)
                .arg(c);
    }
    // Men's days are 1–31 and women's days are the day plus 40, so 41–71; "45" passes and "35" is
    // refused. Only the range is checked here, and a day that does not exist in its month is
    // caught by Verifica.
    const int giorno = numero(codice, 9);
    if (!((giorno >= 1 && giorno <= 31) || (giorno >= 41 && giorno <= 71)))
        return QStringLiteral("Il giorno di nascita del codice fiscale (%1) non esiste.").arg(giorno);
    return {};
}

} // namespace

// Counting from 0, digits at odd indices are doubled, and 9 is taken off when the result is above
// 9; the eleventh digit must bring the sum to a multiple of 10. A sum of 37 calls for (10 − 7) %
// 10 = 3, and a sum of 40 calls for 0. Any non-digit, or a length other than 11, gives false.
bool NumeroValido(const QString& codice) {
    if (codice.size() != 11)
        return false;
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        if (!codice.at(i).isDigit())
            return false;
        int c = codice.at(i).digitValue();
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9)
                c -= 9;
        }
        somma += c;
    }
    return codice.at(10).isDigit() && (10 - somma % 10) % 10 == codice.at(10).digitValue();
}

// Index 0 is the code's first place, an odd one, so even indices go through valoreDispari. The sum
// modulo 26 picks the letter: 30 gives 'A' + 4 = 'E'. Verifica calls this only after formaErrata
// has passed, so the 15 characters are digits or A–Z.
QChar CarattereControllo(const QString& primi15) {
    int somma = 0;
    for (int i = 0; i < 15; ++i)
        somma += (i % 2 == 0) ? valoreDispari(primi15.at(i)) : valorePari(primi15.at(i));
    return QChar(u'A' + somma % 26);
}

Esito Verifica(const QString& codice) {
    Esito esito;
    // Case and spaces are normalised before any check, so the stored codice and every later step
    // see the same text; an all-blank input leaves stato at Vuoto.
    esito.codice = codice.toUpper().remove(QLatin1Char(' ')).trimmed();
    if (esito.codice.isEmpty())
        return esito;
    esito.motivo = formaErrata(esito.codice);
    if (!esito.motivo.isEmpty()) {
        esito.stato = Stato::FormaErrata;
        return esito;
    }
    const QChar atteso = CarattereControllo(esito.codice.left(15));
    if (esito.codice.at(15) != atteso) {
        esito.stato = Stato::ControlloErrato;
        esito.motivo =
            QStringLiteral("Il carattere di controllo del codice fiscale è errato (\"%1\", atteso \"%2\").")
                .arg(esito.codice.at(15))
                .arg(atteso);
        return esito;
    }
    const int anno = numero(esito.codice, 6);
    const int mese = int(kMesi.indexOf(esito.codice.at(8))) + 1;
    int giorno = numero(esito.codice, 9);
    // The sex is read from the day before 40 is taken off.
    const QChar sesso = giorno > 40 ? QLatin1Char('F') : QLatin1Char('M');
    if (giorno > 40)
        giorno -= 40;
    // Takes the latest century that does not put the birth after the current year: a two-digit
    // year above the current year's last two digits falls in the previous century.
    const int oggi = QDate::currentDate().year();
    int secolo = (oggi / 100) * 100;
    if (secolo + anno > oggi)
        secolo -= 100;
    // Day and month can pass their range checks and still form no date, such as day 30 with month
    // letter "B"; then nascita is cleared and the code counts as wrongly formed.
    esito.nascita = QDate(secolo + anno, mese, giorno);
    if (!esito.nascita.isValid()) {
        esito.nascita = QDate();
        esito.stato = Stato::FormaErrata;
        esito.motivo = QStringLiteral("La data di nascita del codice fiscale non esiste.");
        return esito;
    }
    esito.sesso = sesso;
    esito.stato = Stato::Valido;
    return esito;
}

// "Rossi" gives consonants RSS and vowels OI, so "RSS"; "Bo" gives "BOX".
QString CodiceCognome(const QString& cognome) {
    QString consonanti;
    QString vocali;
    dividi(cognome, &consonanti, &vocali);
    return treLettere(consonanti, vocali);
}

// Unlike the surname, a name with four or more consonants skips the second one: "Gianfranco" has
// GNFRNC and gives "GFR". With three consonants or fewer, the surname rule applies.
QString CodiceNome(const QString& nome) {
    QString consonanti;
    QString vocali;
    dividi(nome, &consonanti, &vocali);
    // Four consonants or more: the first, third and fourth.
    if (consonanti.size() >= 4)
        return QString(consonanti.at(0)) + consonanti.at(2) + consonanti.at(3);
    return treLettere(consonanti, vocali);
}

// Returns an empty list for any Esito that is not Valido. A surname or name with no plain letters,
// an empty sex and an invalid date are skipped, not compared. The sex is trimmed and upper-cased
// first, so " f " matches 'F'.
QStringList Discordanze(const Esito& esito, const QString& cognome, const QString& nome, const QString& sesso,
                        const QDate& nascita) {
    QStringList discordanze;
    if (esito.stato != Stato::Valido)
        return discordanze;
    if (!lettere(cognome).isEmpty() && esito.codice.left(3) != CodiceCognome(cognome))
        discordanze << QStringLiteral("Il cognome non corrisponde al codice fiscale (\"%1\", atteso \"%2\").")
                           .arg(esito.codice.left(3), CodiceCognome(cognome));
    if (!lettere(nome).isEmpty() && esito.codice.mid(3, 3) != CodiceNome(nome))
        discordanze << QStringLiteral("Il nome non corrisponde al codice fiscale (\"%1\", atteso \"%2\").")
                           .arg(esito.codice.mid(3, 3), CodiceNome(nome));
    const QString s = sesso.trimmed().toUpper();
    if (!s.isEmpty() && s != QString(esito.sesso))
        discordanze << QStringLiteral("Il sesso (%1) non corrisponde al codice fiscale (%2).")
                           .arg(s)
                           .arg(esito.sesso);
    // Because only the year's last two digits are compared, a birth year that differs by exactly a
    // century raises no warning.
    if (nascita.isValid() &&
        (nascita.year() % 100 != esito.nascita.year() % 100 || nascita.month() != esito.nascita.month() ||
         nascita.day() != esito.nascita.day()))
        discordanze << QStringLiteral("La data di nascita (%1) non corrisponde al codice fiscale (%2).")
                           .arg(nascita.toString(QStringLiteral("dd/MM/yyyy")),
                                esito.nascita.toString(QStringLiteral("dd/MM/yy")));
    return discordanze;
}

} // namespace CodiceFiscale
