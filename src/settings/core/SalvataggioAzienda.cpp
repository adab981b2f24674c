/*
 * Applies the rules around saving the section's row of TB_AZIENDA: the president and mobile are
 * required and the column lengths are checked, then after the save come group 0 and the journal
 * row. ricorda must be given the stored row before the first save, so presidenteCambiato has
 * something to compare against. dopoSalvataggio refreshes that baseline after each journal row it
 * writes.
 */
#include "SalvataggioAzienda.h"

#include "ErroreSql.h"
#include "GiornaleEsportazioni.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
QString testo(const QSqlRecord& riga, const char* colonna) {
    // Values are trimmed, so a value of only spaces counts as empty for the checks and as
    // unchanged against a stored blank.
    return riga.value(QLatin1String(colonna)).toString().trimmed();
}
} // namespace

QList<LunghezzeColonne::Campo> SalvataggioAzienda::campi() {
    return {{QStringLiteral("SRAGSOCIALE"), QStringLiteral("Intestazione")},
            {QStringLiteral("SINDIRIZZO"), QStringLiteral("Indirizzo")},
            {QStringLiteral("SCAP"), QStringLiteral("C.A.P.")},
            {QStringLiteral("SCITTA"), QStringLiteral("Città")},
            {QStringLiteral("SPROV"), QStringLiteral("Provincia")},
            {QStringLiteral("STELEFONO1"), QStringLiteral("Telefono")},
            {QStringLiteral("STELEFONO2"), QStringLiteral("Telefono")},
            {QStringLiteral("SFAX"), QStringLiteral("Fax")},
            {QStringLiteral("SPRESIDENTE"), QStringLiteral("Presidente")},
            {QStringLiteral("SCELLULARE"), QStringLiteral("Cellulare")},
            {QStringLiteral("SEMAIL"), QStringLiteral("E-Mail")}};
}

SalvataggioAzienda::SalvataggioAzienda(QSqlDatabase db)
    : m_db(db), m_lunghezze(db, QStringLiteral("TB_AZIENDA")) {}

void SalvataggioAzienda::ricorda(const QSqlRecord& riga) {
    m_presidente = testo(riga, "SPRESIDENTE");
    m_cellulare = testo(riga, "SCELLULARE");
}

bool SalvataggioAzienda::presidenteCambiato(const QSqlRecord& riga) const {
    return testo(riga, "SPRESIDENTE") != m_presidente || testo(riga, "SCELLULARE") != m_cellulare;
}

std::optional<LunghezzeColonne::Eccesso> SalvataggioAzienda::controlla(const QSqlRecord& riga) const {
    // The two required fields are checked before any length, so a blank president is reported even
    // when other fields are also too long.
    if (testo(riga, "SPRESIDENTE").isEmpty())
        return LunghezzeColonne::Eccesso{kPresidenteMancante, QStringLiteral("SPRESIDENTE")};
    if (testo(riga, "SCELLULARE").isEmpty())
        return LunghezzeColonne::Eccesso{kCellulareMancante, QStringLiteral("SCELLULARE")};
    return m_lunghezze.controlla(riga, campi());
}

bool SalvataggioAzienda::dopoSalvataggio(const QSqlRecord& riga, QString* errore) {
    const int idSezione = riga.value(QStringLiteral("IDSEZIONE")).toInt();
    // Zero means no section is chosen yet: nothing is done and the save counts as successful.
    if (idSezione == 0)
        return true;
    if (!assicuraGruppoTutti(idSezione, errore))
        return false;
    if (!presidenteCambiato(riga))
        return true;
    GiornaleEsportazioni giornale(m_db, {idSezione, 0, {}});
    // Example: the stored president is "Rossi" and the save has "Bianchi". A row is written, and
    // only if it succeeds does ricorda take "Bianchi". On failure the old baseline stays, so the
    // next save finds the change again.
    if (!giornale.ScriviRigaSezione(testo(riga, "SPRESIDENTE"), testo(riga, "SCELLULARE"), errore))
        return false;
    ricorda(riga);
    return true;
}

bool SalvataggioAzienda::assicuraGruppoTutti(int idSezione, QString* errore) {
    QSqlQuery q(m_db);
    // Counts the group 0 rows across the whole table, not only this section's.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM TB_SEZ_GRUPPI WHERE IDGRUPPO = 0")) || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    // An existing group 0 is left as it is, so repeated saves never add a second one.
    if (q.value(0).toInt() > 0)
        return true;
    QSqlQuery inserisci(m_db);
    inserisci.prepare(
        QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (?, 0, ?)"));
    inserisci.addBindValue(idSezione);
    inserisci.addBindValue(kNomeGruppoTutti);
    if (inserisci.exec())
        return true;
    *errore = TestoErrore(inserisci.lastError());
    return false;
}
