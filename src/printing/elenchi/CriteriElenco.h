#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

/// The choices several list dialogs share, and the pieces of statement and
/// title they make.
namespace CriteriElenco {

enum class Ordine { Tessera, Donatore };

struct TipoDonazione {
    QString codice;
    QString descrizione;
};

/// The section group chosen at login; id 0 means none.
struct GruppoSezione {
    int id = 0;
    QString nome;
};

/// The donation types by description, as the dialogs list them.
QList<TipoDonazione> TipiDonazione(QSqlDatabase db);

/// The name of a group of the section; nullopt when there is no such group.
std::optional<QString> NomeGruppo(QSqlDatabase db, int idGruppo, int idSezione);

/// " AND (<colonna> = :TIPO1 OR <colonna> = :TIPO2 …)", binding the codes in valori.
QString CondizioneTipi(const QList<TipoDonazione>& tipi, const QString& colonna, QVariantMap& valori);

/// The types' descriptions joined by ",".
QString DescrizioniTipi(const QList<TipoDonazione>& tipi);

/// A date as titles show it: dd/MM/yyyy.
QString DataTitolo(const QDate& data);

/// " - Ordinati per Tessera" or " - Ordinati per Donatore".
QString TestoOrdine(Ordine ordine);

} // namespace CriteriElenco
