/*
 * Wraps a donor cursor so that each row it yields gains the blood group in words and, if asked,
 * the donor's state in words. ColonneGruppo::apri first reads the sub-group descriptions, then
 * opens the inner source and hands both to a CursoreGruppo. CursoreGruppo finds the source columns
 * by name once, in its constructor, and on each prossima appends the new values in the order of
 * its field list. A missing source column is kept as -1 and reads as an empty text.
 */
#include "ColonneGruppo.h"

#include "GruppoDonatore.h"
#include "StatoDonatore.h"

namespace {

/// The inner cursor's rows with the words added at their end.
class CursoreGruppo : public CursoreDati {
public:
    CursoreGruppo(std::unique_ptr<CursoreDati> righe, QMap<int, QString> sottogruppi, bool conStato)
        : m_righe(std::move(righe)), m_sottogruppi(std::move(sottogruppi)), m_conStato(conStato) {
        // New fields go last, so the statement's columns keep their places.
        m_campi = m_righe->campi();
        // The column lookups run before the new names are appended, so they see only the inner
        // statement's fields; an absent column gives -1.
        for (const char* posizione :
             {"IDSOTTOGR1_1", "IDSOTTOGR1_2", "IDSOTTOGR1_3", "IDSOTTOGR1_4", "IDSOTTOGR1_5"})
            m_posizioni << colonna(posizione);
        m_gruppo = colonna("IDSGRUPPO");
        m_rh = colonna("SRH");
        m_altri = {colonna("SSOTTOGR2"), colonna("SSOTTOGR3"), colonna("SSOTTOGR4")};
        m_stato = colonna("IDSTATO");
        m_campi << QStringLiteral("StaStGruppo1") << QStringLiteral("StaGruppo");
        if (m_conStato)
            m_campi << QStringLiteral("StaStato");
    }
    const QStringList& campi() const override { return m_campi; }
    bool prossima(QVariantList& riga, QString& errore) override {
        if (!m_righe->prossima(riga, errore))
            return false;
        // Concatenates the descriptions of every non-null sub-group id, in column order; an id not
        // in the map adds nothing. Ids 3 and 7, described as "C" and "E", give "CE".
        QString sottogruppo1;
        for (int i : m_posizioni)
            if (i >= 0 && !riga.at(i).isNull())
                sottogruppo1 += m_sottogruppi.value(riga.at(i).toInt());
        QString gruppo = testo(riga, m_gruppo);
        // Without a group, StaGruppo stays empty. Otherwise group "A", Rh "POS", sub-groups "CE"
        // and further columns "K", "", "" give "A Rh POS CE K  ", because each of the three
        // further columns adds a space even when it is empty.
        if (!gruppo.isEmpty()) {
            const QString rh = testo(riga, m_rh);
            if (!rh.isEmpty())
                gruppo += QStringLiteral(" Rh ") + rh;
            gruppo += QLatin1Char(' ') + sottogruppo1;
            for (int i : m_altri)
                gruppo += QLatin1Char(' ') + testo(riga, i);
        }
        const QString stato = m_conStato ? ColonneGruppo::StatoInParole(testo(riga, m_stato)) : QString();
        riga << sottogruppo1 << gruppo;
        if (m_conStato)
            riga << stato;
        return true;
    }

private:
    // A case-insensitive search of the field names; the first match wins.
    int colonna(const char* campo) const {
        for (int i = 0; i < m_campi.size(); ++i)
            if (m_campi[i].compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    static QString testo(const QVariantList& riga, int i) {
        return i < 0 ? QString() : riga.at(i).toString().trimmed();
    }

    std::unique_ptr<CursoreDati> m_righe;
    QMap<int, QString> m_sottogruppi;
    bool m_conStato;
    QStringList m_campi;
    QList<int> m_posizioni;
    int m_gruppo = -1;
    int m_rh = -1;
    QList<int> m_altri;
    int m_stato = -1;
};

} // namespace

ColonneGruppo::ColonneGruppo(QSqlDatabase db, std::shared_ptr<SorgenteDati> righe, bool conStato)
    : m_db(std::move(db)), m_righe(std::move(righe)), m_conStato(conStato) {}

QString ColonneGruppo::StatoInParole(const QString& stato) {
    // The pensioners' lists say nothing of the state they all share.
    const QString didascalia = StatoDonatore::Didascalia(stato.trimmed());
    if (didascalia.isEmpty() || stato.trimmed() == QLatin1String("P"))
        return {};
    return QLatin1Char('(') + didascalia + QLatin1Char(')');
}

bool ColonneGruppo::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    return leggiTutto(apri(parametri, errore), righe, errore);
}

std::unique_ptr<CursoreDati> ColonneGruppo::apri(const QVariantMap& parametri, QString& errore) {
    QMap<int, QString> sottogruppi;
    if (!GruppoDonatore::DescrizioniSottogruppo1(m_db, &sottogruppi, &errore))
        return nullptr;
    std::unique_ptr<CursoreDati> righe = m_righe->apri(parametri, errore);
    if (!righe)
        return nullptr;
    return std::make_unique<CursoreGruppo>(std::move(righe), std::move(sottogruppi), m_conStato);
}
