#pragma once

#include "GiornaleEsportazioni.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// What an anonymisation changes, column by column, as "COLONNA: prima -> dopo".
struct EsitoAnonimizzazione {
    bool riuscita = false;
    QString errore;
    QStringList modifiche;
};

/// The erasure of an ex-donor who asks for it: his personal data replaced,
/// his donations, awards, deliveries and totals kept for the statistics.
/// Surname "ANONIMO", the birth date moved to 1 January of its year, sex,
/// blood group, city and province kept; names, code, addresses, telephones,
/// e-mail, documents, notes, consents and the notes of his donations
/// emptied; in the history the values of those columns become
/// "(anonimizzato)". One transaction, with the donor's journal row.
class AnonimizzazioneDonatore {
public:
    AnonimizzazioneDonatore(QSqlDatabase db, const ContestoGiornale& contesto);

    /// prova: only says what would change, writing nothing. Refused for a
    /// donor still active (only "X" ex, "D" deceased and pensioners).
    EsitoAnonimizzazione Esegui(int tessera, bool prova);

    /// The register columns that are emptied.
    static const QStringList& ColonneCancellate();

private:
    QSqlDatabase m_db;
    ContestoGiornale m_contesto;
};
