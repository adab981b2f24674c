#include "ColonneGruppo.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString testo(const RigheDati& righe, const QVariantList& riga, const char* campo) {
    const int i = righe.indice(QLatin1String(campo));
    return i < 0 ? QString() : riga.at(i).toString().trimmed();
}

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
    QHash<int, QString> sottogruppi;
    if (!m_righe->leggi(parametri, righe, errore) || !leggiSottogruppi(sottogruppi, errore))
        return false;
    // New fields go last, so the statement's columns keep their places.
    righe.campi << QStringLiteral("StaStGruppo1") << QStringLiteral("StaGruppo");
    if (m_conStato)
        righe.campi << QStringLiteral("StaStato");
    static const char* const kPosizioni[] = {"IDSOTTOGR1_1", "IDSOTTOGR1_2", "IDSOTTOGR1_3", "IDSOTTOGR1_4",
                                             "IDSOTTOGR1_5"};
    for (QVariantList& riga : righe.righe) {
        QString sottogruppo1;
        for (const char* posizione : kPosizioni) {
            const int i = righe.indice(QLatin1String(posizione));
            if (i >= 0 && !riga.at(i).isNull())
                sottogruppo1 += sottogruppi.value(riga.at(i).toInt());
        }
        QString gruppo = testo(righe, riga, "IDSGRUPPO");
        if (!gruppo.isEmpty()) {
            const QString rh = testo(righe, riga, "SRH");
            if (!rh.isEmpty())
                gruppo += QStringLiteral(" Rh ") + rh;
            gruppo += QLatin1Char(' ') + sottogruppo1 + QLatin1Char(' ') + testo(righe, riga, "SSOTTOGR2") +
                      QLatin1Char(' ') + testo(righe, riga, "SSOTTOGR3") + QLatin1Char(' ') +
                      testo(righe, riga, "SSOTTOGR4");
        }
        riga << sottogruppo1 << gruppo;
        if (m_conStato)
            riga << StatoInParole(testo(righe, riga, "IDSTATO"));
    }
    return true;
}
