#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// A throw-away certificate for 127.0.0.1, made with openssl in the folder:
/// *certificato is the certificate a client may trust, *pem the key and the
/// certificate together, as the test servers read them.
inline bool CreaCertificatoDiProva(const QTemporaryDir& cartella, QString* certificato, QString* pem) {
    const QString chiave = cartella.filePath(QStringLiteral("chiave.pem"));
    *certificato = cartella.filePath(QStringLiteral("certificato.pem"));
    *pem = cartella.filePath(QStringLiteral("server.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), chiave,
                   QStringLiteral("-out"), *certificato, QStringLiteral("-days"), QStringLiteral("1"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    QFile uscita(*pem);
    if (!uscita.open(QIODevice::WriteOnly))
        return false;
    for (const QString& parte : {chiave, *certificato}) {
        QFile file(parte);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        uscita.write(file.readAll());
    }
    return true;
}
