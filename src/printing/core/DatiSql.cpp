/*
 * Runs a prepared forward-only statement and hands its rows out one at a time through CursoreSql;
 * leggi passes that cursor, or nullptr with errore set, to leggiTutto. Each named placeholder is
 * bound from the fixed values first and then from the parameters, so a parameter with the same
 * name replaces the fixed value. An optional row limit stops the cursor early.
 */
#include "DatiSql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

class CursoreSql : public CursoreDati {
public:
    CursoreSql(QSqlQuery query, int massimo) : m_query(std::move(query)), m_massimo(massimo) {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            m_campi << record.fieldName(i);
    }
    const QStringList& campi() const override { return m_campi; }
    bool prossima(QVariantList& riga, QString& errore) override {
        // Stops at the row limit (0 means none) or at the end of the result. errore is set only
        // when the query recorded an error, so a plain end returns false and leaves errore
        // untouched.
        if ((m_massimo > 0 && m_lette >= m_massimo) || !m_query.next()) {
            if (m_query.lastError().isValid())
                errore = m_query.lastError().text();
            return false;
        }
        ++m_lette;
        riga.clear();
        riga.reserve(m_campi.size());
        for (int i = 0; i < m_campi.size(); ++i)
            riga << m_query.value(i);
        return true;
    }

private:
    QSqlQuery m_query;
    QStringList m_campi;
    int m_massimo;
    int m_lette = 0;
};

} // namespace

DatiSql::DatiSql(QSqlDatabase db, QString sql, QVariantMap valori)
    : m_db(std::move(db)), m_sql(std::move(sql)), m_valori(std::move(valori)) {}

bool DatiSql::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    return leggiTutto(apri(parametri, errore), righe, errore);
}

std::unique_ptr<CursoreDati> DatiSql::apri(const QVariantMap& parametri, QString& errore) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(m_sql)) {
        errore = q.lastError().text();
        return nullptr;
    }
    // Bind only the names the statement uses: the driver refuses extra ones.
    static const QRegularExpression segnaposto(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    auto corrispondenze = segnaposto.globalMatch(m_sql);
    while (corrispondenze.hasNext()) {
        const QString nome = corrispondenze.next().captured(1);
        // Keys match the placeholder regardless of case, and the value is bound under the spelling
        // the statement uses.
        for (const QVariantMap* valori : {static_cast<const QVariantMap*>(&m_valori), &parametri})
            for (auto it = valori->cbegin(); it != valori->cend(); ++it)
                if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
                    q.bindValue(QLatin1Char(':') + nome, it.value());
    }
    if (!q.exec()) {
        errore = q.lastError().text();
        return nullptr;
    }
    return std::make_unique<CursoreSql>(std::move(q), m_massimo);
}
