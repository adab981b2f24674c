#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

/// The section's figures for one year, as its board reports them to the
/// assembly and to the provincial office. The words (active, new, lapsed,
/// returning, donation index) are defined in the README; every figure comes
/// from a set-based query, all of them read in one transaction so that they
/// agree with each other.
namespace StatisticheAnno {

struct Criteri {
    int anno = 0;
    int gruppo = 0; ///< IDGRUPPOSEZIONE; 0 = the whole section
};

/// The turnover of one year.
struct Andamento {
    int anno = 0;
    int attivi = 0;
    int nuovi = 0;
    int persi = 0;
    int rientrati = 0;
    int donazioni = 0; ///< counting donations
    double indice() const { return attivi > 0 ? double(donazioni) / attivi : 0.0; }
};

/// Counting donations and the donors who gave them, for one type or sex.
struct Quota {
    int donazioni = 0;
    int donatori = 0;
};

struct Riepilogo {
    Criteri criteri;
    Andamento anno;                       ///< the year asked for
    QList<Andamento> storico;             ///< the ten years up to it, oldest first
    QMap<QString, Quota> perTipo;         ///< by donation type (IDTIPO)
    QMap<QString, Quota> perSesso;        ///< "M", "F" (empty: not recorded)
    QMap<QString, QList<int>> perMese;    ///< type → 12 counts of the year
    QMap<QString, QList<int>> perMesePrecedente; ///< the same for the year before
    QMap<int, QPair<int, int>> piramide;  ///< five-year band's first age → men, women active
    QMap<QString, int> gruppiSanguigni;   ///< "0+", "A-", ... of active donors
    QMap<QString, int> benemerenzeRaggiunte;  ///< milestone reached with a donation of the year
    QMap<QString, int> benemerenzeConsegnate; ///< awards handed over in the year
    int candidati = 0;   ///< donors whose state is "Candidato" now
    int sospensioni = 0; ///< suspension entries dated in the year
};

/// Computes the year's figures; false with the engine's reason in errore.
[[nodiscard]] bool Calcola(QSqlDatabase db, const Criteri& criteri, Riepilogo* riepilogo, QString* errore);

/// The figures as a JSON document: the year's totals at the top level
/// ("attivi", "nuovi", "persi", "rientrati", "donazioni", "indice_donazione"),
/// the breakdowns under their own keys.
QJsonObject Json(const Riepilogo& riepilogo);

/// The figures as CSV for a spreadsheet: one line per figure, columns
/// "voce", "dettaglio", "valore" (RFC 4180, UTF-8, CR LF).
QByteArray Csv(const Riepilogo& riepilogo);

} // namespace StatisticheAnno
