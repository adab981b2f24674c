#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

/// One changed column of one change, as the history recorded it.
struct VoceStorico {
    QDateTime momento;
    QString operatore; ///< empty: the connection declared nobody
    QString postazione;
    QString utenteDb;
    QString tabella;    ///< TB_DONATORI, TB_DONAZIONI, …
    QString operazione; ///< "I", "U", "D"
    QString chiave;
    QString campo;
    QVariant vecchio; ///< null when there was no value
    QVariant nuovo;
};

/// Which rows of one donor's history to read.
struct FiltroStorico {
    int tessera = 0;
    QDate dal; ///< none: from the beginning
    QDate al;  ///< none: up to now
    /// Only this operator's changes; an empty name asks for the changes
    /// nobody signed. None: every operator.
    std::optional<QString> operatore;
};

/// Reading the history of changes (written by the database's own triggers;
/// the program never changes it).
namespace LetturaStorico {

/// The donor's rows and those of his donations, awards, deliveries,
/// enablement and personalised intervals, newest first. False with the
/// engine's text when the history cannot be read.
bool Leggi(QSqlDatabase db, const FiltroStorico& filtro, QList<VoceStorico>* voci, QString* errore);

/// The operators who changed something of the donor, in name order; "" for
/// the changes nobody signed.
QStringList Operatori(QSqlDatabase db, int tessera);

/// Words for the screen and the files.
QString NomeTabella(const QString& tabella);
QString NomeOperazione(const QString& operazione);
QString NomeOperatore(const QString& operatore);

/// The CSV columns and one row of each entry.
QStringList IntestazioneCsv();
QList<QVariantList> RigheCsv(const QList<VoceStorico>& voci);

} // namespace LetturaStorico
