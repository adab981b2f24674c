#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class SessioneFtp;

/// Sending the journal to the provincial office: every row not yet sent
/// goes into one ".avs" file (19 columns, ";", CR LF, Windows-1252), which
/// is uploaded by FTP followed by its ".OK" twin; the rows are then marked
/// with the file's name once the ".avs" is complete on the server. A name
/// already on the server or in the journal is never used again: a send in
/// the same second as the last one waits for the next second, so the name
/// keeps the office's format. Every step is told as a line of the log.
class InvioDati {
public:
    enum class Colore { Verde, Rosso };
    struct Riga {
        int rientro;
        QString testo;
        Colore colore;
    };
    enum class Esito { Inviato, NienteDaInviare, Interrotto };

    /// The FTP session belongs to the caller: one left open by a failed
    /// upload is closed by the next run.
    InvioDati(QSqlDatabase db, int idSezione, QString cartellaEsportazioni, SessioneFtp& sessione);
    ~InvioDati();
    InvioDati(const InvioDati&) = delete;
    InvioDati& operator=(const InvioDati&) = delete;

    std::function<void(const Riga&)> suRiga;
    /// Called while the file is written and uploaded, so a window stays alive.
    std::function<void()> suAttesa;
    /// Bytes of the file uploaded so far and its size, while it goes up.
    std::function<void(qint64 inviati, qint64 totale)> suInvio;
    /// The workstation's clock, which names the file; a name already used
    /// waits until it shows a later second.
    std::function<QDateTime()> orologio = [] { return QDateTime::currentDateTime(); };

    Esito esegui();

    /// "20240302090503_007.avs": local date and time, section code of at
    /// least three digits.
    static QString NomeFile(const QDateTime& momento, int idSezione);
    /// The file's bytes for the rows taken into the batch, in the table's order.
    [[nodiscard]] static bool ScriviFile(QSqlDatabase db, const QString& percorso, const std::function<void()>& attesa,
                           QString* errore);

    inline static const QString kInterrotta = QStringLiteral("*********** PROCEDURA INTERROTTA **********");
    inline static const QString kAnnullata = QStringLiteral("*********** PROCEDURA ANNULLATA **********");

private:
    void scrivi(int rientro, const QString& testo, Colore colore = Colore::Verde);
    void fallisci(const QString& testo);
    void fallisciPerche(const QString& testo, const QString& motivo);
    bool recuperaRigheMancanti();
    void svuotaCartella();
    bool nomeUsato(const QString& nome, const QStringList& sulServer) const;
    QString scegliNome(const QStringList& sulServer);
    void attendiSecondoDopo(const QDateTime& momento);

    QSqlDatabase m_db;
    int m_idSezione;
    QString m_cartella;
    SessioneFtp& m_sessione;
};
