/*
 * Lays a report template out into pages. prepara compiles each band's expressions, links detail
 * bands, group headings and footers to their data band, and registers the SUM and COUNT nodes. It
 * then prints every data band's rows with their groups and details, followed by the summary, and
 * opens a new page whenever a band does not fit. The Impaginatore is itself the evaluation
 * context: campo, variabile and aggregato answer from the current row, the page counters and the
 * running totals. m_y is the vertical position and m_limite the lowest point above the page
 * footers. Pages accumulate in the document, or go one by one to the receiver set by
 * consegnaPagine before prepara.
 */
#include "Impaginatore.h"

#include "CodiceBarre.h"
#include "FornitoreVariabili.h"
#include "MisuraRapida.h"

#include <QDate>
#include <QDir>
#include <QFontMetricsF>

namespace {

// Stands for the page count until the last page is known.
const QString kTotalePagine = QStringLiteral("\uE000PAGES\uE000");
// Positions are compared with a thousandth of a millimetre of slack, so rounding cannot push a
// band that fits onto the next page.
constexpr double kTolleranza = 0.001;
// Applies only while pages are kept in memory; see nuovaPagina.
constexpr int kMassimoPagine = 100000;

// Values inserted into rich text are escaped, and newlines become line breaks. "a<b" followed by a
// newline and "c" becomes a&lt;b<br>c.
QString escapeHtml(const QString& testo) {
    return testo.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

// Runtime state for one template band, at the same index as in m_modello.bande. testi and valori
// hold one entry per object, including empty ones, so that object indexes line up.
struct Impaginatore::Banda {
    const BandaModello* modello = nullptr;
    std::vector<TestoCompilato> testi;                ///< memo and rich text, per object
    std::vector<std::unique_ptr<Espressione>> valori; ///< check box and barcode, per object
    std::unique_ptr<Espressione> condizione;
    std::vector<std::pair<QString, std::unique_ptr<Espressione>>> parametri;
    // On a detail band or group footer, the index of its data band. Otherwise -1.
    int master = -1;
    // On a data band: its detail bands, its group headings (outermost first) and its footers.
    // piedi[k] closes the group of teste[k].
    QList<int> dettagli;
    QList<int> teste;
    QList<int> piedi;
    std::shared_ptr<SorgenteDati> sorgente;
    std::unique_ptr<CursoreDati> cursore;
    RigheDati righe;   ///< the fields and the rows at hand: the current one and the one before it
    int riga = -1;     ///< the row of righe the band stands on; -1 outside its rows
    int primaRiga = 0; ///< the place in the data set of righe's first row

    /// Reads the next row, keeping the one before it for the group footers.
    bool avanza(QString& errore) {
        // At most two rows are kept. After rows 0, 1 and 2 have been read, righe holds rows 1 and
        // 2, primaRiga is 1 and riga is 1.
        QVariantList nuova;
        // Callers tell the end of the data from a failure by whether errore was set.
        if (!cursore->prossima(nuova, errore))
            return false;
        if (righe.righe.size() == 2) {
            righe.righe.removeFirst();
            ++primaRiga;
        }
        righe.righe << std::move(nuova);
        riga = static_cast<int>(righe.righe.size()) - 1;
        return true;
    }
    /// Runs the data set anew with these parameters; false, with the cause, when it fails.
    bool apri(const QVariantMap& parametri, QString& errore) {
        // Clears the rows of any earlier run, so a new run never shows stale fields.
        righe = {};
        riga = -1;
        primaRiga = 0;
        cursore = sorgente->apri(parametri, errore);
        if (!cursore)
            return false;
        righe.campi = cursore->campi();
        return true;
    }
};

// One entry per SUM or COUNT node in a band's texts. bandaDati is the data band whose rows feed
// it. ambito is the band whose printing resets it, when azzera applies.
struct Impaginatore::Aggregato {
    const Espressione::Nodo* nodo = nullptr;
    int bandaDati = -1;
    int ambito = -1;
    double somma = 0;
    qlonglong conta = 0;
    // Once any summed value is a double or has a fraction, the total is reported as a double.
    bool decimali = false;
};

Impaginatore::Impaginatore(const ModelloReport& modello, Risolutore risolvi,
                           const FornitoreVariabili* fornitore, QString cartellaModelli,
                           double primoMargineSuperiore)
    : m_modello(modello), m_risolvi(std::move(risolvi)), m_fornitore(fornitore),
      m_cartella(std::move(cartellaModelli)), m_primoMargine(primoMargineSuperiore) {}

Impaginatore::~Impaginatore() = default;

// Only the first error is kept. Later steps test m_errore and stop.
void Impaginatore::fallisci(const QString& testo) {
    if (m_errore.isEmpty())
        m_errore = testo;
}

bool Impaginatore::prepara(DocumentoReport& documento, QString& errore) {
    documento.titolo = m_modello.titolo;
    documento.pagina = m_modello.paginaOrientata();
    documento.pagine.clear();
    m_documento = &documento;
    m_numeroPagina = 0;
    m_usaTotale = false;
    // The order matters: collega reads the compiled conditions, and registraAggregati needs the
    // master links that collega sets.
    if (compila() && collega() && registraAggregati()) {
        // The first page is opened before any data, so the title band and page headings come
        // first.
        nuovaPagina();
        for (int m : m_master) {
            if (!m_errore.isEmpty())
                break;
            stampaMaster(m);
            // Closes a multi-column row that the data band left unfinished.
            chiudiColonne();
        }
        // Summary bands print after all the data, in template order. Data bands keep their last
        // row for them.
        for (int i = 0; i < static_cast<int>(m_bande.size()) && m_errore.isEmpty(); ++i)
            if (m_bande[i]->modello->tipo == BandaModello::Tipo::Riepilogo)
                stampaBanda(i);
        if (m_errore.isEmpty()) {
            chiudiPagina();
            consegna();
        }
    }
    if (!m_errore.isEmpty()) {
        errore = m_errore;
        // A failed run leaves no pages at all.
        documento.pagine.clear();
        return false;
    }
    // Only pages still in memory get the final count. With 3 pages, "1 / PAGES" becomes "1 / 3".
    const QString totale = QString::number(m_numeroPagina);
    for (PaginaReport& pagina : documento.pagine)
        sostituisciTotale(pagina, totale);
    return true;
}

// Handed-over pages leave before the count is known. When totalePagine is given, consegna writes
// it into each page.
void Impaginatore::consegnaPagine(std::function<bool(PaginaReport&)> ricevi,
                                  std::optional<int> totalePagine) {
    m_ricevi = std::move(ricevi);
    m_totale = totalePagine;
}

void Impaginatore::sostituisciTotale(PaginaReport& pagina, const QString& totale) const {
    for (ElementoPagina& e : pagina.elementi)
        e.oggetto.testo.replace(kTotalePagine, totale);
}

// A finished page goes to its receiver, when there is one, and leaves the document.
void Impaginatore::consegna() {
    // With a receiver, the document holds one page at a time. Each page is cleared once handed
    // over.
    if (!m_ricevi || m_documento->pagine.isEmpty())
        return;
    PaginaReport& pagina = m_documento->pagine.last();
    if (m_totale)
        sostituisciTotale(pagina, QString::number(*m_totale));
    if (!m_ricevi(pagina))
        fallisci(QStringLiteral("Scrittura della pagina %1 non riuscita").arg(m_numeroPagina));
    m_documento->pagine.clear();
}

void Impaginatore::fallisciDati(const Banda& banda, const QString& errore) {
    fallisci(QStringLiteral("Dati \"%1\": %2").arg(banda.modello->dati, errore));
}

// Stops at the first parse error and names the band or object. A check box with empty text gets no
// expression and evaluates as invalid, so it is unchecked. Lines, rectangles and images get empty
// entries.
bool Impaginatore::compila() {
    for (const BandaModello& b : m_modello.bande) {
        auto banda = std::make_unique<Banda>();
        banda->modello = &b;
        for (const OggettoModello& o : b.oggetti) {
            QString errore;
            TestoCompilato testo;
            std::unique_ptr<Espressione> valore;
            const bool aValore =
                o.tipo == OggettoModello::Tipo::Casella || o.tipo == OggettoModello::Tipo::CodiceBarre;
            if (aValore && !o.testo.trimmed().isEmpty())
                valore = Espressione::analizza(o.testo, errore);
            else if (o.tipo == OggettoModello::Tipo::Memo || o.tipo == OggettoModello::Tipo::TestoRicco)
                testo.compila(o.testo, errore);
            if (!errore.isEmpty()) {
                fallisci(QStringLiteral("%1: %2").arg(m_modello.posizione(b, &o), errore));
                return false;
            }
            banda->testi.push_back(std::move(testo));
            banda->valori.push_back(std::move(valore));
        }
        QString errore;
        if (!b.condizione.isEmpty())
            banda->condizione = Espressione::analizza(b.condizione, errore);
        // Once one parameter fails, the rest are not parsed.
        for (const auto& [nome, testo] : b.parametri)
            if (errore.isEmpty())
                banda->parametri.emplace_back(nome, Espressione::analizza(testo, errore));
        if (!errore.isEmpty()) {
            fallisci(QStringLiteral("%1: %2").arg(m_modello.posizione(b), errore));
            return false;
        }
        m_bande.push_back(std::move(banda));
    }
    return true;
}

// One pass in template order. Group headings wait in testeInAttesa for the next data band, and
// detail bands and footers attach to the latest data band. Example order: heading A, heading B,
// data D, detail E, footer A', footer B'. This gives D.teste = [A, B], D.dettagli = [E] and
// D.piedi = [A', B'].
bool Impaginatore::collega() {
    int ultimoMaster = -1;
    QList<int> testeInAttesa;
    for (int i = 0; i < static_cast<int>(m_bande.size()); ++i) {
        Banda& b = *m_bande[i];
        const BandaModello& mb = *b.modello;
        const QString nome = mb.nome;
        switch (mb.tipo) {
        case BandaModello::Tipo::Dati:
            m_master << i;
            b.teste = testeInAttesa;
            testeInAttesa.clear();
            ultimoMaster = i;
            break;
        case BandaModello::Tipo::Dettaglio:
            if (ultimoMaster < 0) {
                fallisci(QStringLiteral("La banda di dettaglio \"%1\" non segue una banda dati").arg(nome));
                return false;
            }
            b.master = ultimoMaster;
            m_bande[ultimoMaster]->dettagli << i;
            break;
        case BandaModello::Tipo::IntestazioneGruppo:
            // The condition compiled from the band's condition attribute is the value that groups
            // the rows.
            if (!b.condizione) {
                fallisci(QStringLiteral("Il gruppo \"%1\" non ha una condizione").arg(nome));
                return false;
            }
            testeInAttesa << i;
            break;
        case BandaModello::Tipo::PiedeGruppo:
            if (ultimoMaster < 0 ||
                m_bande[ultimoMaster]->piedi.size() >= m_bande[ultimoMaster]->teste.size()) {
                fallisci(QStringLiteral("Il piede di gruppo \"%1\" non chiude nessun gruppo").arg(nome));
                return false;
            }
            b.master = ultimoMaster;
            m_bande[ultimoMaster]->piedi << i;
            break;
        default:
            break;
        }
        // Every band that runs through rows resolves its data source now, so a missing source
        // fails before anything prints.
        if (mb.datiRighe()) {
            b.sorgente = m_risolvi(mb.dati);
            if (!b.sorgente) {
                fallisci(QStringLiteral("Dati \"%1\" non disponibili (banda \"%2\")").arg(mb.dati, nome));
                return false;
            }
        }
    }
    // Headings left over after the last data band have nothing to group.
    if (!testeInAttesa.isEmpty()) {
        fallisci(QStringLiteral("Il gruppo \"%1\" non precede una banda dati")
                     .arg(m_bande[testeInAttesa.first()]->modello->nome));
        return false;
    }
    return true;
}

// Only memo and rich-text objects are scanned. SUM(expr, Band) and COUNT(Band) name their data
// band as a bare variable. COUNT(Dettagli) in a footer counts the rows of the band named Dettagli,
// and the last band with that name wins. Any other form uses the band's own master, or the first
// data band.
bool Impaginatore::registraAggregati() {
    for (int i = 0; i < static_cast<int>(m_bande.size()); ++i) {
        const Banda& b = *m_bande[i];
        for (const TestoCompilato& t : b.testi)
            for (const Espressione::Nodo* nodo : t.aggregati()) {
                Aggregato a;
                a.nodo = nodo;
                a.ambito = i;
                const bool conBanda = (nodo->nome == QLatin1String("SUM") && nodo->figli.size() == 2) ||
                                      (nodo->nome == QLatin1String("COUNT") && nodo->figli.size() == 1);
                if (conBanda) {
                    const Espressione::Nodo& nomeBanda = *nodo->figli.back();
                    for (int j = 0; j < static_cast<int>(m_bande.size()); ++j)
                        if (m_bande[j]->modello->datiRighe() && m_bande[j]->modello->nome == nomeBanda.nome &&
                            nomeBanda.tipo == Espressione::Nodo::Tipo::Variabile)
                            a.bandaDati = j;
                    if (a.bandaDati < 0) {
                        fallisci(QStringLiteral("%1: banda dati \"%2\" sconosciuta")
                                     .arg(nodo->nome, nomeBanda.nome));
                        return false;
                    }
                } else {
                    // With no data band at all this gives -1, and the aggregate is never
                    // accumulated.
                    a.bandaDati = b.master >= 0 ? b.master : m_master.value(0, -1);
                }
                // Keyed by node address, which is what aggregato receives from the expression.
                m_indiceAggregati.insert(nodo, static_cast<int>(m_aggregati.size()));
                m_aggregati.push_back(a);
            }
    }
    return true;
}

// Runs one data band without parameters. For each row it evaluates the heading conditions as text,
// finds the first changed level, closes the changed groups on the previous row, prints the new
// headings, then prints the row, accumulates it and prints its details.
void Impaginatore::stampaMaster(int indice) {
    Banda& b = *m_bande[indice];
    QString errore;
    if (!b.apri({}, errore)) {
        fallisciDati(b, errore);
        return;
    }
    QStringList precedenti;
    bool prima = true;
    while (m_errore.isEmpty() && b.avanza(errore)) {
        m_correnteDati = indice;
        QStringList valori;
        for (int t : b.teste) {
            QString e;
            valori << Espressione::testoDi(m_bande[t]->condizione->valuta(*this, e));
            if (!e.isEmpty())
                fallisci(QStringLiteral("%1 (gruppo \"%2\")").arg(e, m_bande[t]->modello->nome));
        }
        int cambiato = 0;
        if (!prima) {
            // Every level from the first difference inward counts as changed. Example:
            // ["Roma","B"] after ["Roma","A"] gives cambiato 1, so only the inner footer and
            // heading print.
            while (cambiato < valori.size() && valori[cambiato] == precedenti[cambiato])
                ++cambiato;
            // The footers speak of the group just ended: its last row.
            --b.riga;
            for (int k = static_cast<int>(b.piedi.size()) - 1; k >= cambiato; --k)
                stampaBanda(b.piedi[k]);
            ++b.riga;
        }
        prima = false;
        // Changed groups stop repeating at page tops until their headings print again.
        for (int k = cambiato; k < b.teste.size(); ++k)
            m_ripetute.removeOne(b.teste[k]);
        // A group's headings go with its first row: none is left alone at the foot of a page.
        double servono = b.modello->visibile ? b.modello->altezza : 0;
        for (int k = cambiato; k < b.teste.size(); ++k)
            if (m_bande[b.teste[k]]->modello->visibile)
                servono += m_bande[b.teste[k]]->modello->altezza;
        // Example: with m_y at 270, the limit at 280, and a 5 mm row plus an 8 mm heading needing
        // 13, the total of 283 is too high, so a new page opens first.
        if (cambiato < b.teste.size() && m_contenuto && m_y + servono > m_limite + kTolleranza)
            nuovaPagina();
        for (int k = cambiato; k < b.teste.size(); ++k) {
            // A heading marked newPage starts a page, unless the page holds no content yet.
            if (m_bande[b.teste[k]]->modello->nuovaPagina && m_contenuto)
                nuovaPagina();
            stampaBanda(b.teste[k]);
            if (m_bande[b.teste[k]]->modello->ripeti)
                m_ripetute << b.teste[k];
        }
        precedenti = valori;
        stampaRiga(indice);
        // Accumulation follows the row's printing, so a total shown in the row itself does not
        // include that row.
        accumula(indice);
        stampaDettagli(indice);
    }
    if (!errore.isEmpty())
        fallisciDati(b, errore);
    // The cursor is done; the last row stays for the footers and the summary.
    b.cursore.reset();
    // Final footers print only when at least one row was read, and every level is closed.
    if (!prima)
        for (int k = static_cast<int>(b.piedi.size()) - 1; k >= 0; --k)
            stampaBanda(b.piedi[k]);
    // These repeating headings do not belong on the next data band's pages.
    for (int t : b.teste)
        m_ripetute.removeOne(t);
}

void Impaginatore::stampaDettagli(int master) {
    for (int d : m_bande[master]->dettagli) {
        Banda& b = *m_bande[d];
        QVariantMap parametri;
        // Parameters are evaluated on the master's current row, because m_correnteDati is still
        // the master.
        for (const auto& [nome, espressione] : b.parametri) {
            QString e;
            parametri.insert(nome, espressione->valuta(*this, e));
            if (!e.isEmpty()) {
                fallisci(QStringLiteral("%1 (banda \"%2\")").arg(e, b.modello->nome));
                return;
            }
        }
        QString errore;
        if (!b.apri(parametri, errore)) {
            fallisciDati(b, errore);
            return;
        }
        while (m_errore.isEmpty() && b.avanza(errore)) {
            m_correnteDati = d;
            stampaRiga(d);
            accumula(d);
        }
        if (!errore.isEmpty())
            fallisciDati(b, errore);
        b.cursore.reset();
        // Finishes any partial multi-column row of the detail band.
        chiudiColonne();
        // Set to -1 so campo prefers other bands for this data set and reads no row of this one.
        b.riga = -1;
        // Restored so the next detail band's parameters see the master row again.
        m_correnteDati = master;
    }
}

// Places columns side by side at the same m_yRiga. Example: 3 columns in 180 mm give 60 mm each,
// so the third column is shifted by 120 and m_colonna wraps to 0.
void Impaginatore::stampaRiga(int indice) {
    const BandaModello& mb = *m_bande[indice]->modello;
    if (mb.colonne <= 1 || !mb.visibile) {
        stampaBanda(indice);
        return;
    }
    const double larghezza =
        mb.larghezzaColonna > 0 ? mb.larghezzaColonna : m_modello.larghezzaUtile() / mb.colonne;
    // Page space is checked once per row, at its first column, since stampaBanda skips its own
    // check when forced.
    if (m_colonna == 0) {
        if (m_y + mb.altezza > m_limite + kTolleranza && m_contenuto)
            nuovaPagina();
        m_yRiga = m_y;
    }
    // The band is placed at the row's top; the row ends after its last column.
    m_y = m_yRiga;
    stampaBanda(indice, m_colonna * larghezza, true);
    m_altezzaRiga = m_y - m_yRiga;
    m_colonna = (m_colonna + 1) % mb.colonne;
    // m_y goes back to the row's top until the last column. chiudiColonne moves below the row if
    // another band interrupts it.
    if (m_colonna != 0)
        m_y = m_yRiga;
}

void Impaginatore::chiudiColonne() {
    // Example: m_yRiga 50 and m_altezzaRiga 12 give m_y 62.
    if (m_colonna != 0) {
        m_y = m_yRiga + m_altezzaRiga;
        m_colonna = 0;
    }
}

// Builds the band's elements relative to its top. The height is the largest of the band's height
// and every object's bottom: a 10 mm band whose memo at y 4 stretches to 9 mm is 13 mm. In
// m_soloConteggio only stretching memos are evaluated; other objects just add their area.
bool Impaginatore::elementiBanda(int indice, QList<ElementoPagina>& elementi, double& altezza) {
    const Banda& b = *m_bande[indice];
    const BandaModello& mb = *b.modello;
    altezza = mb.altezza;
    for (int i = 0; i < mb.oggetti.size(); ++i) {
        const OggettoModello& o = mb.oggetti[i];
        if (!o.visibile)
            continue;
        if (m_soloConteggio && !(o.tipo == OggettoModello::Tipo::Memo && o.allunga)) {
            altezza = qMax(altezza, o.area.bottom());
            continue;
        }
        ElementoPagina e;
        e.oggetto = o;
        QString errore;
        switch (o.tipo) {
        case OggettoModello::Tipo::Memo:
            e.oggetto.testo = b.testi[static_cast<size_t>(i)].valuta(*this, errore);
            if (o.allunga && errore.isEmpty())
                e.oggetto.area.setHeight(qMax(o.area.height(), altezzaTesto(o, e.oggetto.testo)));
            break;
        case OggettoModello::Tipo::TestoRicco:
            e.oggetto.testo = b.testi[static_cast<size_t>(i)].valuta(*this, errore, escapeHtml);
            break;
        case OggettoModello::Tipo::Casella:
        case OggettoModello::Tipo::CodiceBarre: {
            const auto& valore = b.valori[static_cast<size_t>(i)];
            const QVariant v = valore ? valore->valuta(*this, errore) : QVariant();
            // A check box gets "1" when its value counts as yes, and empty text otherwise.
            if (o.tipo == OggettoModello::Tipo::Casella)
                e.oggetto.testo = Espressione::vero(v) ? QStringLiteral("1") : QString();
            else if (errore.isEmpty()) {
                e.oggetto.testo = Espressione::testoDi(v);
                // The barcode text is the value's text, encoded as Code 128 into e.barre. A
                // failure is reported below.
                CodiceBarre::code128(e.oggetto.testo, e.barre, errore);
            }
            break;
        }
        case OggettoModello::Tipo::Immagine:
            e.immagine = immagine(o);
            break;
        case OggettoModello::Tipo::Linea:
        case OggettoModello::Tipo::Rettangolo:
            break;
        }
        if (!errore.isEmpty()) {
            fallisci(QStringLiteral("%1: %2").arg(m_modello.posizione(mb, &o), errore));
            return false;
        }
        altezza = qMax(altezza, e.oggetto.area.bottom());
        if (!m_soloConteggio)
            elementi << e;
    }
    return true;
}

// forzata is set for columns and page furniture: it keeps an open column row and skips the
// overflow checks.
bool Impaginatore::stampaBanda(int indice, double scostamentoX, bool forzata) {
    const BandaModello& mb = *m_bande[indice]->modello;
    if (!mb.visibile || !m_errore.isEmpty())
        return false;
    if (!forzata)
        chiudiColonne();
    QList<ElementoPagina> elementi;
    double altezza = 0;
    if (!elementiBanda(indice, elementi, altezza))
        return false;
    // The first page may have lost its room to the report's title: the next has none of it.
    if (!forzata && m_y + altezza > m_limite + kTolleranza && (m_contenuto || m_numeroPagina == 1)) {
        nuovaPagina();
        // Page numbers and the like must show the new page.
        elementi.clear();
        if (!elementiBanda(indice, elementi, altezza))
            return false;
    }
    // Not even a page of its own has room for it: it would go below the
    // page's edge on every page, and the printout would show none of its rows.
    if (!forzata && m_y + altezza > m_limite + kTolleranza && !m_contenuto) {
        fallisci(QStringLiteral("Il modello \"%1\" non lascia spazio alla banda \"%2\" (alta %3 mm): tra "
                                "intestazione e piè di pagina restano %4 mm.")
                     .arg(m_modello.titolo, mb.nome)
                     .arg(altezza, 0, 'f', 1)
                     .arg(qMax(0.0, m_limite - m_y), 0, 'f', 1));
        return false;
    }
    for (ElementoPagina& e : elementi) {
        // Moves the element from band coordinates to the page: left margin plus column offset
        // across, m_y down.
        e.oggetto.area.translate(m_modello.margineSinistro + scostamentoX, m_y);
        m_documento->pagine.last().elementi << e;
    }
    m_y += altezza;
    const BandaModello::Tipo tipo = mb.tipo;
    // Page headings, the title and page footers do not count as content, so a page holding only
    // them is still empty.
    if (tipo != BandaModello::Tipo::IntestazionePagina && tipo != BandaModello::Tipo::TitoloReport &&
        tipo != BandaModello::Tipo::PiePagina)
        m_contenuto = true;
    // Repeated headings leave their group's totals running.
    if (!m_ristampa)
        azzera(indice);
    return true;
}

// Closes the previous page, then opens the next with its top margin, limit, title (first page
// only), page headings and repeated group headings.
void Impaginatore::nuovaPagina() {
    const bool prima = m_numeroPagina == 0;
    if (!prima) {
        chiudiPagina();
        consegna();
    }
    // Pages kept in memory have a limit; pages handed over as they come do not.
    if (!m_ricevi && m_numeroPagina >= kMassimoPagine) {
        fallisci(QStringLiteral("La stampa supera %1 pagine").arg(kMassimoPagine));
        return;
    }
    m_documento->pagine.append(PaginaReport{});
    ++m_numeroPagina;
    // A negative m_primoMargine means the first page uses the template's top margin.
    m_y = prima && m_primoMargine >= 0 ? m_primoMargine : m_modello.margineSuperiore;
    double piede = 0;
    for (const auto& b : m_bande)
        if (b->modello->tipo == BandaModello::Tipo::PiePagina && b->modello->visibile)
            piede += b->modello->altezza;
    // Example: a 297 mm page with a 10 mm bottom margin and 15 mm of footers gives a limit of 272.
    m_limite = m_modello.paginaOrientata().height() - m_modello.margineInferiore - piede;
    m_contenuto = false;
    m_colonna = 0;
    for (int i = 0; i < static_cast<int>(m_bande.size()); ++i) {
        const BandaModello::Tipo tipo = m_bande[i]->modello->tipo;
        if (prima && tipo == BandaModello::Tipo::TitoloReport)
            stampaBanda(i, 0, true);
    }
    for (int i = 0; i < static_cast<int>(m_bande.size()); ++i)
        if (m_bande[i]->modello->tipo == BandaModello::Tipo::IntestazionePagina)
            stampaBanda(i, 0, true);
    // A heading shown again is no content of its own, and its group's totals run on.
    m_ristampa = true;
    for (int t : m_ripetute)
        stampaBanda(t, 0, true);
    m_ristampa = false;
    // Repeated group headings set m_contenuto in stampaBanda, so it is cleared again.
    m_contenuto = false;
}

void Impaginatore::chiudiPagina() {
    double piede = 0;
    for (const auto& b : m_bande)
        if (b->modello->tipo == BandaModello::Tipo::PiePagina && b->modello->visibile)
            piede += b->modello->altezza;
    // Footers always sit at the bottom, however much of the page is used.
    m_y = m_modello.paginaOrientata().height() - m_modello.margineInferiore - piede;
    for (int i = 0; i < static_cast<int>(m_bande.size()); ++i)
        if (m_bande[i]->modello->tipo == BandaModello::Tipo::PiePagina)
            stampaBanda(i, 0, true);
}

void Impaginatore::accumula(int bandaDati) {
    for (Aggregato& a : m_aggregati) {
        if (a.bandaDati != bandaDati)
            continue;
        if (a.nodo->nome == QLatin1String("COUNT")) {
            ++a.conta;
            continue;
        }
        QString errore;
        const QVariant v = Espressione::valutaNodo(*a.nodo->figli.front(), *this, errore);
        if (!errore.isEmpty()) {
            fallisci(QStringLiteral("SUM: %1").arg(errore));
            return;
        }
        bool ok = true;
        const double valore = v.isNull()                 ? 0
                              : Espressione::numerico(v) ? v.toDouble()
                                                         : v.toString().toDouble(&ok);
        if (!ok) {
            fallisci(QStringLiteral("SUM di un valore non numerico: \"%1\"").arg(v.toString()));
            return;
        }
        // Example: 2 and 3 give a qlonglong 5, while 2 and 3.5 give a double 5.5.
        a.decimali =
            a.decimali || v.metaType().id() == QMetaType::Double || valore != static_cast<qlonglong>(valore);
        a.somma += valore;
    }
}

void Impaginatore::azzera(int ambito) {
    const BandaModello::Tipo tipo = m_bande[ambito]->modello->tipo;
    // Only group headings, group footers and page footers reset their totals. A heading starts its
    // group's totals at zero, and a footer starts the next group's.
    if (tipo != BandaModello::Tipo::PiedeGruppo && tipo != BandaModello::Tipo::PiePagina &&
        tipo != BandaModello::Tipo::IntestazioneGruppo)
        return;
    for (Aggregato& a : m_aggregati)
        if (a.ambito == ambito) {
            a.somma = 0;
            a.conta = 0;
        }
}

QVariant Impaginatore::aggregato(const void* nodo) {
    const int i = m_indiceAggregati.value(nodo, -1);
    // Unregistered nodes, such as those in check box or barcode values, read as 0.
    if (i < 0)
        return 0;
    const Aggregato& a = m_aggregati[static_cast<size_t>(i)];
    if (a.nodo->nome == QLatin1String("COUNT"))
        return a.conta;
    return a.decimali ? QVariant(a.somma) : QVariant(static_cast<qlonglong>(a.somma));
}

// Without a data set name, the field comes from the current data band. With a name, a band matches
// when its data set equals the name or ends with "." plus the name, ignoring case: sqlStampa
// matches db.sqlStampa. A band standing on a row wins over the first match.
bool Impaginatore::campo(const QString& dati, const QString& nome, QVariant& valore, QString& errore) {
    const RigheDati* righe = nullptr;
    int riga = -1;
    if (dati.isEmpty()) {
        if (m_correnteDati >= 0) {
            righe = &m_bande[m_correnteDati]->righe;
            riga = m_bande[m_correnteDati]->riga;
        }
    } else {
        const QString suffisso = QLatin1Char('.') + dati;
        for (const auto& b : m_bande) {
            const QString& qualificato = b->modello->dati;
            if (!b->modello->datiRighe() || (qualificato.compare(dati, Qt::CaseInsensitive) != 0 &&
                                             !qualificato.endsWith(suffisso, Qt::CaseInsensitive)))
                continue;
            if (!righe || b->riga >= 0) {
                righe = &b->righe;
                riga = b->riga;
            }
        }
        // The data set is opened once and its first row cached under the lower-case name. An empty
        // data set caches no rows, so its fields read as invalid.
        if (!righe) {
            // A data set no band runs through: its first row.
            if (!m_datiLiberi.contains(dati.toLower())) {
                std::shared_ptr<SorgenteDati> sorgente = m_risolvi(dati);
                if (!sorgente) {
                    errore = QStringLiteral("Dati \"%1\" non disponibili").arg(dati);
                    return false;
                }
                const std::unique_ptr<CursoreDati> cursore = sorgente->apri({}, errore);
                if (!cursore)
                    return false;
                RigheDati prima;
                prima.campi = cursore->campi();
                QVariantList riga;
                if (cursore->prossima(riga, errore))
                    prima.righe << riga;
                else if (!errore.isEmpty())
                    return false;
                m_datiLiberi.insert(dati.toLower(), prima);
            }
            righe = &m_datiLiberi[dati.toLower()];
            riga = 0;
        }
    }
    if (!righe) {
        errore = QStringLiteral("Campo \"%1\" fuori da una banda dati").arg(nome);
        return false;
    }
    // An unknown field fails even when there is no row to read.
    const int colonna = righe->indice(nome);
    if (colonna < 0) {
        errore = QStringLiteral("Campo sconosciuto \"%1\"").arg(nome);
        return false;
    }
    // A row outside the kept rows, such as riga -1 after a detail band, gives an invalid value
    // instead of an error.
    valore = riga >= 0 && riga < righe->righe.size() ? righe->righe[riga].value(colonna) : QVariant();
    return true;
}

bool Impaginatore::variabile(const QString& nome, QVariant& valore, QString& errore) {
    // Built-ins match in any case and take precedence over the provider, which receives the name
    // as written.
    const QString chiave = nome.toUpper();
    if (chiave == QLatin1String("PAGE")) {
        valore = m_numeroPagina;
        return true;
    }
    if (chiave == QLatin1String("PAGES")) {
        // The placeholder is replaced once the count is known, in prepara or in consegna.
        m_usaTotale = true;
        valore = kTotalePagine;
        return true;
    }
    if (chiave == QLatin1String("LINE")) {
        const Banda* b = m_correnteDati >= 0 ? m_bande[m_correnteDati].get() : nullptr;
        // Counts from 1 across the whole data set: primaRiga 1 and riga 1 give 3.
        valore = b ? b->primaRiga + b->riga + 1 : 0;
        return true;
    }
    if (chiave == QLatin1String("TODAY")) {
        valore = QDate::currentDate();
        return true;
    }
    if (chiave == QLatin1String("TITLE")) {
        valore = m_documento->titolo;
        return true;
    }
    if (m_fornitore)
        if (const std::optional<QVariant> v = m_fornitore->variabile(nome)) {
            valore = *v;
            return true;
        }
    errore = QStringLiteral("Variabile sconosciuta \"%1\"").arg(nome);
    return false;
}

QImage Impaginatore::immagine(const OggettoModello& o) {
    // Only "logo", exactly so written, shows the section's logo.
    const QString logo = o.nome == QLatin1String("logo") && m_fornitore ? m_fornitore->fileLogo() : QString();
    QString file = logo.isEmpty() ? o.file : logo;
    if (file.isEmpty())
        return {};
    // Relative paths resolve against the template folder.
    if (QDir::isRelativePath(file))
        file = QDir(m_cartella).filePath(file);
    // Images are cached by full path, so each file loads once. A file that cannot be read is
    // cached as a null image.
    if (!m_immagini.contains(file))
        m_immagini.insert(file, QImage(file));
    return m_immagini.value(file);
}

// What measuring a stretching memo needs, worked out once per object.
struct Impaginatore::Misura {
    MisuraRapida rapida;
    double altezzaRiga = 0; ///< the height of one line, device units
    double larghezza = 0;   ///< the object's width, device units
    bool aCapo = false;
};

// Measured at print resolution so the height fits every device.
constexpr double kPuntiPerMm = 1200 / 25.4;

double Impaginatore::altezzaTesto(const OggettoModello& o, const QString& testo) {
    auto trovata = m_misure.find(&o);
    if (trovata == m_misure.end()) {
        // 47244 dots per metre is 1200 dpi, the resolution kPuntiPerMm converts from.
        static const QImage dispositivo = [] {
            QImage i(1, 1, QImage::Format_Mono);
            i.setDotsPerMeterX(47244);
            i.setDotsPerMeterY(47244);
            return i;
        }();
        Misura m{MisuraRapida(QFontMetricsF(o.font(), &dispositivo))};
        m.larghezza = o.area.width() * kPuntiPerMm;
        m.aCapo = o.aCapo;
        // The height of one line is the height of "X" under the object's alignment.
        m.altezzaRiga = m.rapida.metriche()
                            .boundingRect(QRectF(0, 0, m.larghezza, 1e7), static_cast<int>(o.allineamento),
                                          QStringLiteral("X"))
                            .height();
        // Cached by object address, so the font and widths are worked out once per object.
        trovata = m_misure.insert(&o, m);
    }
    Misura& m = *trovata;
    if (unaRiga(m, testo))
        return m.altezzaRiga / kPuntiPerMm + 0.5;
    const int flag = static_cast<int>(o.allineamento) | (o.aCapo ? Qt::TextWordWrap : 0);
    const QRectF r = m.rapida.metriche().boundingRect(QRectF(0, 0, m.larghezza, 1e7), flag, testo);
    // Device units go back to millimetres, plus half a millimetre. Example: 150 units divided by
    // about 47.24 gives 3.18, so the result is 3.68 mm.
    return r.height() / kPuntiPerMm + 0.5;
}

// Whether the text surely takes one line: no line break, and (when the
// object wraps) narrow enough.
bool Impaginatore::unaRiga(Misura& m, const QString& testo) {
    // Empty text or text with a line break takes the full measurement.
    if (testo.isEmpty() || testo.contains(QLatin1Char('\n')))
        return false;
    // A memo that does not wrap is always one line. Otherwise the quick test runs before the exact
    // width.
    return !m.aCapo || m.rapida.entra(testo, m.larghezza) ||
           m.rapida.metriche().horizontalAdvance(testo) <= m.larghezza;
}
