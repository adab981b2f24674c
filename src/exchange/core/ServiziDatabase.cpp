#include "ServiziDatabase.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QThread>

namespace ServiziDatabase {

namespace {

using namespace Firebird;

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

    bool esegui(IXpbBuilder* avvio, const Riga& suRiga, QString* errore) {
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
            if (suRiga)
                suRiga(QString::fromUtf8(reinterpret_cast<const char*>(p), int(lunghezza)));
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
                return true;
            QThread::msleep(10);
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
    const bool riuscito = servizio.esegui(avvio, suRiga, errore);
    avvio->dispose();
    return riuscito;
}

bool Ripristina(const ParametriConnessione& parametri, const QString& fileBackup,
                const QString& nuovoPercorso, const Riga& suRiga, QString* errore) {
    Servizio servizio(parametri);
    IXpbBuilder* avvio = servizio.avvio();
    avvio->insertTag(servizio.status(), isc_action_svc_restore);
    avvio->insertString(servizio.status(), isc_spb_bkp_file, fileBackup.toUtf8().constData());
    avvio->insertString(servizio.status(), isc_spb_dbname, nuovoPercorso.toUtf8().constData());
    avvio->insertInt(servizio.status(), isc_spb_options, isc_spb_res_create | isc_spb_res_use_all_space);
    avvio->insertInt(servizio.status(), isc_spb_res_buffers, 3000);
    avvio->insertTag(servizio.status(), isc_spb_verbose);
    const bool riuscito = servizio.esegui(avvio, suRiga, errore);
    avvio->dispose();
    return riuscito;
}

} // namespace ServiziDatabase
