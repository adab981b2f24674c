#pragma once

#include "DocumentoReport.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

/// Draws pages into a PDF on a thread of its own while the caller lays out
/// the next ones: reading rows and working out texts on one core, shaping,
/// drawing and compressing on the other. A few pages wait at most, so
/// memory does not grow with the printout.
class ScritturaPdfParallela {
public:
    /// Starts the writer; forma gives the title and the page size.
    ScritturaPdfParallela(const QString& file, const DocumentoReport& forma);
    /// Waits for the writer, as chiudi() does, if the caller has not.
    ~ScritturaPdfParallela();
    ScritturaPdfParallela(const ScritturaPdfParallela&) = delete;
    ScritturaPdfParallela& operator=(const ScritturaPdfParallela&) = delete;

    /// Hands a laid-out page over, waiting while the queue is full. False
    /// once the writer has failed: the caller stops laying out.
    bool accoda(PaginaReport&& pagina);
    /// Waits until every page is drawn and the file closed; false, with
    /// the cause, when the file could not be written.
    [[nodiscard]] bool chiudi(QString& errore);

private:
    void scrivi();
    void guasto(const QString& motivo = {});

    static constexpr size_t kPagineInAttesa = 8;
    QString m_file;
    DocumentoReport m_forma;
    std::mutex m_mutex;
    std::condition_variable m_cambiato;
    std::deque<PaginaReport> m_coda;
    bool m_finito = false;
    bool m_guasto = false;
    QString m_errore;
    std::thread m_thread;
};
