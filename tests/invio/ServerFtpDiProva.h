/*
 * Runs a loopback FTP server as a child Python process for one test and removes it afterwards. The
 * constructor picks a port, creates the "in" folder under a temporary root, and starts the script.
 * It then reads the script's merged output until "pronto" appears or ten seconds pass with nothing
 * new; pronto() reports whether that happened. The test reads, lists and plants files directly in
 * the upload folder, and the destructor kills the process and waits for it.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

// Binding to port 0 lets the system choose a free port. The listener closes when it leaves scope,
// so the server can then bind the number returned.
inline int portaLibera() {
    QTcpServer prova;
    prova.listen(QHostAddress::LocalHost, 0);
    return prova.serverPort();
}

/// The provincial office's FTP server, for one test: server_ftp.py on
/// loopback, its upload folder "in".
class ServerFtp {
public:
    explicit ServerFtp(const QStringList& opzioni = {}) : m_porta(portaLibera()) {
        QDir(m_radice.path()).mkpath("in");
        m_processo.setProcessChannelMode(QProcess::MergedChannels);
        m_processo.start("/usr/bin/python3",
                         QStringList{LUMA_SERVER_FTP, "--porta", QString::number(m_porta), "--cartella",
                                     m_radice.path(), "--utente", "luma", "--password", "segreta"} +
                             opzioni);
        while (m_processo.waitForReadyRead(10000)) {
            m_uscita += m_processo.readAll();
            if (m_uscita.contains("pronto"))
                break;
        }
    }
    ~ServerFtp() {
        m_processo.kill();
        m_processo.waitForFinished();
    }
    bool pronto() const { return m_uscita.contains("pronto"); }
    QString uscita() const { return QString::fromUtf8(m_uscita); }
    int porta() const { return m_porta; }
    QStringList fileRicevuti() const {
        return QDir(m_radice.filePath("in")).entryList(QDir::Files, QDir::Name);
    }
    void deposita(const QString& nome, const QByteArray& dati) const {
        QFile file(m_radice.filePath("in/" + nome));
        if (file.open(QIODevice::WriteOnly))
            file.write(dati);
    }
    QByteArray contenuto(const QString& nome) const {
        QFile file(m_radice.filePath("in/" + nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // Declared first, so it is built before the constructor body uses its path to create "in" and
    // start the server.
    QTemporaryDir m_radice;
    int m_porta;
    QProcess m_processo;
    QByteArray m_uscita;
};
