/*
 * Writes dBASE fixture files for the import tests. The field lists fix the layout of each
 * register. scriviRegistri writes DONATORI, DATIDON and SIMPATIZ into a folder that already
 * exists, and scriviDonazioni writes one donation file per donor code into a folder it creates.
 * Each function returns false as soon as one ScriviDbf call fails, and the later files are then
 * not written.
 */
#pragma once

#include "ScriviDbf.h"

#include <QDir>

// The old program's registers as the import tests use them: four donors in
// DONATORI (one without DATIDON), three supporters, two donation files.
namespace RegistriDiProva {

// Each field is a name, a dBASE type ('N' numeric, 'C' character, 'D' date) and a width; CODICE is
// repeated in DATIDON and gives the names of the donation files.
const QList<CampoDbf> kDonatori{{"CODICE", 'N', 6}, {"COGNOME", 'C', 30},   {"NOME", 'C', 30},
                                {"IN", 'C', 30},    {"INDIRIZZO", 'C', 40}, {"CAP", 'C', 5},
                                {"CITTA", 'C', 30}, {"PROVINCIA", 'C', 2},  {"STATO", 'C', 1}};
const QList<CampoDbf> kDatiDon{{"CODICE", 'N', 6},     {"TESSERA", 'N', 6},  {"SESSO", 'C', 1},
                               {"NATO_IL", 'D', 8},    {"NATO_A", 'C', 30},  {"TELEFONO", 'C', 15},
                               {"PROFESSIO", 'C', 30}, {"GRUPPO", 'C', 1},   {"RH", 'C', 1},
                               {"SOTTOGR1", 'C', 5},   {"SOTTOGR2", 'C', 1}, {"SOTTOGR3", 'C', 1},
                               {"DON_INI", 'N', 4},    {"IND_DONAZ", 'N', 2}};
const QList<CampoDbf> kSimpatiz{{"COGNOME", 'C', 30}, {"NOME", 'C', 30},  {"INDIRIZZO", 'C', 40},
                                {"CAP", 'C', 5},      {"CITTA", 'C', 30}, {"PROVINCIA", 'C', 2},
                                {"TELEFONO", 'C', 15}};
// Date fields are eight characters wide and are written as yyyyMMdd strings such as "20200110".
const QList<CampoDbf> kDonazioni{{"DONAZIONE", 'D', 8}, {"TIPO", 'C', 1}};

// DONATORI as a DOS program wrote it (no language byte: code page 850),
// DATIDON and SIMPATIZ from Windows (1252), DATIDON with a lower-case name.
inline bool scriviRegistri(const QString& cartella) {
    // Donor codes are written out of order (3, 1, 2, 4).
    const QDir dir(cartella);
    return ScriviDbf(dir.filePath("DONATORI.DBF"), kDonatori,
                     {{"3", "Bianchi", "Luca", "", "Via Roma 1", "03100", "Frosinone", "FR", "X"},
                      {"1", "D'Angelo", "Niccol\x95", "", "Piazza Duomo 2", "03043", "Cassino", "FR", ""},
                      {"2", "Rossi", "Maria", "Verdi", "", "", "", "", "P"},
                      {"4", "Senza", "Dati", "", "", "", "", "", ""}}) &&
           ScriviDbf(dir.filePath("datidon.dbf"), kDatiDon,
                     {{"1", "101", "M", "19800315", "Citt\xE0 di Castello", "0776123", "Operaio", "1", "+",
                       "+-+-+", "1", "0", "5", "4"},
                      {"2", "102", "F", "", "", "", "", "", "-", "+-+", "", "", "0", "0"},
                      {"3", "103", "M", "", "", "", "", "6", "+", "", "", "1", "", "12"}},
                     "LDID/87") &&
           ScriviDbf(dir.filePath("Simpatiz.DBF"), kSimpatiz,
                     {{"Conti", "Rita", "", "", "Citt\xE0", "", ""},
                      {"anselmi", "Piero", "", "", "", "", ""},
                      {"Bruno", "Ugo", "", "", "", "", ""}},
                     "LDID/87");
}

// Two donations for code 1 go in 1.DBF and one for code 2 goes in 2.dbf; the two names differ in
// the case of the extension.
inline bool scriviDonazioni(const QString& cartella) {
    // mkpath creates the folder and any missing parents; its result is not checked here.
    QDir().mkpath(cartella);
    return ScriviDbf(QDir(cartella).filePath("1.DBF"), kDonazioni, {{"20200110", "D"}, {"20200520", "D"}}) &&
           ScriviDbf(QDir(cartella).filePath("2.dbf"), kDonazioni, {{"20210301", "P"}});
}

} // namespace RegistriDiProva
