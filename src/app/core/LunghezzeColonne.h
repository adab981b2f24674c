#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

/// The longest text each text column of a table takes, read from the
/// database's own catalogue, so a value too long is refused with a clear
/// sentence before the engine refuses it with its own.
class LunghezzeColonne {
public:
    /// A column checked, with the label the screen shows for it.
    struct Campo {
        QString colonna;
        QString etichetta;
    };
    /// A value too long: the message and the column to send the operator to.
    struct Eccesso {
        QString testo;
        QString colonna;
    };

    LunghezzeColonne(QSqlDatabase db, const QString& tabella);

    QString tabella() const { return m_tabella; }

    /// Characters the column takes; 0 when it is not a text column.
    int massimo(const QString& colonna) const { return m_massimi.value(colonna.toUpper(), 0); }

    /// The first of the fields whose value in the row is longer than its column.
    std::optional<Eccesso> controlla(const QSqlRecord& riga, const QList<Campo>& campi) const;

private:
    QString m_tabella;
    QHash<QString, int> m_massimi;
};
