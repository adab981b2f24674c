/*
 * Reads and writes the single row of TB_SYS_F, each column passed through DecodificaPassword on
 * the way in and CodificaPassword on the way out. Host and port are stored together as one text,
 * split on reading and joined on writing.
 */
#include "ContoFtp.h"

#include "CodificaPassword.h"
#include "ErroreSql.h"
#include "EseguiSql.h"

#include <QSqlQuery>
#include <QVariant>

// Splits at the last colon. "ftp.x.it" gives port 21; "ftp.x.it:2121" gives 2121; "ftp.x.it:abc",
// ":21" or a port outside 1–65535 gives false. When the port part is rejected, *host holds the
// whole text and *porta 21.
bool ContoFtp::DividiHost(const QString& testo, QString* host, int* porta) {
    const QString pulito = testo.trimmed();
    const qsizetype due = pulito.lastIndexOf(QLatin1Char(':'));
    *porta = 21;
    *host = pulito;
    if (due < 0)
        return !pulito.isEmpty();
    bool numero = false;
    const int letta = pulito.mid(due + 1).toInt(&numero);
    if (!numero || letta < 1 || letta > 65535)
        return false;
    *host = pulito.left(due);
    *porta = letta;
    return !host->isEmpty();
}

std::optional<ContoFtp> ContoFtp::Leggi(QSqlDatabase db, QString* errore) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT FIRST 1 U, P, H, CD FROM TB_SYS_F"))) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        *errore = QStringLiteral("Account FTP della sede provinciale non configurato (luma config ftp).");
        return std::nullopt;
    }
    // Stored values are trimmed before deciphering.
    const auto chiaro = [&q](int colonna) {
        return DecodificaPassword(q.value(colonna).toString().trimmed());
    };
    ContoFtp conto;
    conto.utente = chiaro(0);
    conto.password = chiaro(1);
    conto.cartella = chiaro(3);
    if (!DividiHost(chiaro(2), &conto.host, &conto.porta)) {
        *errore = QStringLiteral("Indirizzo del server FTP della sede provinciale non valido.");
        return std::nullopt;
    }
    return conto;
}

bool ContoFtp::Scrivi(QSqlDatabase db, QString* errore) const {
    // Port 21 is stored bare, matching DividiHost's default.
    const QString hostCompleto = porta == 21 ? host : QStringLiteral("%1:%2").arg(host).arg(porta);
    // Deleting before inserting keeps the table at one row.
    return EseguiTutteONessuna(db,
                               {{QStringLiteral("DELETE FROM TB_SYS_F"), {}},
                                {QStringLiteral("INSERT INTO TB_SYS_F (U, P, H, CD) VALUES (?, ?, ?, ?)"),
                                 {CodificaPassword(utente), CodificaPassword(password),
                                  CodificaPassword(hostCompleto), CodificaPassword(cartella)}}},
                               errore);
}
