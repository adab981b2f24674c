#include "ServiziDatabase.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QRegularExpression>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace ServiziDatabase {

namespace {

using namespace Firebird;

// The services tell some failures only in their output and then end as if
// all went well: a backup cut short asks for its next volume ("Done with
// volume #1 ... Name:") and says "ERROR: Backup incomplete", both possibly
// within one line of the output.
// Returns the error's own line, or nothing.
QString rigaDiErrore(const QString& riga) {
    static const QRegularExpression errore(
        QStringLiteral("^\\s*(?:gbak:\\s*)?((?:ERROR\\b|Done with volume).*)$"),
        QRegularExpression::MultilineOption);
    QString trovata;
    for (auto corrispondenze = errore.globalMatch(riga); corrispondenze.hasNext();) {
        const QString testo = corrispondenze.next().captured(1).trimmed();
        if (trovata.isEmpty() || testo.startsWith(QLatin1String("ERROR")))
            trovata = testo;
    }
    return trovata;
}

// One service run: attach to the service manager, start the action, read
// the output until the engine says it is over.
class Servizio {
public:
    explicit Servizio(const ParametriConnessione& parametri)
        : m_master(fb_get_master_interface()), m_status(m_master->getStatus()),
          m_util(m_master->getUtilInterface()), m_provider(m_master->getDispatcher()) {
        IXpbBuilder* spb = m_util->getXpbBuilder(&m_status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&m_status, isc_spb_user_name, parametri.utente.toUtf8().constData());
        if (!parametri.password.isEmpty())
            spb->insertString(&m_status, isc_spb_password, parametri.password.toUtf8().constData());
        const QByteArray gestore = parametri.incorporato() ? QByteArrayLiteral("service_mgr")
                                                           : parametri.nomeServer.trimmed().toUtf8() +
                                                                 QByteArrayLiteral(":service_mgr");
        m_servizio = m_provider->attachServiceManager(
            &m_status, gestore.constData(), spb->getBufferLength(&m_status), spb->getBuffer(&m_status));
        spb->dispose();
    }
    ~Servizio() {
        if (m_servizio)
            m_servizio->detach(&m_status);
        m_provider->release();
        m_status.dispose();
    }

    IXpbBuilder* avvio() { return m_util->getXpbBuilder(&m_status, IXpbBuilder::SPB_START, nullptr, 0); }
    CheckStatusWrapper* status() { return &m_status; }

    /// lineaFinale: the words of the verbose output that only a run that
    /// reached its end writes; empty for an action that writes nothing.
    bool esegui(IXpbBuilder* avvio, const Riga& suRiga, const QString& lineaFinale, QString* errore) {
        m_lineaFinale = lineaFinale;
        m_finito = lineaFinale.isEmpty();
        if (fallito(errore))
            return false;
        m_servizio->start(&m_status, avvio->getBufferLength(&m_status), avvio->getBuffer(&m_status));
        if (fallito(errore))
            return false;
        const unsigned char richiesta[] = {isc_info_svc_line};
        unsigned char risposta[4096];
        while (true) {
            m_servizio->query(&m_status, 0, nullptr, sizeof richiesta, richiesta, sizeof risposta, risposta);
            if (fallito(errore))
                return false;
            const unsigned char* p = risposta;
            if (*p != isc_info_svc_line)
                return attendiFine(errore);
            ++p;
            const auto lunghezza =
                static_cast<unsigned>(isc_vax_integer(reinterpret_cast<const char*>(p), 2));
            p += 2;
            if (lunghezza == 0)
                return attendiFine(errore);
            const QString riga = QString::fromUtf8(reinterpret_cast<const char*>(p), int(lunghezza));
            m_finito = m_finito || (!m_lineaFinale.isEmpty() && riga.contains(m_lineaFinale));
            // An "ERROR" says more than the request for a next volume.
            const QString errore = rigaDiErrore(riga);
            if (!errore.isEmpty() && !m_primoErrore.startsWith(QLatin1String("ERROR")))
                m_primoErrore = errore;
            if (suRiga)
                suRiga(riga);
        }
    }

private:
    // The output may end before the service has closed its files and let go
    // of the database: leaving it running makes the engine fail later.
    bool attendiFine(QString* errore) {
        const unsigned char richiesta[] = {isc_info_svc_running};
        unsigned char risposta[16];
        for (int tentativo = 0; tentativo < 6000; ++tentativo) {
            m_servizio->query(&m_status, 0, nullptr, sizeof richiesta, richiesta, sizeof risposta, risposta);
            if (fallito(errore))
                return false;
            if (risposta[0] != isc_info_svc_running ||
                isc_vax_integer(reinterpret_cast<const char*>(risposta + 1), 4) == 0)
                break;
            QThread::msleep(10);
        }
        if (!m_primoErrore.isEmpty()) {
            *errore = m_primoErrore;
            return false;
        }
        // The embedded engine writes what stops a restore of a cut-short
        // backup (a request for the next volume, "Backup incomplete") on the
        // process's own output, not into the service's: its output just
        // ends early.
        if (!m_finito) {
            *errore = QStringLiteral("Il servizio si è fermato prima della fine (manca «%1»): backup "
                                     "incompleto o danneggiato.")
                          .arg(m_lineaFinale);
            return false;
        }
        return true;
    }

    bool fallito(QString* errore) {
        if (!(m_status.getState() & IStatus::STATE_ERRORS))
            return false;
        char buffer[2048];
        m_util->formatStatus(buffer, sizeof buffer, &m_status);
        *errore = QString::fromLocal8Bit(buffer).trimmed();
        return true;
    }

    IMaster* m_master;
    CheckStatusWrapper m_status;
    IUtil* m_util;
    IProvider* m_provider;
    IService* m_servizio = nullptr;
    QString m_primoErrore;
    QString m_lineaFinale;
    bool m_finito = false;
};

// The embedded engine runs the service inside this process, and a restore
// that reaches the end of a cut-short backup asks for the next volume on the
// process's standard input: from a terminal the window or the command would
// wait there for an answer. While a service runs, standard input is empty.
class IngressoVuoto {
public:
    explicit IngressoVuoto(bool attivo) {
        if (!attivo)
            return;
        m_salvato = dup(STDIN_FILENO);
        const int vuoto = open("/dev/null", O_RDONLY);
        if (vuoto >= 0) {
            dup2(vuoto, STDIN_FILENO);
            close(vuoto);
        }
    }
    ~IngressoVuoto() {
        if (m_salvato < 0)
            return;
        dup2(m_salvato, STDIN_FILENO);
        close(m_salvato);
    }
    IngressoVuoto(const IngressoVuoto&) = delete;
    IngressoVuoto& operator=(const IngressoVuoto&) = delete;

private:
    int m_salvato = -1;
};

// Reads the counts out of the restore's output: "restoring data for table
// X" and then, every so many rows and at its end, "N records restored".
class ContaRighe {
public:
    explicit ContaRighe(RigheRipristinate* righe) : m_righe(righe) {}
    void leggi(const QString& riga) {
        static const QRegularExpression tabella(QStringLiteral("restoring data for table (\\S+)"));
        static const QRegularExpression quante(QStringLiteral("^\\s*(gbak:)?\\s*(\\d+) records restored"));
        if (!m_righe)
            return;
        if (const auto trovata = tabella.match(riga); trovata.hasMatch()) {
            m_tabella = trovata.captured(1);
            m_righe->insert(m_tabella, 0);
        } else if (const auto numero = quante.match(riga); numero.hasMatch() && !m_tabella.isEmpty()) {
            m_righe->insert(m_tabella, numero.captured(2).toLongLong());
        }
    }

private:
    RigheRipristinate* m_righe;
    QString m_tabella;
};

} // namespace

bool Backup(const ParametriConnessione& parametri, const QString& fileBackup, const Riga& suRiga,
            QString* errore) {
    Servizio servizio(parametri);
    IXpbBuilder* avvio = servizio.avvio();
    avvio->insertTag(servizio.status(), isc_action_svc_backup);
    avvio->insertString(servizio.status(), isc_spb_dbname, parametri.percorsoDB.toUtf8().constData());
    avvio->insertString(servizio.status(), isc_spb_bkp_file, fileBackup.toUtf8().constData());
    avvio->insertTag(servizio.status(), isc_spb_verbose);
    const bool riuscito =
        servizio.esegui(avvio, suRiga, QStringLiteral("closing file, committing, and finishing"), errore);
    avvio->dispose();
    return riuscito;
}

bool Ripristina(const ParametriConnessione& parametri, const QString& fileBackup,
                const QString& nuovoPercorso, const Riga& suRiga, QString* errore, RigheRipristinate* righe) {
    if (righe)
        righe->clear();
    ContaRighe conta(righe);
    const Riga leggi = [&conta, &suRiga](const QString& riga) {
        conta.leggi(riga);
        if (suRiga)
            suRiga(riga);
    };
    const IngressoVuoto ingresso(parametri.incorporato());
    Servizio servizio(parametri);
    IXpbBuilder* avvio = servizio.avvio();
    avvio->insertTag(servizio.status(), isc_action_svc_restore);
    avvio->insertString(servizio.status(), isc_spb_bkp_file, fileBackup.toUtf8().constData());
    avvio->insertString(servizio.status(), isc_spb_dbname, nuovoPercorso.toUtf8().constData());
    avvio->insertInt(servizio.status(), isc_spb_options, isc_spb_res_create | isc_spb_res_use_all_space);
    avvio->insertInt(servizio.status(), isc_spb_res_buffers, 3000);
    avvio->insertTag(servizio.status(), isc_spb_verbose);
    const bool riuscito =
        servizio.esegui(avvio, leggi, QStringLiteral("finishing, closing, and going home"), errore);
    avvio->dispose();
    return riuscito;
}

bool ScrittureForzate(const ParametriConnessione& parametri, bool attive, QString* errore) {
    Servizio servizio(parametri);
    IXpbBuilder* avvio = servizio.avvio();
    avvio->insertTag(servizio.status(), isc_action_svc_properties);
    avvio->insertString(servizio.status(), isc_spb_dbname, parametri.percorsoDB.toUtf8().constData());
    const unsigned char modo = attive ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async;
    avvio->insertBytes(servizio.status(), isc_spb_prp_write_mode, &modo, 1);
    const bool riuscito = servizio.esegui(avvio, {}, {}, errore);
    avvio->dispose();
    return riuscito;
}

} // namespace ServiziDatabase
