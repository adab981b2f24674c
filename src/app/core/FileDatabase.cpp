/*
 * Creates or drops a database file through Firebird's object interface rather than through the Qt
 * driver. The local Client class bundles the master interface, one status shared by every call,
 * and the utility interface. That interface formats errors and builds the connection parameter
 * block with the user, an optional password and the UTF8 character set. crea creates the database
 * and detaches at once; elimina attaches and drops it.
 */
#include "FileDatabase.h"

#include <firebird/Interface.h>

namespace {

using namespace Firebird;

class Client {
public:
    Client()
        : m_master(fb_get_master_interface()), m_status(m_master->getStatus()),
          m_util(m_master->getUtilInterface()) {}
    // The status wrapper is disposed here; the master and util interfaces are not released.
    ~Client() { m_status.dispose(); }

    IMaster* master() const { return m_master; }
    CheckStatusWrapper* status() { return &m_status; }
    bool fallito() const { return (m_status.getState() & IStatus::STATE_ERRORS) != 0; }

    QString testoErrore() {
        // formatStatus writes at most 2048 bytes here.
        char buffer[2048];
        m_util->formatStatus(buffer, sizeof buffer, &m_status);
        return QString::fromLocal8Bit(buffer).trimmed();
    }

    IXpbBuilder* dpb(const ParametriConnessione& parametri) {
        IXpbBuilder* builder = m_util->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
        builder->insertString(&m_status, isc_dpb_user_name, parametri.utente.toUtf8().constData());
        // An empty password is left out of the block rather than sent empty.
        if (!parametri.password.isEmpty())
            builder->insertString(&m_status, isc_dpb_password, parametri.password.toUtf8().constData());
        builder->insertString(&m_status, isc_dpb_lc_ctype, "UTF8");
        return builder;
    }

private:
    IMaster* m_master;
    CheckStatusWrapper m_status;
    IUtil* m_util;
};

} // namespace

namespace FileDatabase {

bool crea(const ParametriConnessione& parametri, QString* errore) {
    Client client;
    IXpbBuilder* dpb = client.dpb(parametri);
    // Dialect 3, the UTF8 default character set and 8192-byte pages are fixed for every new
    // database.
    dpb->insertInt(client.status(), isc_dpb_sql_dialect, 3);
    dpb->insertString(client.status(), isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(client.status(), isc_dpb_page_size, 8192);
    // Forced writes stay on: a committed donation must survive a power cut.
    dpb->insertInt(client.status(), isc_dpb_force_write, 1);
    const QByteArray stringa = parametri.stringaConnessione().toUtf8();
    IProvider* provider = client.master()->getDispatcher();
    IAttachment* attacco =
        provider->createDatabase(client.status(), stringa.constData(), dpb->getBufferLength(client.status()),
                                 dpb->getBuffer(client.status()));
    // Success needs both a clean status and an attachment.
    bool riuscito = !client.fallito() && attacco;
    if (!riuscito && errore)
        *errore = client.testoErrore();
    if (attacco) {
        attacco->detach(client.status());
        if (client.fallito()) {
            // An error from creating is kept; a detach error is reported only when creating
            // succeeded.
            if (riuscito && errore)
                *errore = client.testoErrore();
            riuscito = false;
        }
    }
    dpb->dispose();
    provider->release();
    return riuscito;
}

bool elimina(const ParametriConnessione& parametri, QString* errore) {
    Client client;
    IXpbBuilder* dpb = client.dpb(parametri);
    const QByteArray stringa = parametri.stringaConnessione().toUtf8();
    IProvider* provider = client.master()->getDispatcher();
    IAttachment* attacco =
        provider->attachDatabase(client.status(), stringa.constData(), dpb->getBufferLength(client.status()),
                                 dpb->getBuffer(client.status()));
    bool riuscito = !client.fallito() && attacco;
    if (riuscito) {
        // Dropping needs an attachment, so elimina first attaches with the same parameters.
        attacco->dropDatabase(client.status());
        riuscito = !client.fallito();
        if (!riuscito) {
            if (errore)
                *errore = client.testoErrore();
            // When dropping fails, the attachment is detached, and the error text reported is
            // still the drop error.
            attacco->detach(client.status());
        }
    } else if (errore) {
        *errore = client.testoErrore();
    }
    dpb->dispose();
    provider->release();
    return riuscito;
}

} // namespace FileDatabase
