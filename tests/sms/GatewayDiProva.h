/*
 * Runs a Python SMS gateway script as a child process on a loopback port, for the SMS tests.
 * portaLibera asks the system for an unused port by listening on port 0. Gateway starts the script
 * on that port, with a log file in its own temporary folder, and waits for it to print "pronto".
 * It then hands out the address that clients are built against and the text the script logged. The
 * child process is killed when the Gateway goes out of scope.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

// The stand-in SMS gateway the SMS suites start on loopback.
namespace GatewayDiProva {

inline int portaLibera() {
    QTcpServer prova;
    // Listening on port 0 lets the system pick a free port. The server closes when the function
    // returns, leaving the port free for the script.
    prova.listen(QHostAddress::LocalHost, 0);
    return prova.serverPort();
}

class Gateway {
public:
    explicit Gateway(const QStringList& opzioni = {}) : m_porta(portaLibera()) {
        // Merged channels, so the readiness word is found whether the script prints it on standard
        // output or on standard error.
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        m_processo.start("/usr/bin/python3",
                         QStringList{LUMA_GATEWAY_SMS, "--porta", QString::number(m_porta), "--registro",
                                     m_cartella.filePath("registro.txt")} +
                             opzioni);
        QByteArray uscita;
        // Each wait lasts up to 10 seconds. If the script stays silent or exits before printing
        // "pronto", the loop ends and pronto() reports false.
        while (m_processo.waitForReadyRead(10000)) {
            uscita += m_processo.readAll();
            if (uscita.contains("pronto"))
                break;
        }
        m_pronto = uscita.contains("pronto");
    }
    ~Gateway() {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    bool pronto() const { return m_pronto; }
    QString indirizzo(const QString& schema = "http") const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(schema).arg(m_porta);
    }
    QString registro() const {
        QFile file(m_cartella.filePath("registro.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Declared before the process, so the folder exists when the constructor passes the log path
    // and is removed only after the process is destroyed.
    QTemporaryDir m_cartella;
    int m_porta;
    QProcess m_processo;
    bool m_pronto = false;
};

} // namespace GatewayDiProva
