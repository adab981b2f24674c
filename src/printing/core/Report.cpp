/*
 * Holds one printout's template, its path and its first fault, and lets the program change objects
 * by name before layout. Every setter checks ok() first, so after a failure later calls do
 * nothing. Each run builds a fresh Impaginatore from the template, the current variables, the
 * template's folder and the first-page margin. It also gets a resolver that looks up data sets
 * registered here before those in the catalogue. prepara keeps all pages in a DocumentoReport,
 * while impagina and contaPagine hand pages to a callback through esegui.
 */
#include "Report.h"

#include "CartellaProgramma.h"
#include "CatalogoDati.h"
#include "FormatoModello.h"
#include "FornitoreVariabili.h"
#include "Impaginatore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString Report::cartellaModelli() {
    return CartellaProgramma::Percorso() + QStringLiteral("/Reports");
}

QString Report::percorsoModello(const QString& nome) {
    // The extension check ignores case, so "Gruppi.LRX" is kept as it is rather than becoming
    // "Gruppi.LRX.lrx".
    const QString file = nome.endsWith(QLatin1String(FormatoModello::kEstensione), Qt::CaseInsensitive)
                             ? nome
                             : nome + QLatin1String(FormatoModello::kEstensione);
    return QDir::isAbsolutePath(file) ? file : QDir(cartellaModelli()).filePath(file);
}

bool Report::carica(const QString& nome) {
    // Everything is reset first, so a failed load leaves an empty template and no first margin
    // left over from an earlier one.
    m_modello = ModelloReport{};
    m_errore.clear();
    m_primoMargine = -1;
    m_percorso = percorsoModello(nome);
    QFile file(m_percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errore =
            QStringLiteral("Modello di stampa non trovato: %1").arg(QDir::toNativeSeparators(m_percorso));
        return false;
    }
    QString errore;
    if (!FormatoModello::leggi(file.readAll(), m_modello, errore)) {
        m_errore = QStringLiteral("Modello di stampa non valido (%1): %2")
                       .arg(QFileInfo(m_percorso).fileName(), errore);
        // The reader may have filled part of the model before failing; clearing it again keeps
        // nothing half read.
        m_modello = ModelloReport{};
        return false;
    }
    // Set only after a successful read, and only the file name, which posizione puts in messages.
    m_modello.file = QFileInfo(m_percorso).fileName();
    return true;
}

void Report::impostaModello(const ModelloReport& modello, const QString& percorso) {
    m_modello = modello;
    m_percorso = percorso;
    m_errore.clear();
    // -1 means no first-page margin was set.
    m_primoMargine = -1;
}

void Report::fallisci(const QString& testo) {
    // Only the first fault is kept, so a later consequence never hides the cause.
    if (m_errore.isEmpty())
        m_errore = testo;
}

bool Report::manca(const QString& nome) {
    fallisci(QStringLiteral("Oggetto \"%1\" non trovato nel modello %2")
                 .arg(nome, QFileInfo(m_percorso).fileName()));
    // Returns false so that callers can simply return manca(nome).
    return false;
}

bool Report::impostaTesto(const QString& nome, const QString& testo) {
    if (!ok())
        return false;
    OggettoModello* o = m_modello.oggetto(nome);
    if (!o)
        return manca(nome);
    // The program's text is shown as it stands, never read as expressions.
    o->testo = QString(testo).replace(QLatin1Char('['), QStringLiteral("[["));
    return true;
}

bool Report::impostaEspressione(const QString& nome, const QString& testo) {
    if (!ok())
        return false;
    OggettoModello* o = m_modello.oggetto(nome);
    if (!o)
        return manca(nome);
    o->testo = testo;
    return true;
}

bool Report::impostaVisibile(const QString& nome, bool visibile) {
    if (!ok())
        return false;
    // Bands are searched first, so when a band and an object share a name, the band is changed.
    if (BandaModello* b = m_modello.banda(nome)) {
        b->visibile = visibile;
        return true;
    }
    OggettoModello* o = m_modello.oggetto(nome);
    if (!o)
        return manca(nome);
    o->visibile = visibile;
    return true;
}

bool Report::spostaOrizzontale(const QString& nome, int unita) {
    if (!ok())
        return false;
    OggettoModello* o = m_modello.oggetto(nome);
    if (!o)
        return manca(nome);
    // Only x changes: 38 units at 96 ppi moves the object 10.05 mm right.
    o->area.translate(m_modello.millimetriDaUnita(unita), 0);
    return true;
}

void Report::impostaMargineSuperiore(int unita) {
    // Stored in millimetres. It is not checked against ok() and lasts until the next carica or
    // impostaModello.
    m_primoMargine = m_modello.millimetriDaUnita(unita);
}

void Report::registraDati(const QString& nome, std::shared_ptr<SorgenteDati> dati) {
    // Names are lowercased on insert and on lookup, so "Dati.SQL" and "dati.sql" are one key;
    // registering it again replaces the earlier set.
    m_dati.insert(nome.toLower(), std::move(dati));
}

std::shared_ptr<SorgenteDati> Report::risolvi(const QString& nome) const {
    // A missing local entry gives a null pointer and falls through to the catalogue.
    if (auto locale = m_dati.value(nome.toLower()))
        return locale;
    return CatalogoDati::trova(nome);
}

bool Report::chiedeTotalePagine() const {
    // The word boundaries keep "PAGES" from matching inside longer words such as "PAGESIZE", and
    // "Pages" counts too. Being static, the pattern is compiled only once.
    static const QRegularExpression totale(QStringLiteral("\\bPAGES\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const BandaModello& banda : m_modello.bande)
        for (const OggettoModello& oggetto : banda.oggetti)
            if (totale.match(oggetto.testo).hasMatch())
                return true;
    return false;
}

bool Report::impagina(const std::function<bool(PaginaReport&)>& ricevi, std::optional<int> totale,
                      int* pagine, bool* usaTotale) {
    return esegui(ricevi, totale, false, pagine, usaTotale);
}

bool Report::contaPagine(int* pagine) {
    bool usaTotale = false;
    // The callback drops every page. usaTotale is collected only because esegui needs somewhere to
    // write it.
    return esegui([](PaginaReport&) { return true; }, std::nullopt, true, pagine, &usaTotale);
}

bool Report::esegui(const std::function<bool(PaginaReport&)>& ricevi, std::optional<int> totale,
                    bool soloConteggio, int* pagine, bool* usaTotale) {
    if (!ok())
        return false;
    DocumentoReport documento;
    const std::unique_ptr<Impaginatore> impaginatore = nuovoImpaginatore();
    impaginatore->consegnaPagine(ricevi, totale);
    if (soloConteggio)
        impaginatore->soloConteggio();
    QString errore;
    if (!impaginatore->prepara(documento, errore)) {
        // Assigned directly: ok() was true on entry, so no earlier fault is lost.
        m_errore = errore;
        return false;
    }
    *pagine = impaginatore->pagineFatte();
    *usaTotale = impaginatore->usaTotalePagine();
    return true;
}

std::unique_ptr<Impaginatore> Report::nuovoImpaginatore() const {
    // The resolver captures this, so the Impaginatore must not outlive the Report. A template held
    // only in memory, with no path, takes the templates folder as its base.
    return std::make_unique<Impaginatore>(
        m_modello, [this](const QString& nome) { return risolvi(nome); }, FornitoreVariabili::corrente(),
        m_percorso.isEmpty() ? cartellaModelli() : QFileInfo(m_percorso).absolutePath(), m_primoMargine);
}

std::optional<DocumentoReport> Report::prepara() {
    if (!ok())
        return std::nullopt;
    DocumentoReport documento;
    const std::unique_ptr<Impaginatore> impaginatore = nuovoImpaginatore();
    QString errore;
    if (!impaginatore->prepara(documento, errore)) {
        m_errore = errore;
        return std::nullopt;
    }
    // Only this path attaches the chosen printer; streamed runs do not carry it.
    documento.stampante = m_stampante;
    return documento;
}
