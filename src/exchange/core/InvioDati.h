#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class SessioneFtp;

/// Sending the journal to the provincial office: every row not yet sent
/// goes into one ".avs" file (19 columns, ";", CR LF, Windows-1252), which
/// is uploaded by FTP followed by its ".OK" twin; the rows are then marked
/// with the file's name. Every step is told as a line of the log.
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

    std::function<void(const Riga&)> suRiga;
    /// Called while the file is written and uploaded, so a window stays alive.
    std::function<void()> suAttesa;
    /// The workstation's clock, which names the file.
    std::function<QDateTime()> orologio = [] { return QDateTime::currentDateTime(); };

    Esito esegui();

    /// "20240302090503_007.avs": local date and time, section code of at
    /// least three digits.
    static QString NomeFile(const QDateTime& momento, int idSezione);
    /// The file's bytes for the rows taken into the batch, in the table's order.
    static bool ScriviFile(QSqlDatabase db, const QString& percorso, const std::function<void()>& attesa,
                           QString* errore);

    inline static const QString kInterrotta = QStringLiteral("*********** PROCEDURA INTERROTTA **********");
    inline static const QString kAnnullata = QStringLiteral("*********** PROCEDURA ANNULLATA **********");

private:
    void scrivi(int rientro, const QString& testo, Colore colore = Colore::Verde);
    void fallisci(const QString& testo);
    bool recuperaRigheMancanti();
    void svuotaCartella();

    QSqlDatabase m_db;
    int m_idSezione;
    QString m_cartella;
    SessioneFtp& m_sessione;
};
