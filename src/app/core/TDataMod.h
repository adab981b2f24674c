#pragma once

#include "Connessione.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

/// The data module: owns the one connection of the session. Everything
/// issues its SQL through DB(); statements autocommit unless a Transazione
/// is open.
class TDataMod {
public:
    /// Each instance registers its own named connection, so tests can hold
    /// several databases at once.
    explicit TDataMod(const QString& nomeConnessione = QStringLiteral("DB"));
    ~TDataMod();
    TDataMod(const TDataMod&) = delete;
    TDataMod& operator=(const TDataMod&) = delete;

    /// Opens the connection and, unless told not to (a database being built),
    /// checks that the program's own tables are there. On failure returns
    /// false; errore() then tells why in a sentence fit for the operator, with
    /// the engine's text after it.
    bool Connetti(const ParametriConnessione& parametri, bool verificaTabelle = true);
    void Disconnetti();

    bool aperto() const;
    QSqlDatabase DB() const;
    const ParametriConnessione& parametri() const { return m_parametri; }
    QString errore() const { return m_errore; }

    /// True when the table exists (name in upper case, as the engine stores it).
    bool tabellaEsiste(const QString& tabella, QSqlError* errore = nullptr) const;

    /// The instance the program runs on; nullptr until start-up sets it.
    static TDataMod* corrente();
    static void impostaCorrente(TDataMod* dataMod);

private:
    QString m_nomeConnessione;
    ParametriConnessione m_parametri;
    QString m_errore;
};
