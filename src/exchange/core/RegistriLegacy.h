#pragma once

#include "CartellaDbf.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One record of the old program's files, with where it came from, so that
/// every problem can name the file, the record and the field.
struct RecordLegacy {
    QHash<QString, QString> valori;  ///< field name -> trimmed text
    QHash<QString, QString> origini; ///< field name -> "FILE.DBF, record n"

    QString valore(const QString& campo) const { return valori.value(campo); }
    /// "DATIDON.DBF, record 7, campo NATO_IL".
    QString dove(const QString& campo) const;
};

/// What the old program's files hold, read all at once: the imports check
/// every record before the database is touched.
namespace RegistriLegacy {

inline const QStringList kCampiDonatori{
    QStringLiteral("CODICE"), QStringLiteral("COGNOME"),   QStringLiteral("NOME"),
    QStringLiteral("IN"),     QStringLiteral("INDIRIZZO"), QStringLiteral("CAP"),
    QStringLiteral("CITTA"),  QStringLiteral("PROVINCIA"), QStringLiteral("STATO")};
inline const QStringList kCampiDatiDon{
    QStringLiteral("CODICE"),    QStringLiteral("TESSERA"),  QStringLiteral("SESSO"),
    QStringLiteral("NATO_IL"),   QStringLiteral("NATO_A"),   QStringLiteral("TELEFONO"),
    QStringLiteral("PROFESSIO"), QStringLiteral("GRUPPO"),   QStringLiteral("RH"),
    QStringLiteral("SOTTOGR1"),  QStringLiteral("SOTTOGR2"), QStringLiteral("SOTTOGR3"),
    QStringLiteral("DON_INI"),   QStringLiteral("IND_DONAZ")};
inline const QStringList kCampiSimpatizzanti{QStringLiteral("COGNOME"),   QStringLiteral("NOME"),
                                             QStringLiteral("INDIRIZZO"), QStringLiteral("CAP"),
                                             QStringLiteral("CITTA"),     QStringLiteral("PROVINCIA"),
                                             QStringLiteral("TELEFONO")};
inline const QStringList kCampiDonazioni{QStringLiteral("DONAZIONE"), QStringLiteral("TIPO")};

/// The records of one file with the fields asked for, deleted records left
/// out. False with the reason when the file is missing, is no dBASE file,
/// lacks a field, is cut short or holds records its header does not count.
/// Each value read differently from its bytes (control bytes left out,
/// undefined bytes, a NUL cutting the text) adds a line to *avvisi, naming
/// file, record and field.
[[nodiscard]] bool LeggiFile(const CartellaDbf& cartella, const QString& nome, const QStringList& campi,
               QList<RecordLegacy>* record, QString* errore, QStringList* avvisi = nullptr);

/// The donors: DONATORI joined with DATIDON on CODICE, in code order. A
/// code found in one file only, or repeated, leaves its records out (the
/// first of a repeated code stays), each told in *avvisi.
[[nodiscard]] bool LeggiDonatori(const CartellaDbf& cartella, QList<RecordLegacy>* donatori, QString* errore,
                   QStringList* avvisi = nullptr);

/// The supporters of SIMPATIZ in surname and name order.
[[nodiscard]] bool LeggiSimpatizzanti(const CartellaDbf& cartella, QList<RecordLegacy>* simpatizzanti, QString* errore,
                        QStringList* avvisi = nullptr);

/// A code as the donors' files are joined and their donation files named:
/// "12.00" of a numeric field with decimals is code 12.
QString Codice(const QString& testo);

/// A whole number; empty text reads as 0. False for anything else.
bool Intero(const QString& testo, int* valore);
/// A date as the files hold it ("19900315", or "15/03/1990" in a text
/// field); empty text is a null date. False for anything else.
bool Data(const QString& testo, QDate* valore);

} // namespace RegistriLegacy
