#pragma once

#include "Connessione.h"
#include "TDataMod.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

/// A fresh database for one test: embedded in a temporary folder, or on the
/// Firebird server named by LUMA_TEST_SERVER (the CI runs every suite that
/// uses this both ways). Dropped when the object goes.
class DatabaseDiProva {
public:
    enum class Layout { Attuale, Versione20 };

    explicit DatabaseDiProva(Layout layout = Layout::Attuale);
    ~DatabaseDiProva();

    bool valido() const { return m_valido; }
    QString errore() const { return m_errore; }
    const ParametriConnessione& parametri() const { return m_parametri; }
    TDataMod& dataMod() { return *m_dataMod; }
    QSqlDatabase db() { return m_dataMod->DB(); }

    /// Runs a statement that must succeed; returns false (and logs) when it fails.
    bool esegui(const QString& sql);
    /// The first column of the first row, or an invalid value.
    QVariant valore(const QString& sql);
    /// Every row of the query as "value|value|…" (NULL for a null, texts
    /// trimmed), or the engine's message when the query fails.
    QStringList righe(const QString& sql);

    /// Parameters of a database that does not exist yet, in the same place.
    ParametriConnessione parametriNuovo(const QString& nomeFile) const;
    /// Whether the tests run against a server.
    static bool suServer();

private:
    QTemporaryDir m_cartella;
    ParametriConnessione m_parametri;
    std::unique_ptr<TDataMod> m_dataMod;
    bool m_valido = false;
    QString m_errore;
};
