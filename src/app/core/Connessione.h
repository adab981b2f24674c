#pragma once

#include <QString>

/// Where the database is and who connects to it.
struct ParametriConnessione {
    QString nomeServer; ///< empty: the embedded engine of this workstation
    QString percorsoDB; ///< file path as the engine (or the server) sees it
    QString utente = QStringLiteral("SYSDBA");
    QString password;

    bool incorporato() const { return nomeServer.trimmed().isEmpty(); }
    /// "server:path", or just the path for the embedded engine.
    QString stringaConnessione() const;
    /// A short description for messages: the path, and the server when there is one.
    QString descrizione() const;
};
