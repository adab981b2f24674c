/*
 * Copies every row of a Qt item model into RigheDati using EditRole values. Field names come from
 * the SQL record for query models and from the horizontal header text otherwise.
 */
#include "DatiModello.h"

#include <QAbstractItemModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

bool DatiModello::leggi(const QVariantMap&, RigheDati& righe, QString& errore) {
    // The QPointer turns null once the model is destroyed, so a print that arrives late gets an
    // error instead of reading a dead object.
    if (!m_modello) {
        errore = QStringLiteral("I dati della stampa non sono più disponibili");
        return false;
    }
    righe = {};
    const auto* sql = qobject_cast<const QSqlQueryModel*>(m_modello.data());
    const int colonne = m_modello->columnCount();
    for (int c = 0; c < colonne; ++c)
        righe.campi << (sql ? sql->record().fieldName(c)
                            : m_modello->headerData(c, Qt::Horizontal).toString());
    // A query model fetches lazily: read everything before laying out.
    while (m_modello->canFetchMore({}))
        m_modello->fetchMore({});
    for (int r = 0; r < m_modello->rowCount(); ++r) {
        QVariantList riga;
        for (int c = 0; c < colonne; ++c)
            riga << m_modello->data(m_modello->index(r, c), Qt::EditRole);
        righe.righe << riga;
    }
    return true;
}
