#pragma once

#include "SorgenteDati.h"

#include <QSqlDatabase>

/// A data set read by a statement. Values reach it only as bound parameters
/// (":NAME"): the fixed ones given here and, for a detail data set, those
/// the template takes from the master row.
class DatiSql : public SorgenteDati {
public:
    DatiSql(QSqlDatabase db, QString sql, QVariantMap valori = {});
    [[nodiscard]] bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override;
    /// The statement's rows fetched one by one as they are asked for.
    std::unique_ptr<CursoreDati> apri(const QVariantMap& parametri, QString& errore) override;
    /// Reads no more than that many rows (0: all), as a preview does.
    void limitaRighe(int massimo) { m_massimo = massimo; }

private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_valori;
    int m_massimo = 0;
};
