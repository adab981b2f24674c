#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

/// One delivery of TB_CONSEGNE as handed (or not) to a donor.
struct ConsegnaDonatore {
    int consegna = 0; ///< ICONSEGNA
    QString descrizione;
    QDate data;
    bool consegnato = false;
    QString operatore;
};

/// The donor's delivery rows (TB_CONSEGNATI), as "Consegnati" shows them.
namespace ConsegneDonatore {

QList<ConsegnaDonatore> Elenco(QSqlDatabase db, int tessera);

/// Ticking dates the row and names the operator; clearing changes nothing else.
[[nodiscard]] bool Segna(QSqlDatabase db, int tessera, int consegna, bool consegnato, const QString& operatore,
           const QDate& oggi, QString* errore);

} // namespace ConsegneDonatore
