#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

/// When a donor may next give one counting type.
struct DataPossibile {
    QString tipo;
    QString descrizione;
    bool abilitato = false; ///< false: the donor screen refuses the type whatever the date
    QDate dal; ///< first date accepted (a woman's within the margin after the question); invalid: any
    QDate senzaDomanda; ///< first date accepted without the margin question; invalid: any
};

/// The donor's next eligible dates and his whole-blood donations of the year.
struct ProssimeDonazioni {
    bool letto = false;
    QString errore;
    QList<DataPossibile> tipi; ///< every counting type, in code order
    int nellAnno = 0;          ///< "D" donations in the calendar year of oggi
    int consentite = 0;        ///< IINDDONAZIONI (empty reads 0)
};

/// The first date each counting type may be given, by the donor screen's own
/// checks (ControlliDonazione): the interval since the closest earlier
/// donation with a row for the pair, the enablement, and for "P" the 90-day
/// rule of a donor not enabled for "D". One query per counting type for the
/// interval, one for the rest.
class ProssimaDonazione {
public:
    explicit ProssimaDonazione(QSqlDatabase db);

    ProssimeDonazioni Leggi(int tessera, const QDate& oggi);

    /// "dal 30/05/2024", "da subito", "non abilitato", with the margin's date
    /// for a woman: one line for a screen or the command line.
    static QString Testo(const DataPossibile& data);

private:
    QSqlDatabase m_db;
};
