#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

/// The provincial office's FTP account, kept scrambled in TB_SYS_F (one row)
/// with the installation's text cipher. The host may carry a port
/// ("ftp.example.it:2121"); 21 when it does not.
struct ContoFtp {
    QString host;
    int porta = 21;
    QString utente;
    QString password;
    QString cartella;

    /// "host" or "host:port" as typed or stored.
    static bool DividiHost(const QString& testo, QString* host, int* porta);

    /// The first row, trimmed and deciphered; nothing (with the reason) when
    /// there is none or it cannot be read.
    static std::optional<ContoFtp> Leggi(QSqlDatabase db, QString* errore);
    /// Replaces the row, all or nothing.
    [[nodiscard]] bool Scrivi(QSqlDatabase db, QString* errore) const;
};
