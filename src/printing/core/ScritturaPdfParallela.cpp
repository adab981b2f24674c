/*
 * Passes pages from the layout thread to a PDF writer thread. accoda pushes pages under the mutex
 * and blocks while kPagineInAttesa wait. scrivi pops and draws each page and, when something
 * fails, calls guasto so that later pages are refused. chiudi sets m_finito and joins the thread,
 * and the destructor calls it as well. One condition variable signals every change in both
 * directions.
 */
#include "ScritturaPdfParallela.h"

#include "DisegnatorePagina.h"
#include "ScritturaCompleta.h"
#include "UscitaReport.h"

#include <QPainter>
#include <QPdfWriter>

#include <tuple>

ScritturaPdfParallela::ScritturaPdfParallela(const QString& file, const DocumentoReport& forma)
    : m_file(file), m_forma(forma), m_thread([this] { scrivi(); }) {}

ScritturaPdfParallela::~ScritturaPdfParallela() {
    // Closed already, unless the caller gave up on a failure of its own,
    // which it reports: the thread only has to end.
    QString errore;
    // A second call is harmless: after the first join the thread is no longer joinable.
    std::ignore = chiudi(errore);
}

bool ScritturaPdfParallela::accoda(PaginaReport&& pagina) {
    std::unique_lock blocco(m_mutex);
    // Also wakes on failure, so a producer never waits forever for a writer that has stopped.
    m_cambiato.wait(blocco, [this] { return m_guasto || m_coda.size() < kPagineInAttesa; });
    if (m_guasto)
        return false;
    m_coda.push_back(std::move(pagina));
    m_cambiato.notify_all();
    return true;
}

bool ScritturaPdfParallela::chiudi(QString& errore) {
    {
        std::lock_guard blocco(m_mutex);
        m_finito = true;
    }
    m_cambiato.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // After the join, m_guasto is read without the lock because the writer thread has already
    // ended.
    if (m_guasto)
        errore = m_errore;
    return !m_guasto;
}

void ScritturaPdfParallela::scrivi() {
    // The writer ignores failed writes: the device counts them.
    ScritturaCompleta file(m_file);
    // Early failures also go through guasto, so a producer waiting in accoda is woken.
    if (!file.apri())
        return guasto(file.errore());
    QPdfWriter pdf(&file);
    UscitaReport::preparaPdf(pdf, m_forma);
    QPainter p;
    if (!p.begin(&pdf))
        return guasto();
    for (bool prima = true;; prima = false) {
        PaginaReport pagina;
        {
            std::unique_lock blocco(m_mutex);
            m_cambiato.wait(blocco, [this] { return m_finito || !m_coda.empty(); });
            // The queue is empty here only once m_finito is set, so pages queued before chiudi are
            // still drawn.
            if (m_coda.empty())
                break;
            pagina = std::move(m_coda.front());
            m_coda.pop_front();
            // Wakes a producer waiting for room in the queue.
            m_cambiato.notify_all();
        }
        // The writer opens with a page already started, so newPage is needed only before the
        // second and later pages.
        if (!prima && !pdf.newPage())
            return guasto();
        DisegnatorePagina::disegna(p, pagina);
    }
    if (!p.end())
        return guasto();
    // conferma runs only after the painter has ended, so the PDF is complete before the file is
    // confirmed.
    if (!file.conferma())
        guasto(file.errore());
}

// The file cannot be written: the caller's next page is refused.
void ScritturaPdfParallela::guasto(const QString& motivo) {
    std::lock_guard blocco(m_mutex);
    m_guasto = true;
    m_errore = motivo.isEmpty() ? QStringLiteral("Impossibile scrivere il file %1").arg(m_file) : motivo;
    m_cambiato.notify_all();
}
