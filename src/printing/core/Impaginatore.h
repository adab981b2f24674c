#pragma once

#include "DocumentoReport.h"
#include "Espressione.h"
#include "ModelloReport.h"
#include "RigheDati.h"
#include "SorgenteDati.h"
#include "TestoCompilato.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class FornitoreVariabili;

/// Lays a template out over its data into pages: bands in order, groups,
/// master and detail rows, label columns, page breaks, sums and counts.
class Impaginatore : private ContestoEspressione {
public:
    using Risolutore = std::function<std::shared_ptr<SorgenteDati>(const QString&)>;

    /// primoMargineSuperiore: millimetres for the first page's top margin, or
    /// negative for the template's own.
    Impaginatore(const ModelloReport& modello, Risolutore risolvi, const FornitoreVariabili* fornitore,
                 QString cartellaModelli, double primoMargineSuperiore);
    ~Impaginatore() override;

    /// False, with a message naming the band or object, on any fault.
    [[nodiscard]] bool prepara(DocumentoReport& documento, QString& errore);

    /// Hands each page over as soon as it is laid out, instead of keeping
    /// the pages in the document: memory no longer grows with the pages. A
    /// false from the receiver stops the layout. totalePagine, when known
    /// (from an earlier pass), replaces "PAGES" on each page handed over.
    void consegnaPagine(std::function<bool(PaginaReport&)> ricevi, std::optional<int> totalePagine = {});
    /// Lays the pages out only to count them: no text is worked out but the
    /// ones that stretch their band, and no page is kept or handed over.
    void soloConteggio() { m_soloConteggio = true; }
    /// Pages laid out by the last prepara().
    int pagineFatte() const { return m_numeroPagina; }
    /// Whether some text asked for the total number of pages ("PAGES").
    bool usaTotalePagine() const { return m_usaTotale; }

private:
    struct Banda;
    struct Aggregato;

    bool compila();
    bool collega();
    bool registraAggregati();
    void stampaMaster(int indice);
    void stampaDettagli(int master);
    void stampaRiga(int indice);
    bool stampaBanda(int indice, double scostamentoX = 0, bool forzata = false);
    bool elementiBanda(int indice, QList<ElementoPagina>& elementi, double& altezza);
    void nuovaPagina();
    void chiudiPagina();
    void consegna();
    void sostituisciTotale(PaginaReport& pagina, const QString& totale) const;
    void chiudiColonne();
    void accumula(int bandaDati);
    void azzera(int ambito);
    QImage immagine(const OggettoModello& oggetto);
    struct Misura;
    double altezzaTesto(const OggettoModello& oggetto, const QString& testo);
    static bool unaRiga(Misura& misura, const QString& testo);
    void fallisci(const QString& testo);
    /// A data set could not be read: the message names it.
    void fallisciDati(const Banda& banda, const QString& errore);

    [[nodiscard]] bool campo(const QString& dati, const QString& nome, QVariant& valore, QString& errore) override;
    [[nodiscard]] bool variabile(const QString& nome, QVariant& valore, QString& errore) override;
    QVariant aggregato(const void* nodo) override;

    const ModelloReport& m_modello;
    Risolutore m_risolvi;
    const FornitoreVariabili* m_fornitore;
    QString m_cartella;
    double m_primoMargine;
    std::vector<std::unique_ptr<Banda>> m_bande;
    std::vector<Aggregato> m_aggregati;
    QHash<const void*, int> m_indiceAggregati;
    QHash<QString, QImage> m_immagini;
    QHash<const OggettoModello*, Misura> m_misure;
    QHash<QString, RigheDati> m_datiLiberi;
    QList<int> m_master;
    QList<int> m_ripetute; ///< group headers of the running groups that every new page shows again
    bool m_ristampa = false;
    DocumentoReport* m_documento = nullptr;
    QString m_errore;
    int m_correnteDati = -1;
    double m_y = 0;
    double m_limite = 0;
    bool m_contenuto = false;
    int m_colonna = 0;
    double m_yRiga = 0;
    double m_altezzaRiga = 0;
    int m_numeroPagina = 0;
    bool m_usaTotale = false;
    bool m_soloConteggio = false;
    std::function<bool(PaginaReport&)> m_ricevi;
    std::optional<int> m_totale;
};
