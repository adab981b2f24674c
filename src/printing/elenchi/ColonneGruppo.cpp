#include "ColonneGruppo.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

/// The inner cursor's rows with the words added at their end.
class CursoreGruppo : public CursoreDati {
public:
    CursoreGruppo(std::unique_ptr<CursoreDati> righe, QHash<int, QString> sottogruppi, bool conStato)
        : m_righe(std::move(righe)), m_sottogruppi(std::move(sottogruppi)), m_conStato(conStato) {
        // New fields go last, so the statement's columns keep their places.
        m_campi = m_righe->campi();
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
        QString sottogruppo1;
        for (int i : m_posizioni)
            if (i >= 0 && !riga.at(i).isNull())
                sottogruppo1 += m_sottogruppi.value(riga.at(i).toInt());
        QString gruppo = testo(riga, m_gruppo);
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
    QHash<int, QString> m_sottogruppi;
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
    static const QHash<QString, QString> parole{{QStringLiteral("A"), QStringLiteral("(Attivo)")},
                                                {QStringLiteral("E"), QStringLiteral("(Esami)")},
                                                {QStringLiteral("X"), QStringLiteral("(Ex)")},
                                                {QStringLiteral("S"), QStringLiteral("(Sospeso)")},
                                                {QStringLiteral("C"), QStringLiteral("(Candidato)")},
                                                {QStringLiteral("I"), QStringLiteral("(Inattivo)")},
                                                {QStringLiteral("D"), QStringLiteral("(Deceduto)")}};
    return parole.value(stato.trimmed());
}

bool ColonneGruppo::leggiSottogruppi(QHash<int, QString>& nomi, QString& errore) const {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT ISOTTOGRUPPO1, SDESCRIZIONE FROM TB_SOTTOGRUPPI1"))) {
        errore = q.lastError().text();
        return false;
    }
    while (q.next())
        nomi.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return true;
}

bool ColonneGruppo::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    return leggiTutto(apri(parametri, errore), righe, errore);
}

std::unique_ptr<CursoreDati> ColonneGruppo::apri(const QVariantMap& parametri, QString& errore) {
    QHash<int, QString> sottogruppi;
    if (!leggiSottogruppi(sottogruppi, errore))
        return nullptr;
    std::unique_ptr<CursoreDati> righe = m_righe->apri(parametri, errore);
    if (!righe)
        return nullptr;
    return std::make_unique<CursoreGruppo>(std::move(righe), std::move(sottogruppi), m_conStato);
}
