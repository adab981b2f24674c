/*
 * Computes a year's donor statistics for one section group or for all of them, and renders them as
 * JSON and CSV. Calcola opens a transaction used only as a read snapshot, runs every query through
 * one Lettura, fills a Riepilogo and rolls back. The ten-year history comes from three statements
 * that each cover the whole span into a year-keyed map; the chosen year's breakdowns come from the
 * rest. Lettura substitutes the group filter, binds values and remembers a failure, so the helpers
 * just issue queries and Calcola checks once at the end. Json and Csv only read the finished
 * Riepilogo.
 */
#include "StatisticheAnno.h"

#include "ErroreSql.h"

#include <QDate>
#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StatisticheAnno {

namespace {

// The history spans the chosen year and the nine before it: for 2024, it covers 2015 to 2024.
constexpr int kAnniStorico = 10;

// A counting donation of the donor R in a period (two bound dates).
const QString kDonaNelPeriodo = QStringLiteral(
    "EXISTS (SELECT 1 FROM TB_DONAZIONI D WHERE D.ITESSERA = R.ITESSERA AND D.BINCREMENTA = 'S' "
    "AND D.SDATA BETWEEN ? AND ?)");

// Reads the whole picture in one read-only snapshot: figures that agree.
class Lettura {
public:
    Lettura(QSqlDatabase db, const Criteri& criteri) : m_db(db), m_criteri(criteri) {}

    // Runs a statement whose "%G" stands for the section-group filter on R
    // (the donors' table alias), binding the values and then the group.
    bool righe(QString sql, QVariantList valori, const std::function<void(const QSqlQuery&)>& riga) {
        // Group 0 means no filter. The group's value is appended after the others and binding is
        // positional, so every statement must place %G after all its other placeholders. That is
        // why persiERientrati puts it at the very end, after WHERE 1 = 1.
        if (m_criteri.gruppo != 0) {
            sql.replace(QStringLiteral("%G"), QStringLiteral("AND R.IDGRUPPOSEZIONE = ?"));
            valori << m_criteri.gruppo;
        } else {
            sql.replace(QStringLiteral("%G"), QString());
        }
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // A failure stores its text in m_errore, overwriting any earlier one, and returns false.
        // Callers go on with the next statement, and Calcola reads the error once at the end.
        if (!q.prepare(sql)) {
            m_errore = TestoErrore(q.lastError());
            return false;
        }
        for (const QVariant& valore : valori)
            q.addBindValue(valore);
        if (!q.exec()) {
            m_errore = TestoErrore(q.lastError());
            return false;
        }
        while (q.next())
            riga(q);
        return true;
    }
    int numero(const QString& sql, const QVariantList& valori) {
        int risultato = 0;
        // Keeps the last row's first column. With no row or a failure the result is 0.
        righe(sql, valori, [&risultato](const QSqlQuery& q) { risultato = q.value(0).toInt(); });
        return risultato;
    }
    bool valido() const { return m_errore.isEmpty(); }
    QString errore() const { return m_errore; }

private:
    QSqlDatabase m_db;
    Criteri m_criteri;
    QString m_errore;
};

QDate inizio(int anno) {
    return QDate(anno, 1, 1);
}
QDate fine(int anno) {
    return QDate(anno, 12, 31);
}

// Active donors and counting donations of every year of the span, in one statement.
void attiviEDonazioni(Lettura& l, int primo, int ultimo, QMap<int, Andamento>& anni) {
    l.righe(QStringLiteral("SELECT EXTRACT(YEAR FROM D.SDATA), COUNT(DISTINCT D.ITESSERA), COUNT(*) "
                           "FROM TB_DONAZIONI D JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                           "WHERE D.BINCREMENTA = 'S' AND D.SDATA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(primo), fine(ultimo)}, [&anni](const QSqlQuery& q) {
                // Years with no counting donation get no entry here; Calcola creates them with
                // default values.
                Andamento& a = anni[q.value(0).toInt()];
                a.attivi = q.value(1).toInt();
                a.donazioni = q.value(2).toInt();
            });
}

// New donors by year: the first counting donation ever in that year, and no
// donations counted before the register.
void nuovi(Lettura& l, int primo, int ultimo, QMap<int, Andamento>& anni) {
    // The inner select finds each donor's first counting donation over all time, not just the
    // span, so a donor who gave before the span is never new in it. Donors with IDONAZIONI_INI
    // above 0 are left out, with NULL counting as 0.
    l.righe(QStringLiteral("SELECT EXTRACT(YEAR FROM P.PRIMA), COUNT(*) FROM "
                           "(SELECT D.ITESSERA, MIN(D.SDATA) PRIMA FROM TB_DONAZIONI D "
                           "WHERE D.BINCREMENTA = 'S' GROUP BY D.ITESSERA) P "
                           "JOIN TB_DONATORI R ON R.ITESSERA = P.ITESSERA "
                           "WHERE COALESCE(R.IDONAZIONI_INI, 0) = 0 AND P.PRIMA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(primo), fine(ultimo)},
            [&anni](const QSqlQuery& q) { anni[q.value(0).toInt()].nuovi = q.value(1).toInt(); });
}

// Lapsed and returning donors of every year of the span in one statement.
// Each donor's counting donations become a mask with a bit per year (from
// the year before the span on) and the date of his first one ever; each
// year is then a test of bits. Lapsed: active the year before, not in this
// one, and still one of the section's donors (not retired, deceased or
// "Ex"). Returning: active this year, not the year before, and not new.
void persiERientrati(Lettura& l, int primo, int ultimo, QMap<int, Andamento>& anni) {
    // Bit 0 is the year before the span, so the first year can be compared with it. For primo 2015
    // the base is 2014, a 2016 donation sets bit 2, and 11 bits cover 2014 to 2024.
    const int base = primo - 1;
    // SUM(DISTINCT) adds each year's bit once, however many donations fall in that year. Donations
    // before base add 0 but still set PRIMA, the first counting donation up to the span's end.
    // Values bind in placeholder order: the first and last year for ANNI, the day base begins and
    // base itself for the mask, the span's last day as upper bound, then base for each of the four
    // shifts. The group, when set, comes last through %G.
    l.righe(QStringLiteral(
                "WITH RECURSIVE ANNI (N) AS (SELECT CAST(? AS INTEGER) FROM RDB$DATABASE "
                "UNION ALL SELECT N + 1 FROM ANNI WHERE N < CAST(? AS INTEGER)), "
                "MASCHERE AS (SELECT D.ITESSERA, MIN(D.SDATA) PRIMA, "
                "SUM(DISTINCT IIF(D.SDATA >= CAST(? AS DATE), BIN_SHL(1, EXTRACT(YEAR FROM D.SDATA) - CAST(? AS INTEGER)), 0)) "
                "BIT "
                "FROM TB_DONAZIONI D WHERE D.BINCREMENTA = 'S' AND D.SDATA <= CAST(? AS DATE) GROUP BY D.ITESSERA) "
                "SELECT A.N, "
                "SUM(IIF(BIN_AND(M.BIT, BIN_SHL(1, A.N - 1 - CAST(? AS INTEGER))) <> 0 AND BIN_AND(M.BIT, BIN_SHL(1, A.N - CAST(? AS INTEGER))) = 0 "
                "AND R.IDSTATO NOT IN ('P', 'D', 'X'), 1, 0)), "
                "SUM(IIF(BIN_AND(M.BIT, BIN_SHL(1, A.N - CAST(? AS INTEGER))) <> 0 AND BIN_AND(M.BIT, BIN_SHL(1, A.N - 1 - CAST(? AS INTEGER))) = 0 "
                "AND (COALESCE(R.IDONAZIONI_INI, 0) > 0 OR EXTRACT(YEAR FROM M.PRIMA) < A.N), 1, 0)) "
                "FROM MASCHERE M JOIN TB_DONATORI R ON R.ITESSERA = M.ITESSERA CROSS JOIN ANNI A "
                "WHERE 1 = 1 %G GROUP BY A.N"),
            {primo, ultimo, inizio(base), base, fine(ultimo), base, base, base, base}, [&anni](const QSqlQuery& q) {
                // For N = 2016 with base 2014, lapsed means bit 1 set and bit 2 clear. Returning
                // means bit 2 set, bit 1 clear, and either initial donations recorded or a first
                // counting donation before 2016.
                Andamento& a = anni[q.value(0).toInt()];
                a.persi = q.value(1).toInt();
                a.rientrati = q.value(2).toInt();
            });
}

QMap<QString, QList<int>> perMese(Lettura& l, int anno) {
    QMap<QString, QList<int>> mesi;
    l.righe(QStringLiteral("SELECT D.IDTIPO, EXTRACT(MONTH FROM D.SDATA), COUNT(*) FROM TB_DONAZIONI D "
                           "JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                           "WHERE D.BINCREMENTA = 'S' AND D.SDATA BETWEEN ? AND ? %G GROUP BY 1, 2"),
            {inizio(anno), fine(anno)}, [&mesi](const QSqlQuery& q) {
                // Keyed by the trimmed type. resize grows a fresh list to 12 zeros and leaves a
                // type's earlier months alone. Month m lands at index m - 1, so March is index 2.
                // Types with no donation in the year are absent.
                QList<int>& conteggi = mesi[q.value(0).toString().trimmed()];
                conteggi.resize(12);
                conteggi[q.value(1).toInt() - 1] = q.value(2).toInt();
            });
    return mesi;
}

void quote(Lettura& l, int anno, Riepilogo* r) {
    l.righe(QStringLiteral("SELECT D.IDTIPO, COUNT(*), COUNT(DISTINCT D.ITESSERA) FROM TB_DONAZIONI D "
                           "JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                           "WHERE D.BINCREMENTA = 'S' AND D.SDATA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(anno), fine(anno)}, [r](const QSqlQuery& q) {
                // Each type takes its count of donations and its count of distinct donors in the
                // year.
                r->perTipo.insert(q.value(0).toString().trimmed(), {q.value(1).toInt(), q.value(2).toInt()});
            });
    // A donor without a recorded sex falls under the empty key, which quoteJson shows as "?".
    l.righe(QStringLiteral("SELECT COALESCE(R.SSESSO, ''), COUNT(*), COUNT(DISTINCT D.ITESSERA) FROM TB_DONAZIONI D "
                           "JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                           "WHERE D.BINCREMENTA = 'S' AND D.SDATA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(anno), fine(anno)}, [r](const QSqlQuery& q) {
                r->perSesso.insert(q.value(0).toString().trimmed(), {q.value(1).toInt(), q.value(2).toInt()});
            });
}

// Active donors by sex and five-year band of their age on 31 December, and
// by blood group: on that day everyone has had his birthday of the year.
void attiviPerEtaEGruppo(Lettura& l, int anno, Riepilogo* r) {
    // %1 takes kDonaNelPeriodo, whose two dates are the values bound here. %G is not an arg
    // placeholder, so it survives arg for righe to replace.
    l.righe(QStringLiteral("SELECT R.SSESSO, EXTRACT(YEAR FROM R.DNATO_IL), COUNT(*) FROM TB_DONATORI R "
                           "WHERE R.DNATO_IL IS NOT NULL AND %1 %G GROUP BY 1, 2")
                .arg(kDonaNelPeriodo),
            {inizio(anno), fine(anno)}, [r, anno](const QSqlQuery& q) {
                // Age on 31 December is the year less the birth year, cut to a five-year band. For
                // 2024 and a 1990 birth, age 34 gives band 30, shown as 30-34. F goes to second,
                // and any other value, including none, goes to first.
                const int fascia = (anno - q.value(1).toInt()) / 5 * 5;
                QPair<int, int>& conteggio = r->piramide[fascia];
                if (q.value(0).toString().trimmed() == QLatin1String("F"))
                    conteggio.second += q.value(2).toInt();
                else
                    conteggio.first += q.value(2).toInt();
            });
    l.righe(QStringLiteral("SELECT COALESCE(TRIM(R.IDSGRUPPO), ''), COALESCE(TRIM(R.SRH), ''), COUNT(*) "
                           "FROM TB_DONATORI R WHERE %1 %G GROUP BY 1, 2")
                .arg(kDonaNelPeriodo),
            {inizio(anno), fine(anno)}, [r](const QSqlQuery& q) {
                // A group not recorded reads "n.d.", with its Rh when that is known.
                const QString gruppo = q.value(0).toString();
                r->gruppiSanguigni[(gruppo.isEmpty() ? QStringLiteral("n.d.") : gruppo) + q.value(1).toString()] +=
                    q.value(2).toInt();
            });
}

void benemerenzeESituazione(Lettura& l, int anno, Riepilogo* r) {
    // A milestone is reached by the donation whose progressive number is its count.
    l.righe(QStringLiteral("SELECT T.SDESCTRAGUARDO, COUNT(*) FROM TB_DONAZIONI D "
                           "JOIN TB_TRAGUARDI T ON T.INUMDONAZIONI = D.IICREMENTALE "
                           "JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                           "WHERE D.BINCREMENTA = 'S' AND D.SDATA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(anno), fine(anno)},
            [r](const QSqlQuery& q) { r->benemerenzeRaggiunte.insert(q.value(0).toString(), q.value(1).toInt()); });
    // Only benefits marked as delivered count, and by their delivery date within the year.
    l.righe(QStringLiteral("SELECT B.SBENEMERENZA, COUNT(*) FROM TB_BENEMERENZE B "
                           "JOIN TB_DONATORI R ON R.ITESSERA = B.ITESSERA "
                           "WHERE B.BCONSEGNATA = 'S' AND B.DCONSEGNA BETWEEN ? AND ? %G GROUP BY 1"),
            {inizio(anno), fine(anno)},
            [r](const QSqlQuery& q) { r->benemerenzeConsegnate.insert(q.value(0).toString(), q.value(1).toInt()); });
    // Candidates are counted as the register stands now, not bound to the year, so this call
    // passes no values.
    r->candidati = l.numero(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI R WHERE R.IDSTATO = 'C' %G"), {});
    // Counts every donation of type S dated in the year, whether or not it is a counting one.
    r->sospensioni = l.numero(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI D "
                                             "JOIN TB_DONATORI R ON R.ITESSERA = D.ITESSERA "
                                             "WHERE D.IDTIPO = 'S' AND D.SDATA BETWEEN ? AND ? %G"),
                              {inizio(anno), fine(anno)});
}

QJsonObject quoteJson(const QMap<QString, Quota>& quote, int attiviTotali, bool perSesso) {
    QJsonObject oggetto;
    for (auto it = quote.cbegin(); it != quote.cend(); ++it) {
        // By sex the index is over that sex's active donors; by type over all of them.
        const int base = perSesso ? it->donatori : attiviTotali;
        oggetto.insert(it.key().isEmpty() ? QStringLiteral("?") : it.key(),
                       QJsonObject{{QStringLiteral("donazioni"), it->donazioni},
                                   {QStringLiteral("donatori"), it->donatori},
                                   {QStringLiteral("indice_donazione"), base > 0 ? double(it->donazioni) / base : 0.0}});
    }
    return oggetto;
}

QJsonObject mesiJson(const QMap<QString, QList<int>>& mesi) {
    QJsonObject oggetto;
    for (auto it = mesi.cbegin(); it != mesi.cend(); ++it) {
        QJsonArray conteggi;
        for (int n : it.value())
            conteggi.append(n);
        oggetto.insert(it.key(), conteggi);
    }
    return oggetto;
}

QJsonObject conteggiJson(const QMap<QString, int>& conteggi) {
    QJsonObject oggetto;
    for (auto it = conteggi.cbegin(); it != conteggi.cend(); ++it)
        oggetto.insert(it.key(), it.value());
    return oggetto;
}

QString campoCsv(QString testo) {
    // Quotes a field only when it holds a comma, a quote or a newline, doubling the inner quotes:
    // a"b becomes "a""b".
    if (testo.contains(QLatin1Char(',')) || testo.contains(QLatin1Char('"')) || testo.contains(QLatin1Char('\n')))
        testo = QLatin1Char('"') + testo.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return testo;
}

QString numeroCsv(double valore) {
    // Always two fixed decimals, so 1.5 is written 1.50.
    return QString::number(valore, 'f', 2);
}

} // namespace

bool Calcola(QSqlDatabase db, const Criteri& criteri, Riepilogo* r, QString* errore) {
    *r = Riepilogo{};
    // The result is reset first, so whatever it holds on a failed return comes from this call
    // only.
    r->criteri = criteri;
    const int ultimo = criteri.anno;
    const int primo = ultimo - kAnniStorico + 1;
    // One snapshot for every figure, and nothing written.
    if (!db.transaction()) {
        *errore = TestoErrore(db.lastError());
        return false;
    }
    Lettura l(db, criteri);
    QMap<int, Andamento> anni;
    attiviEDonazioni(l, primo, ultimo, anni);
    nuovi(l, primo, ultimo, anni);
    persiERientrati(l, primo, ultimo, anni);
    // Every year of the span is added in order, including years the queries left out, so storico
    // always has ten entries, oldest first.
    for (int anno = primo; anno <= ultimo; ++anno) {
        Andamento& a = anni[anno];
        a.anno = anno;
        r->storico << a;
    }
    // Read after the loop, so the chosen year's entry already carries its anno.
    r->anno = anni.value(ultimo);
    quote(l, ultimo, r);
    r->perMese = perMese(l, ultimo);
    // The year before is read as well, for a month-by-month comparison.
    r->perMesePrecedente = perMese(l, ultimo - 1);
    attiviPerEtaEGruppo(l, ultimo, r);
    benemerenzeESituazione(l, ultimo, r);
    // Rolled back even on success: nothing was written, and this ends the snapshot.
    db.rollback();
    if (!l.valido()) {
        *errore = l.errore();
        return false;
    }
    return true;
}

// Puts the chosen year's figures at the top level and the ten years under storico. Every map
// becomes a JSON object keyed as in the Riepilogo.
QJsonObject Json(const Riepilogo& r) {
    const Andamento& a = r.anno;
    QJsonArray storico;
    for (const Andamento& s : r.storico)
        storico.append(QJsonObject{{QStringLiteral("anno"), s.anno},
                                   {QStringLiteral("attivi"), s.attivi},
                                   {QStringLiteral("nuovi"), s.nuovi},
                                   {QStringLiteral("persi"), s.persi},
                                   {QStringLiteral("rientrati"), s.rientrati},
                                   {QStringLiteral("donazioni"), s.donazioni},
                                   {QStringLiteral("indice_donazione"), s.indice()}});
    QJsonObject piramide;
    for (auto it = r.piramide.cbegin(); it != r.piramide.cend(); ++it)
        piramide.insert(QStringLiteral("%1-%2").arg(it.key()).arg(it.key() + 4),
                        QJsonObject{{QStringLiteral("M"), it->first}, {QStringLiteral("F"), it->second}});
    return QJsonObject{
        {QStringLiteral("anno"), r.criteri.anno},
        {QStringLiteral("gruppo"), r.criteri.gruppo},
        {QStringLiteral("attivi"), a.attivi},
        {QStringLiteral("nuovi"), a.nuovi},
        {QStringLiteral("persi"), a.persi},
        {QStringLiteral("rientrati"), a.rientrati},
        {QStringLiteral("donazioni"), a.donazioni},
        {QStringLiteral("indice_donazione"), a.indice()},
        {QStringLiteral("per_tipo"), quoteJson(r.perTipo, a.attivi, false)},
        {QStringLiteral("per_sesso"), quoteJson(r.perSesso, a.attivi, true)},
        {QStringLiteral("per_mese"), mesiJson(r.perMese)},
        {QStringLiteral("per_mese_anno_precedente"), mesiJson(r.perMesePrecedente)},
        {QStringLiteral("eta_e_sesso"), piramide},
        {QStringLiteral("gruppi_sanguigni"), conteggiJson(r.gruppiSanguigni)},
        {QStringLiteral("benemerenze_raggiunte"), conteggiJson(r.benemerenzeRaggiunte)},
        {QStringLiteral("benemerenze_consegnate"), conteggiJson(r.benemerenzeConsegnate)},
        {QStringLiteral("candidati"), r.candidati},
        {QStringLiteral("sospensioni"), r.sospensioni},
        {QStringLiteral("storico"), storico},
    };
}

QByteArray Csv(const Riepilogo& r) {
    QStringList righe{QStringLiteral("voce,dettaglio,valore")};
    // The value column is never quoted, since every call passes a formatted number. voce and
    // dettaglio go through campoCsv.
    const auto riga = [&righe](const QString& voce, const QString& dettaglio, const QString& valore) {
        righe << campoCsv(voce) + QLatin1Char(',') + campoCsv(dettaglio) + QLatin1Char(',') + valore;
    };
    const Andamento& a = r.anno;
    riga(QStringLiteral("attivi"), {}, QString::number(a.attivi));
    riga(QStringLiteral("nuovi"), {}, QString::number(a.nuovi));
    riga(QStringLiteral("persi"), {}, QString::number(a.persi));
    riga(QStringLiteral("rientrati"), {}, QString::number(a.rientrati));
    riga(QStringLiteral("donazioni"), {}, QString::number(a.donazioni));
    riga(QStringLiteral("indice_donazione"), {}, numeroCsv(a.indice()));
    for (auto it = r.perTipo.cbegin(); it != r.perTipo.cend(); ++it) {
        riga(QStringLiteral("donazioni per tipo"), it.key(), QString::number(it->donazioni));
        // By type the index divides by all active donors of the year; by sex it divides by that
        // sex's donors, as in quoteJson.
        riga(QStringLiteral("indice per tipo"), it.key(), numeroCsv(a.attivi ? double(it->donazioni) / a.attivi : 0));
    }
    for (auto it = r.perSesso.cbegin(); it != r.perSesso.cend(); ++it) {
        riga(QStringLiteral("donazioni per sesso"), it.key(), QString::number(it->donazioni));
        riga(QStringLiteral("indice per sesso"), it.key(),
             numeroCsv(it->donatori ? double(it->donazioni) / it->donatori : 0));
    }
    for (auto it = r.perMese.cbegin(); it != r.perMese.cend(); ++it)
        for (int mese = 0; mese < it->size(); ++mese)
            riga(QStringLiteral("donazioni per mese"), QStringLiteral("%1 %2").arg(it.key()).arg(mese + 1, 2, 10, QLatin1Char('0')),
                 QString::number(it->at(mese)));
    for (auto it = r.piramide.cbegin(); it != r.piramide.cend(); ++it) {
        const QString fascia = QStringLiteral("%1-%2").arg(it.key()).arg(it.key() + 4);
        riga(QStringLiteral("attivi per età"), fascia + QStringLiteral(" M"), QString::number(it->first));
        riga(QStringLiteral("attivi per età"), fascia + QStringLiteral(" F"), QString::number(it->second));
    }
    for (auto it = r.gruppiSanguigni.cbegin(); it != r.gruppiSanguigni.cend(); ++it)
        riga(QStringLiteral("gruppo sanguigno"), it.key(), QString::number(it.value()));
    for (auto it = r.benemerenzeRaggiunte.cbegin(); it != r.benemerenzeRaggiunte.cend(); ++it)
        riga(QStringLiteral("benemerenze raggiunte"), it.key(), QString::number(it.value()));
    for (auto it = r.benemerenzeConsegnate.cbegin(); it != r.benemerenzeConsegnate.cend(); ++it)
        riga(QStringLiteral("benemerenze consegnate"), it.key(), QString::number(it.value()));
    riga(QStringLiteral("candidati"), {}, QString::number(r.candidati));
    riga(QStringLiteral("sospensioni"), {}, QString::number(r.sospensioni));
    for (const Andamento& s : r.storico) {
        const QString anno = QString::number(s.anno);
        riga(QStringLiteral("storico attivi"), anno, QString::number(s.attivi));
        riga(QStringLiteral("storico nuovi"), anno, QString::number(s.nuovi));
        riga(QStringLiteral("storico persi"), anno, QString::number(s.persi));
        riga(QStringLiteral("storico rientrati"), anno, QString::number(s.rientrati));
        riga(QStringLiteral("storico indice"), anno, numeroCsv(s.indice()));
    }
    // Lines end with CRLF, the last one included, and the text is encoded as UTF-8.
    return (righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace StatisticheAnno
