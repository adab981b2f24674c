/*
 * Runs an FTP session over one libcurl easy handle that stays open between calls. apri sets every
 * option once, logs in and enters the folder; invia and elenco then reuse that handle, switching
 * on only the options of their own transfer and switching them off again afterwards. Each transfer
 * goes through esegui, which turns a libcurl failure into readable text. The debug callback
 * watches the server's replies to set m_cifrata, and the progress callback passes upload byte
 * counts to suAvanzamento. chiudi, also run by the destructor, frees the handle; after that every
 * transfer refuses to run until apri succeeds again.
 */
#include "SessioneFtp.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <sys/socket.h>

namespace {

// m_curl is held as void*, and each use casts it back to the libcurl handle type here.
CURL* maniglia(void* curl) {
    return static_cast<CURL*>(curl);
}

// The server's answers tell whether it accepted "AUTH TLS".
int ascoltaServer(CURL*, curl_infotype tipo, char* dati, size_t quanti, void* cifrata) {
    // Only incoming reply lines are examined, and only their first three bytes. A reply starting
    // with 234 marks the session as encrypted. Nothing here sets the flag back to false, so apri
    // resets it before each login. Returning 0 is what libcurl requires of a debug callback.
    if (tipo == CURLINFO_HEADER_IN && quanti >= 3 && QByteArray(dati, 3) == "234")
        *static_cast<bool*>(cifrata) = true;
    return 0;
}

size_t leggiFile(char* buffer, size_t dimensione, size_t quanti, void* file) {
    const qint64 letti = static_cast<QFile*>(file)->read(buffer, qint64(dimensione * quanti));
    // libcurl asks for at most dimensione×quanti bytes. Returning 0 at the end of the file ends
    // the upload, and a read error aborts the transfer instead of sending a short file.
    return letti < 0 ? CURL_READFUNC_ABORT : size_t(letti);
}

// A modest send buffer: the bytes libcurl counts as sent are then close to
// those the server has taken, so the progress shown follows a slow line
// instead of reaching 100% at once and waiting there.
int impostaSocket(void*, curl_socket_t presa, curlsocktype tipo) {
    // Only sockets that libcurl opens for a connection (IPCXN) get the smaller buffer. Returning
    // CURL_SOCKOPT_OK lets libcurl go on and connect them.
    if (tipo == CURLSOCKTYPE_IPCXN) {
        const int dimensione = 32 * 1024;
        setsockopt(presa, SOL_SOCKET, SO_SNDBUF, &dimensione, sizeof dimensione);
    }
    return CURL_SOCKOPT_OK;
}

size_t accumula(char* dati, size_t dimensione, size_t quanti, void* destinazione) {
    static_cast<QByteArray*>(destinazione)->append(dati, qsizetype(dimensione * quanti));
    // Returning the full count tells libcurl that every byte was taken; any other count makes it
    // fail the transfer.
    return dimensione * quanti;
}

// libcurl passes the download pair first and the upload pair last; only the upload pair is
// forwarded, as bytes sent and total. libcurl also calls this while the connection is idle, and
// returning 0 lets the transfer go on.
int progresso(void* avanzamento, curl_off_t, curl_off_t, curl_off_t totale, curl_off_t inviati) {
    const auto* funzione = static_cast<std::function<void(qint64, qint64)>*>(avanzamento);
    // suAvanzamento may be empty, and then nothing is called.
    if (*funzione)
        (*funzione)(qint64(inviati), qint64(totale));
    return 0;
}

// Gives the library's text for the code, with libcurl's detailed message in brackets when it wrote
// one. For example, code text "X" and detail " y\n" give "X (y)".
QString testoErrore(CURLcode codice, const char* dettaglio) {
    QString testo = QString::fromUtf8(curl_easy_strerror(codice));
    if (dettaglio && *dettaglio)
        testo += QStringLiteral(" (%1)").arg(QString::fromUtf8(dettaglio).trimmed());
    return testo;
}

} // namespace

SessioneFtp::SessioneFtp() {
    // A function-local static runs curl_global_init once per process, however many sessions are
    // created; its result is not used afterwards.
    static const bool pronta = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(pronta);
}

SessioneFtp::~SessioneFtp() {
    chiudi();
}

QString SessioneFtp::indirizzo(const QString& nome) const {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(m_conto.host);
    url.setPort(m_conto.porta);
    // Example: folder " in" and name "a.txt" give the path "/in/a.txt". An empty name gives
    // "/in/", which libcurl treats as a folder to enter, and an empty folder gives "/a.txt".
    QString percorso = m_conto.cartella.trimmed();
    if (!percorso.isEmpty() && !percorso.endsWith(QLatin1Char('/')))
        percorso += QLatin1Char('/');
    // The folder is taken from the login folder, as the server names it.
    url.setPath(QLatin1Char('/') + percorso + nome);
    // FullyEncoded percent-encodes spaces and any other characters that cannot stand in a URL as
    // they are.
    return url.toString(QUrl::FullyEncoded);
}

bool SessioneFtp::esegui(QString* errore) {
    // The buffer lives in this call's stack frame, so libcurl's pointer to it is cleared again
    // right after the transfer.
    char dettaglio[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(maniglia(m_curl), CURLOPT_ERRORBUFFER, dettaglio);
    const CURLcode codice = curl_easy_perform(maniglia(m_curl));
    curl_easy_setopt(maniglia(m_curl), CURLOPT_ERRORBUFFER, nullptr);
    if (codice == CURLE_OK)
        return true;
    *errore = testoErrore(codice, dettaglio);
    return false;
}

bool SessioneFtp::apri(const ContoFtp& conto, QString* errore) {
    // Closing first means that a second apri drops the old connection instead of keeping two
    // handles.
    chiudi();
    m_conto = conto;
    // Reset here because ascoltaServer can only set the flag, never clear it.
    m_cifrata = false;
    m_curl = curl_easy_init();
    if (!m_curl) {
        *errore = QStringLiteral("Libreria di rete non disponibile.");
        return false;
    }
    CURL* c = maniglia(m_curl);
    const QByteArray utente = conto.utente.toUtf8();
    const QByteArray password = conto.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, utente.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    // With TRY, the session uses TLS when the server accepts AUTH TLS and goes on as plain FTP
    // otherwise, instead of failing.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    // A certificate bundle named by this environment variable replaces libcurl's default one.
    const QByteArray ca = qgetenv("LUMA_FTP_CAINFO");
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
    // Binary: an ASCII upload would turn each LF of our CR LF into CR LF again.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(limiteSecondi));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limiteSecondi));
    // With a limit of 1 byte per second over limiteSecondi seconds, a transfer that stalls for 30
    // seconds (the default) is aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(limiteSecondi));
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, ascoltaServer);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &m_cifrata);
    // Verbose mode must be on, or libcurl never calls the debug callback that watches the replies.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // The window stays alive while the server is slow to answer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progresso);
    // The member's address is passed, not a copy, so a function assigned to suAvanzamento after
    // apri is still the one called. The class cannot be copied, so this address stays valid while
    // the handle lives.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &suAvanzamento);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, impostaSocket);
    // Logging in and entering the folder, without listing or sending anything.
    const QByteArray url = indirizzo(QString()).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // NOBODY on an address ending in "/" makes perform log in and change folder without any data
    // transfer. It is switched off again so that later transfers move data.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const bool riuscita = esegui(errore);
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    // libcurl keeps copies of the strings: ours may go.
    if (!riuscita) {
        // On failure the handle is freed at once, so aperta() is false and both invia and elenco
        // refuse to run.
        curl_easy_cleanup(c);
        m_curl = nullptr;
    }
    return riuscita;
}

bool SessioneFtp::invia(const QString& fileLocale, const QString& nomeRemoto, QString* errore) {
    if (!m_curl) {
        *errore = QStringLiteral("Nessuna connessione aperta.");
        return false;
    }
    QFile file(fileLocale);
    if (!file.open(QIODevice::ReadOnly)) {
        *errore = file.errorString();
        return false;
    }
    CURL* c = maniglia(m_curl);
    const QByteArray url = indirizzo(nomeRemoto).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, leggiFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    // The size lets libcurl report the right total to the progress callback.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    const bool riuscita = esegui(errore);
    // UPLOAD is switched off again, so a following elenco downloads instead of sending.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    // The QFile lives only for this call, so libcurl's pointer to it is cleared.
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    return riuscita;
}

bool SessioneFtp::elenco(QStringList* nomi, QString* errore) {
    if (!m_curl) {
        *errore = QStringLiteral("Nessuna connessione aperta.");
        return false;
    }
    CURL* c = maniglia(m_curl);
    QByteArray ricevuto;
    const QByteArray url = indirizzo(QString()).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // DIRLISTONLY asks for names only, not the full listing with sizes and dates.
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, accumula);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ricevuto);
    const bool riuscito = esegui(errore);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    // The list is filled from whatever arrived, even when the transfer failed; the return value
    // tells whether it succeeded.
    nomi->clear();
    for (const QByteArray& riga : ricevuto.split('\n')) {
        // trimmed also drops the CR of CR LF line ends. For example, "in/a.txt\r" becomes "a.txt"
        // once the section below is taken.
        const QString nome = QString::fromUtf8(riga).trimmed();
        // Some servers list names with their folder in front.
        if (!nome.isEmpty())
            nomi->append(nome.section(QLatin1Char('/'), -1));
    }
    return riuscito;
}

void SessioneFtp::chiudi() {
    if (!m_curl)
        return;
    // Cleaning up the handle says QUIT on its live connection.
    curl_easy_cleanup(maniglia(m_curl));
    m_curl = nullptr;
}
