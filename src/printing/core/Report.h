#pragma once

#include "DocumentoReport.h"
#include "ModelloReport.h"
#include "SorgenteDati.h"

#include <QHash>
#include <QString>

#include <functional>

#include <memory>
#include <optional>

class Impaginatore;

/// One printout: its template, the values the program sets in it, its data
/// sets. The first fault (a missing template or object) is kept and later
/// calls do nothing, so a printout is written as a plain sequence:
///
///     Report r;
///     r.carica(QStringLiteral("ElencoDonazioni"));
///     r.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
///     r.impostaVisibile(QStringLiteral("BandIntesta"), sessione().StampaIntestazione);
///     r.registraDati(QStringLiteral("frTipoStampaDonazioni.sqlStampa"), std::make_shared<DatiSql>(db, sql,
///     valori)); EseguiReport(r, modo);   // preview or print; shows r.errore() if any
class Report {
public:
    /// The templates folder: "Reports" beside the program.
    static QString cartellaModelli();
    /// The path of a template by its catalogue name ("Gruppi" → .../Reports/Gruppi.lrx);
    /// an absolute path or a name with its extension is kept.
    static QString percorsoModello(const QString& nome);

    /// Loads a template, replacing whatever was loaded before.
    bool carica(const QString& nome);
    /// Takes a template already in memory (the designer's).
    void impostaModello(const ModelloReport& modello, const QString& percorso = {});

    const ModelloReport& modello() const { return m_modello; }
    ModelloReport& modello() { return m_modello; }
    QString percorso() const { return m_percorso; }
    bool ok() const { return m_errore.isEmpty(); }
    QString errore() const { return m_errore; }
    /// Records a fault of the caller's own, shown like the engine's.
    void fallisci(const QString& testo);

    /// The object's (or band's) text, visibility and position; a missing
    /// name is a fault that names it.
    bool impostaTesto(const QString& nome, const QString& testo);
    bool impostaVisibile(const QString& nome, bool visibile);
    /// The object's text read as a template's: "[...]" are expressions.
    bool impostaEspressione(const QString& nome, const QString& testo);
    /// Moves an object right by template units (1/ppi inch; may be negative).
    bool spostaOrizzontale(const QString& nome, int unita);
    /// The first page's top margin, in template units.
    void impostaMargineSuperiore(int unita);
    /// Template units from millimetres (10 mm at 96 ppi → 38).
    int unitaDaMillimetri(double millimetri) const { return m_modello.unitaDaMillimetri(millimetri); }

    void impostaTitolo(const QString& titolo) { m_modello.titolo = titolo; }
    /// The printer the print dialog proposes for this printout (empty: the default).
    void impostaStampante(const QString& nome) { m_stampante = nome; }
    QString titolo() const { return m_modello.titolo; }

    /// A data set for this printout only; it hides one of the same name in
    /// the catalogue of open screens.
    void registraDati(const QString& nome, std::shared_ptr<SorgenteDati> dati);

    /// Lays the report out; nullopt, with errore(), on failure.
    std::optional<DocumentoReport> prepara();

    /// Lays the report out handing each page to ricevi as soon as it is
    /// done, keeping none. totale (known from an earlier pass) goes where a
    /// text asks for the number of pages; *pagine and *usaTotale tell how
    /// many pages there were and whether a text asked for that number.
    bool impagina(const std::function<bool(PaginaReport&)>& ricevi, std::optional<int> totale, int* pagine,
                  bool* usaTotale);
    /// Lays the report out only to count its pages, quicker than impagina().
    bool contaPagine(int* pagine);
    /// Whether a text of the template shows the number of pages ("PAGES").
    bool chiedeTotalePagine() const;

private:
    bool esegui(const std::function<bool(PaginaReport&)>& ricevi, std::optional<int> totale,
                bool soloConteggio, int* pagine, bool* usaTotale);
    /// The layout of this report's template over its data sets.
    std::unique_ptr<Impaginatore> nuovoImpaginatore() const;
    std::shared_ptr<SorgenteDati> risolvi(const QString& nome) const;
    bool manca(const QString& nome);

    ModelloReport m_modello;
    QString m_percorso;
    QString m_errore;
    QString m_stampante;
    double m_primoMargine = -1;
    QHash<QString, std::shared_ptr<SorgenteDati>> m_dati;
};
