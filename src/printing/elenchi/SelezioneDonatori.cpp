/*
 * Builds one SQL statement from the criteria, runs it and copies its rows into RigheDati under the
 * fixed names of kColonne. The statement is either a plain address selection or an availability
 * query; the availability query is wrapped in an outer statement that computes iGiorni and
 * sTipoUltima. Every builder adds text lines and their bound values together through Istruzione,
 * so positional placeholders and values stay in step. Seleziona drops and counts rows whose
 * SCONSENSO is N. The other helpers filter the resulting rows by availability or mobile number,
 * and MemorizzaSollecito writes the reminder date back for the available rows in one transaction.
 */
#include "SelezioneDonatori.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

using Criteri = SelezioneDonatori::Criteri;

// Statement text and its values, in the order of the placeholders.
struct Istruzione {
    QStringList righe;
    QVariantList valori;
    // A line's values must be passed with that line, in the order its ? appear, because Seleziona
    // binds every value positionally over the joined text.
    void aggiungi(const QString& riga, const QVariantList& nuovi = {}) {
        righe << riga;
        valori << nuovi;
    }
};

// A correlated subquery that gives ' & Famiglia' when some donor has ID_FAMIGLIA equal to this
// row's card, and NULL otherwise; it relies on the outer table being aliased D.
const QString kFamiglia = QStringLiteral(
    ",(SELECT FIRST 1 ' & Famiglia' FROM TB_DONATORI F WHERE F.ID_FAMIGLIA = D.ITESSERA) SFAMIGLIA");

// Each case yields one AND clause that treats NULL and '' alike; Tutti yields an empty string,
// which filtriComuni skips instead of appending a blank line.
QString condizioneRecapito(SelezioneDonatori::Recapito recapito) {
    using R = SelezioneDonatori::Recapito;
    switch (recapito) {
    case R::Telefono:
        return QStringLiteral("AND (STELEFONO IS NOT NULL AND STELEFONO <> '')");
    case R::Cellulare:
        return QStringLiteral("AND (STELEFONO2 IS NOT NULL AND STELEFONO2 <> '')");
    case R::EMail:
        return QStringLiteral("AND (SEMAIL IS NOT NULL AND SEMAIL <> '')");
    case R::SenzaTelefono:
        return QStringLiteral("AND (STELEFONO IS NULL OR STELEFONO = '')");
    case R::SenzaCellulare:
        return QStringLiteral("AND (STELEFONO2 IS NULL OR STELEFONO2 = '')");
    case R::SenzaEMail:
        return QStringLiteral("AND (SEMAIL IS NULL OR SEMAIL = '')");
    case R::Tutti:
        break;
    }
    return {};
}

// The state boxes in their order; unknown letters are ignored.
QStringList statiScelti(const QString& stati) {
    QStringList scelti;
    // Walking the fixed letters instead of the input keeps the box order and drops repeats: "XAA"
    // gives [A, X].
    for (const QChar lettera : QStringLiteral("AESCIXD"))
        if (stati.contains(lettera))
            scelti << QString(lettera);
    return scelti;
}

// colonnaStato lets the caller qualify the column (IDSTATO or D.IDSTATO). The card filter applies
// only in Selezione mode, so availability never narrows by tessera.
void filtriComuni(Istruzione& s, const Criteri& c, const QString& colonnaStato) {
    if (c.tessera != 0 && c.modo == SelezioneDonatori::Modo::Selezione)
        s.aggiungi(QStringLiteral("AND (D.ITESSERA = ?)"), {c.tessera});
    const QString recapito = condizioneRecapito(c.recapito);
    if (!recapito.isEmpty())
        s.aggiungi(recapito);
    if (c.gruppoSezione != 0)
        s.aggiungi(QStringLiteral("AND (IDGRUPPOSEZIONE = ?)"), {c.gruppoSezione});
    if (!c.citta.trimmed().isEmpty())
        s.aggiungi(QStringLiteral("AND UPPER(SCITTA) = ?"), {c.citta.trimmed().toUpper()});
    // Pensionati ignores the state boxes: only state P is kept.
    if (c.tipo == SelezioneDonatori::Tipo::Pensionati) {
        s.aggiungi(QStringLiteral("AND %1 = 'P'").arg(colonnaStato));
        return;
    }
    const QStringList scelti = statiScelti(c.stati);
    // With stati "AE" the loop and the closing give "AND ((IDSTATO <> 'P') AND (IDSTATO = ? OR
    // IDSTATO = ?))" bound to A and E; with no box checked only "AND ((IDSTATO <> 'P'))" remains,
    // which excludes only the retired.
    QString stato = QStringLiteral("AND ((%1 <> 'P')").arg(colonnaStato);
    for (qsizetype i = 0; i < scelti.size(); ++i)
        stato += (i == 0 ? QStringLiteral(" AND (%1 = ?").arg(colonnaStato)
                         : QStringLiteral(" OR %1 = ?").arg(colonnaStato));
    stato += scelti.isEmpty() ? QStringLiteral(")") : QStringLiteral("))");
    s.aggiungi(stato, QVariantList(scelti.cbegin(), scelti.cend()));
}

// The consent column of the channel after the prefix; empty when no channel is asked.
QString colonnaConsenso(SelezioneDonatori::Canale canale, const QString& prefisso) {
    using C = SelezioneDonatori::Canale;
    switch (canale) {
    case C::Sms:
        return prefisso + QStringLiteral("SCONSENSO_SMS");
    case C::EMail:
        return prefisso + QStringLiteral("SCONSENSO_EMAIL");
    case C::Posta:
        return prefisso + QStringLiteral("SCONSENSO_POSTA");
    case C::Nessuno:
        break;
    }
    return {};
}

// The consent column of the channel as SCONSENSO; a constant when no channel is asked.
QString consenso(SelezioneDonatori::Canale canale, const QString& prefisso = {}) {
    // The ", " is folded into the prefix so the result follows a column list directly: Sms with
    // "D." gives ", D.SCONSENSO_SMS AS SCONSENSO". The NULL constant keeps an SCONSENSO column in
    // every statement, and NULL never reads as N.
    const QString colonna = colonnaConsenso(canale, QStringLiteral(", ") + prefisso);
    return colonna.isEmpty() ? QStringLiteral(", CAST(NULL AS VARCHAR(1)) AS SCONSENSO")
                             : colonna + QStringLiteral(" AS SCONSENSO");
}

// UltimaDonazione falls through to the last-donation order after the switch; the names are
// unqualified, so in availability mode they resolve against the outer T columns.
QString ordine(SelezioneDonatori::Ordine o) {
    using O = SelezioneDonatori::Ordine;
    switch (o) {
    case O::CittaIndirizzo:
        return QStringLiteral("ORDER BY SCAP, SCITTA, SINDIRIZZO");
    case O::CittaDonatore:
        return QStringLiteral("ORDER BY SCAP, SCITTA, SCOGNOME");
    case O::Donatore:
        return QStringLiteral("ORDER BY SCOGNOME, SNOME");
    case O::UltimaDonazione:
        break;
    }
    return QStringLiteral("ORDER BY DDATAULTIMA, SCOGNOME, SNOME");
}

// The last line this adds (computed columns and consent) carries no values, so Seleziona can
// splice it onto the first line without shifting the bound values.
Istruzione selezione(const Criteri& c) {
    Istruzione s;
    const QString colonne =
        QStringLiteral("SELECT SCITTA, SCOGNOME, SNOME, SIN, SINDIRIZZO, SCAP, SPROVINCIA, ITESSERA");
    const QString vuote = QStringLiteral(",'' AS IDSGRUPPO, '' AS SRH, '' AS STELEFONO, '' AS STELEFONO2, "
                                         "'' AS STELEFONO3, '' AS SEMAIL");
    // Constants fill the columns a source lacks, so every case yields the same column names for
    // kColonne.
    const QString dataFissa =
        QStringLiteral(",CAST('2000-01-01' AS DATE) AS DDATAULTIMA, CAST('2000-01-01' AS DATE) "
                       "AS DSOLLECITO");
    // With famiglie only rows without ID_FAMIGLIA are kept; WHERE 1 = 1 lets each later filter
    // start with AND.
    const QString dove = c.famiglie ? QStringLiteral("WHERE ((ID_FAMIGLIA = 0) OR (ID_FAMIGLIA IS NULL))")
                                    : QStringLiteral("WHERE 1 = 1");
    using T = SelezioneDonatori::Tipo;
    switch (c.tipo) {
    // Sympathisers come from their own table with only the city filter; state, card, contact and
    // group filters are not applied.
    case T::Simpatizzanti:
        s.aggiungi(colonne + QStringLiteral(", '' AS SFAMIGLIA") + vuote + dataFissa);
        s.aggiungi(QStringLiteral("FROM TB_SIMPATIZZANTI WHERE 1 = 1"));
        if (!c.citta.trimmed().isEmpty())
            s.aggiungi(QStringLiteral("AND UPPER(SCITTA) = ?"), {c.citta.trimmed().toUpper()});
        break;
    case T::Tutti: {
        s.aggiungi(colonne + kFamiglia + vuote + dataFissa);
        s.aggiungi(QStringLiteral("FROM VW_STAMPATUTTI D"));
        s.aggiungi(dove);
        if (!c.citta.trimmed().isEmpty())
            s.aggiungi(QStringLiteral("AND UPPER(SCITTA) = ?"), {c.citta.trimmed().toUpper()});
        // Unlike filtriComuni, this card filter applies whatever the mode.
        if (c.tessera != 0)
            s.aggiungi(QStringLiteral("AND (D.ITESSERA = ?)"), {c.tessera});
        // Here state P is always kept once any box is checked: "AE" gives "AND (IDSTATO = 'P' OR
        // (IDSTATO = ? AND IDSTATO <> 'P') OR (IDSTATO = ? AND IDSTATO <> 'P'))"; with no box
        // checked no state filter is added.
        const QStringList scelti = statiScelti(c.stati);
        if (!scelti.isEmpty()) {
            QString stato = QStringLiteral("AND (IDSTATO = 'P'");
            for (qsizetype i = 0; i < scelti.size(); ++i)
                stato += QStringLiteral(" OR (IDSTATO = ? AND IDSTATO <> 'P')");
            s.aggiungi(stato + QLatin1Char(')'), QVariantList(scelti.cbegin(), scelti.cend()));
        }
        break;
    }
    // Donors and retired share one statement; filtriComuni tells them apart through c.tipo.
    // DNATO_IL is exposed as DDATAULTIMA, so the last-donation order sorts by birth date in this
    // case.
    case T::Donatori:
    case T::Pensionati:
        s.aggiungi(colonne + QStringLiteral(",IDSGRUPPO, SRH, STELEFONO, STELEFONO2, STELEFONO3, SEMAIL") +
                   kFamiglia +
                   QStringLiteral(",DNATO_IL AS DDATAULTIMA, CAST('2000-01-01' AS DATE) AS DSOLLECITO"));
        s.aggiungi(QStringLiteral("FROM TB_DONATORI D"));
        s.aggiungi(dove);
        filtriComuni(s, c, QStringLiteral("IDSTATO"));
        break;
    }
    // Added last because Seleziona moves this line onto the end of the first one, right after the
    // column list.
    s.aggiungi(QStringLiteral(", 0 AS IGIORNI, '' AS STIPOULTIMA") + consenso(c.canale));
    return s;
}

// Availability: the grouped query of the donors enabled for the type, then
// around it the type of each donor's last donation and the days past the
// end of the interval (the donor's own row first, then the general one,
// 90 days when there is none; for "P" 90 days unless enabled for "D").
Istruzione disponibilita(const Criteri& c) {
    Istruzione s;
    s.aggiungi(
        QStringLiteral(
            "SELECT D.ITESSERA, D.SCITTA, D.SCOGNOME, '' AS SFAMIGLIA, D.SNOME, D.SIN, D.SINDIRIZZO, D.SCAP, "
            "D.SPROVINCIA, D.ID_FAMIGLIA, D.IDSGRUPPO, D.SRH, D.STELEFONO, D.STELEFONO2, D.STELEFONO3, "
            "D.SEMAIL, "
            "MAX(Z.SDATA) AS DDATAULTIMA, D.DSOLLECITO, D.SSESSO") +
        consenso(c.canale, QStringLiteral("D.")));
    s.aggiungi(QStringLiteral("FROM TB_DONATORI D INNER JOIN TB_DONAZIONI Z ON Z.ITESSERA = D.ITESSERA "
                              "LEFT JOIN TB_ABILITAZIONI A ON A.ITESSERA = D.ITESSERA"));
    // The inner join keeps only donors with at least one donation; the condition on A turns the
    // left join into a requirement that the donor be enabled for tipoDonazione.
    s.aggiungi(QStringLiteral("WHERE Z.IDTIPO <> 'S' AND Z.BINCREMENTA = 'S' AND (A.IDTIPODONAZ = ? AND "
                              "A.BABILITATO = 'S')"),
               {c.tipoDonazione});
    if (!c.gruppoSanguigno.isEmpty()) {
        s.aggiungi(QStringLiteral("AND D.IDSGRUPPO = ?"), {c.gruppoSanguigno});
        if (!c.rh.isEmpty())
            s.aggiungi(QStringLiteral("AND D.SRH = ?"), {c.rh});
    }
    // With etaMassima 65, only donors born no earlier than allaData minus 65 years are kept, along
    // with those with no birth date.
    if (c.etaMassima > 0)
        s.aggiungi(QStringLiteral("AND (D.DNATO_IL >= ? OR D.DNATO_IL IS NULL)"),
                   {c.allaData.addYears(-c.etaMassima)});
    if (c.nonSollecitatiDal.isValid())
        s.aggiungi(QStringLiteral("AND ((D.DSOLLECITO < ?) OR (D.DSOLLECITO IS NULL))"),
                   {c.nonSollecitatiDal});
    // The copy uses tipo Donatori, so the shared state filter excludes P and uses the boxes even
    // when Pensionati is asked. Its modo stays Disponibilita, so the card filter is skipped.
    Criteri donatori = c;
    donatori.tipo = SelezioneDonatori::Tipo::Donatori;
    filtriComuni(s, donatori, QStringLiteral("D.IDSTATO"));
    // Every non-aggregated selected column must be grouped, including the consent column when a
    // channel is asked; the NULL constant needs no grouping.
    s.aggiungi(
        QStringLiteral("GROUP BY D.ITESSERA, D.SCITTA, D.SCOGNOME, D.SNOME, D.SIN, D.SINDIRIZZO, D.SCAP, "
                       "D.SPROVINCIA, D.ID_FAMIGLIA, D.IDSGRUPPO, D.SRH, D.STELEFONO, D.STELEFONO2, "
                       "D.STELEFONO3, D.SEMAIL, D.DSOLLECITO, D.SSESSO") +
        colonnaConsenso(c.canale, QStringLiteral(", D.")));
    QStringList avere;
    QVariantList valoriAvere;
    // Measured from today, not from allaData: with giorniSenzaDonare 180, a last donation 200 days
    // ago passes and one 180 days ago does not.
    if (c.giorniSenzaDonare >= 0) {
        avere << QStringLiteral("(CAST(? AS DATE) - MAX(Z.SDATA)) > ?");
        valoriAvere << QDate::currentDate() << c.giorniSenzaDonare;
    }
    // For type P the donor also passes when enabled for D or more than 90 days past the last
    // donation. The values are appended in the order these clauses place their ?.
    if (c.tipoDonazione == QLatin1String("P")) {
        avere << QStringLiteral(
            "(EXISTS (SELECT 1 FROM TB_ABILITAZIONI E WHERE E.ITESSERA = D.ITESSERA AND "
            "E.IDTIPODONAZ = 'D' AND E.BABILITATO = 'S') OR (CAST(? AS DATE) - MAX(Z.SDATA)) > 90)");
        valoriAvere << QDate::currentDate();
    }
    if (!avere.isEmpty())
        s.aggiungi(QStringLiteral("HAVING ") + avere.join(QStringLiteral(" AND ")), valoriAvere);

    // The outer statement's four ? precede the inner ones in the text, so its values are added
    // first and the inner values are appended after them.
    Istruzione fuori;
    // IGIORNI is allaData minus the last donation minus an interval. The interval is 90 for P when
    // the donor has no D row that is not marked N. Otherwise it is the donor's own TB_INTERVALLI
    // row from STIPOULTIMA to the requested type, plus NDIFFDONNE for women; then the general row
    // with ITESSERA 0; failing both, 90. For example, 100 days with a 90-day interval gives 10
    // (available), and 80 days gives -10.
    fuori.aggiungi(
        QStringLiteral(
            "SELECT T.SCITTA, T.SCOGNOME, T.SNOME, T.SIN, T.SINDIRIZZO, T.SCAP, T.SPROVINCIA, T.ITESSERA, "
            "T.SFAMIGLIA, "
            "T.IDSGRUPPO, T.SRH, T.STELEFONO, T.STELEFONO2, T.STELEFONO3, T.SEMAIL, T.DDATAULTIMA, "
            "T.DSOLLECITO, "
            "CAST(CAST(? AS DATE) - T.DDATAULTIMA - COALESCE("
            "IIF(CAST(? AS VARCHAR(1)) = 'P' AND NOT EXISTS (SELECT 1 FROM TB_ABILITAZIONI E WHERE "
            "E.ITESSERA = "
            "T.ITESSERA AND E.IDTIPODONAZ = 'D' AND COALESCE(E.BABILITATO, '') <> 'N'), 90, NULL), "
            "(SELECT FIRST 1 I.IGIORNI + IIF(UPPER(T.SSESSO) = 'F', COALESCE(I.NDIFFDONNE, 0), 0) FROM "
            "TB_INTERVALLI I "
            "WHERE I.IDTIPODONAZOLD = T.STIPOULTIMA AND I.IDTIPODONAZNEW = ? AND I.ITESSERA = T.ITESSERA), "
            "(SELECT FIRST 1 I.IGIORNI + IIF(UPPER(T.SSESSO) = 'F', COALESCE(I.NDIFFDONNE, 0), 0) FROM "
            "TB_INTERVALLI I "
            "WHERE I.IDTIPODONAZOLD = T.STIPOULTIMA AND I.IDTIPODONAZNEW = ? AND I.ITESSERA = 0), 90) AS "
            "INTEGER) "
            "AS IGIORNI, T.STIPOULTIMA, T.SCONSENSO"),
        {c.allaData, c.tipoDonazione, c.tipoDonazione, c.tipoDonazione});
    // STIPOULTIMA is the type of a donation made on the last date; when several share that day,
    // FIRST 1 picks one.
    fuori.aggiungi(
        QStringLiteral("FROM (SELECT S.*, (SELECT FIRST 1 U.IDTIPO FROM TB_DONAZIONI U WHERE U.ITESSERA = "
                       "S.ITESSERA AND U.SDATA = S.DDATAULTIMA) AS STIPOULTIMA FROM ("));
    fuori.righe << s.righe;
    fuori.valori << s.valori;
    fuori.aggiungi(QStringLiteral(") S) T"));
    return fuori;
}

} // namespace

// Callers look up the mixed-case iGiorni and sTipoUltima; Seleziona matches every name upper-cased
// against the columns the statements produce.
const QStringList SelezioneDonatori::kColonne{
    QStringLiteral("SCITTA"),      QStringLiteral("SCOGNOME"),   QStringLiteral("SNOME"),
    QStringLiteral("SIN"),         QStringLiteral("SINDIRIZZO"), QStringLiteral("SCAP"),
    QStringLiteral("SPROVINCIA"),  QStringLiteral("ITESSERA"),   QStringLiteral("SFAMIGLIA"),
    QStringLiteral("IDSGRUPPO"),   QStringLiteral("SRH"),        QStringLiteral("STELEFONO"),
    QStringLiteral("STELEFONO2"),  QStringLiteral("STELEFONO3"), QStringLiteral("SEMAIL"),
    QStringLiteral("DDATAULTIMA"), QStringLiteral("DSOLLECITO"), QStringLiteral("iGiorni"),
    QStringLiteral("sTipoUltima")};

bool SelezioneDonatori::Seleziona(QSqlDatabase db, const Criteri& criteri, RigheDati* righe, QString* errore,
                                  int* esclusi) {
    Istruzione s = criteri.modo == Modo::Disponibilita ? disponibilita(criteri) : selezione(criteri);
    if (criteri.modo == Modo::Selezione) {
        // The computed columns close the column list of the first line.
        s.righe.first() += s.righe.takeLast();
    }
    // ORDER BY is appended last, after the wrapper in availability mode, so it sorts the outer
    // rows.
    s.aggiungi(ordine(criteri.ordine));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(s.righe.join(QLatin1Char('\n')));
    for (const QVariant& valore : std::as_const(s.valori))
        q.addBindValue(valore);
    // On failure only errore is written, so it must not be null; righe keeps its previous content
    // because it is cleared only after a successful run.
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    // The columns by name, whatever order each case selects them in.
    const QSqlRecord record = q.record();
    // A column missing from the result gives -1 and a null value, so every row has one entry per
    // name in kColonne.
    QList<int> indici;
    for (const QString& colonna : kColonne)
        indici << record.indexOf(colonna.toUpper());
    const int rifiuto = record.indexOf(QStringLiteral("SCONSENSO"));
    righe->campi = kColonne;
    righe->righe.clear();
    int lasciati = 0;
    while (q.next()) {
        // Only an explicit N counts as refusal, after trimming and in any case. NULL, from the
        // no-channel constant or a donor never asked, keeps the row.
        if (q.value(rifiuto).toString().trimmed().toUpper() == QLatin1String("N")) {
            ++lasciati;
            continue;
        }
        QVariantList riga;
        for (int indice : std::as_const(indici))
            riga << (indice >= 0 ? q.value(indice) : QVariant());
        righe->righe << riga;
    }
    // Written whenever esclusi is given; without a channel it is always 0.
    if (esclusi)
        *esclusi = lasciati;
    return true;
}

QString SelezioneDonatori::TestoEsclusi(Canale canale, int esclusi) {
    // Zero or less gives an empty text; Nessuno and Posta both read "alla posta". For example, Sms
    // with 3 gives "Esclusi 3 che hanno negato il consenso agli SMS.".
    if (esclusi <= 0)
        return {};
    const QString mezzo = canale == Canale::Sms     ? QStringLiteral("agli SMS")
                          : canale == Canale::EMail ? QStringLiteral("alle e-mail")
                                                    : QStringLiteral("alla posta");
    return esclusi == 1
               ? QStringLiteral("Escluso 1 che ha negato il consenso %1.").arg(mezzo)
               : QStringLiteral("Esclusi %1 che hanno negato il consenso %2.").arg(esclusi).arg(mezzo);
}

const QString SelezioneDonatori::kSmsSoloDonatori =
    QStringLiteral("La funzione invio Messaggi SMS è disponibile solo per 'Donatori' o 'Pensionati':\r\n"
                   "cambiare selezione 'Tipo Donatori'");

RigheDati SelezioneDonatori::SoloDisponibili(const RigheDati& righe) {
    RigheDati disponibili;
    disponibili.campi = righe.campi;
    // Without an iGiorni column every row is kept; a row too short to hold it reads 0 and is also
    // kept.
    const int giorni = righe.indice(QStringLiteral("iGiorni"));
    for (const QVariantList& r : righe.righe)
        if (giorni < 0 || r.value(giorni).toInt() >= 0)
            disponibili.righe << r;
    return disponibili;
}

QStringList SelezioneDonatori::Cellulari(const RigheDati& righe) {
    // Without an STELEFONO2 column each entry is an empty string, since QList::value returns a
    // default for index -1.
    const int cellulare = righe.indice(QStringLiteral("STELEFONO2"));
    QStringList numeri;
    for (const QVariantList& r : righe.righe)
        numeri << r.value(cellulare).toString();
    return numeri;
}

RigheDati SelezioneDonatori::ConCellulari(const RigheDati& righe, const QStringList& cellulari) {
    RigheDati scelte;
    scelte.campi = righe.campi;
    // Matching is on the exact text, so every row sharing a listed number is kept, in the rows'
    // original order.
    const int cellulare = righe.indice(QStringLiteral("STELEFONO2"));
    for (const QVariantList& r : righe.righe)
        if (cellulari.contains(r.value(cellulare).toString()))
            scelte.righe << r;
    return scelte;
}

int SelezioneDonatori::MemorizzaSollecito(QSqlDatabase db, const RigheDati& righe, const QDate& oggi,
                                          QString* errore) {
    // The update is prepared once and rebound for each row; the rows are expected to carry iGiorni
    // and ITESSERA.
    const int giorni = righe.indice(QStringLiteral("iGiorni"));
    const int tessera = righe.indice(QStringLiteral("ITESSERA"));
    Transazione transazione(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET DSOLLECITO = ? WHERE ITESSERA = ?"));
    int memorizzati = 0;
    for (const QVariantList& riga : righe.righe) {
        // Rows not yet available are skipped and not counted.
        if (riga.value(giorni).toInt() < 0)
            continue;
        q.addBindValue(oggi);
        q.addBindValue(riga.value(tessera));
        // The first failing update returns -1 at once, before the transaction is confirmed.
        if (!q.exec()) {
            *errore = TestoErrore(q.lastError());
            return -1;
        }
        ++memorizzati;
    }
    // A failed confirmation also returns -1, with the transaction's error, even when every update
    // succeeded.
    if (!transazione.conferma()) {
        *errore = TestoErrore(transazione.errore());
        return -1;
    }
    return memorizzati;
}
