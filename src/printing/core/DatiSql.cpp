#include "DatiSql.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DatiSql::DatiSql(QSqlDatabase db, QString sql, QVariantMap valori)
    : m_db(std::move(db)), m_sql(std::move(sql)), m_valori(std::move(valori)) {}

bool DatiSql::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(m_sql)) {
        errore = q.lastError().text();
        return false;
    }
    // Bind only the names the statement uses: the driver refuses extra ones.
    static const QRegularExpression segnaposto(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    auto corrispondenze = segnaposto.globalMatch(m_sql);
    while (corrispondenze.hasNext()) {
        const QString nome = corrispondenze.next().captured(1);
        for (const QVariantMap* valori : {static_cast<const QVariantMap*>(&m_valori), &parametri})
            for (auto it = valori->cbegin(); it != valori->cend(); ++it)
                if (it.key().compare(nome, Qt::CaseInsensitive) == 0)
                    q.bindValue(QLatin1Char(':') + nome, it.value());
    }
    if (!q.exec()) {
        errore = q.lastError().text();
        return false;
    }
    righe = {};
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        righe.campi << record.fieldName(i);
    while ((m_massimo <= 0 || righe.righe.size() < m_massimo) && q.next()) {
        QVariantList riga;
        riga.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            riga << q.value(i);
        righe.righe << riga;
    }
    return true;
}
