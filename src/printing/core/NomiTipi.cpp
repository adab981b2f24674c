/*
 * Translates band and object kinds to and from the names template files use, and band kinds to the
 * labels the designer shows. Each direction is a linear search over a fixed table of pairs, shared
 * through two templates. nomeDi maps a kind to its name. tipoDi maps a name back to its kind and
 * reports whether it matched.
 */
#include "BandaModello.h"
#include "OggettoModello.h"

#include <array>
#include <utility>

// The names the template files use for band and object kinds.
namespace {

// A kind missing from a table gives an empty name from nomeDi and is never produced by tipoDi.
constexpr std::array<std::pair<OggettoModello::Tipo, const char*>, 7> kOggetti{{
    {OggettoModello::Tipo::Memo, "memo"},
    {OggettoModello::Tipo::Immagine, "picture"},
    {OggettoModello::Tipo::Linea, "line"},
    {OggettoModello::Tipo::Rettangolo, "rectangle"},
    {OggettoModello::Tipo::Casella, "checkbox"},
    {OggettoModello::Tipo::TestoRicco, "richtext"},
    {OggettoModello::Tipo::CodiceBarre, "barcode"},
}};

constexpr std::array<std::pair<BandaModello::Tipo, const char*>, 8> kBande{{
    {BandaModello::Tipo::TitoloReport, "reportTitle"},
    {BandaModello::Tipo::IntestazionePagina, "pageHeader"},
    {BandaModello::Tipo::Dati, "masterData"},
    {BandaModello::Tipo::Dettaglio, "detailData"},
    {BandaModello::Tipo::IntestazioneGruppo, "groupHeader"},
    {BandaModello::Tipo::PiedeGruppo, "groupFooter"},
    {BandaModello::Tipo::PiePagina, "pageFooter"},
    {BandaModello::Tipo::Riepilogo, "summary"},
}};

// The names the designer shows for band kinds.
constexpr std::array<std::pair<BandaModello::Tipo, const char*>, 8> kDescrizioniBande{{
    {BandaModello::Tipo::TitoloReport, "Titolo del report"},
    {BandaModello::Tipo::IntestazionePagina, "Intestazione di pagina"},
    {BandaModello::Tipo::Dati, "Dati"},
    {BandaModello::Tipo::Dettaglio, "Dettaglio"},
    {BandaModello::Tipo::IntestazioneGruppo, "Intestazione di gruppo"},
    {BandaModello::Tipo::PiedeGruppo, "Piede di gruppo"},
    {BandaModello::Tipo::PiePagina, "Piè di pagina"},
    {BandaModello::Tipo::Riepilogo, "Riepilogo"},
}};

template <typename Tabella, typename Tipo> QString nomeDi(const Tabella& tabella, Tipo tipo) {
    // The first matching pair wins; a kind absent from the table yields an empty QString.
    for (const auto& [t, nome] : tabella)
        if (t == tipo)
            return QString::fromUtf8(nome);
    return {};
}

template <typename Tabella, typename Tipo>
bool tipoDi(const Tabella& tabella, const QString& nome, Tipo& tipo) {
    for (const auto& [t, n] : tabella)
        if (nome == QLatin1String(n)) {
            // tipo is written only on a match, so a caller can preset a default before calling.
            tipo = t;
            return true;
        }
    return false;
}

} // namespace

QString OggettoModello::nomeTipo(Tipo tipo) {
    return nomeDi(kOggetti, tipo);
}
bool OggettoModello::tipoDaNome(const QString& nome, Tipo& tipo) {
    return tipoDi(kOggetti, nome, tipo);
}
QString BandaModello::nomeTipo(Tipo tipo) {
    return nomeDi(kBande, tipo);
}
bool BandaModello::tipoDaNome(const QString& nome, Tipo& tipo) {
    return tipoDi(kBande, nome, tipo);
}
// Takes the same kinds as nomeTipo but returns the designer's Italian labels instead of the file
// names.
QString BandaModello::descrizioneTipo(Tipo tipo) {
    return nomeDi(kDescrizioniBande, tipo);
}
