#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

/// The technician's procedures of the options screen: columns added to the
/// donors of databases older than the identity-document fields, the second
/// document cleared, the registers emptied for a fresh start. Each writes
/// its progress line by line and ends with kFine.
class ProcedureManutenzione {
public:
    inline static const QString kFine = QStringLiteral("PROCEDURA TERMINATA");

    using Scrittura = std::function<void(const QString&)>;

    ProcedureManutenzione(QSqlDatabase db, Scrittura scrivi);

    /// "Donatori: + check verifica": the column BVERIFICATO.
    bool AggiungiCheckVerifica();
    /// "Donatori: + campi doc.": type, numbers, dates and issuers of the documents.
    bool AggiungiCampiDocumenti();
    /// "Donatori: CI/PASSAPORTO": clears the second document of every donor.
    bool SvuotaSecondoDocumento();
    /// "Svuotamento Database": donors with every per-donor table (donations,
    /// enablements, deliveries, awards, personalised intervals), labels, freed
    /// card numbers, supporters and milestones deleted, their counters reset,
    /// all in one transaction.
    bool SvuotaDatabase();

private:
    struct Colonna {
        QString nome;
        QString dominio;
    };
    bool aggiungiColonne(const QString& inizio, const QString& fine, const QList<Colonna>& colonne);
    bool esegui(const QString& sql);
    bool fine(bool riuscita);

    QSqlDatabase m_db;
    Scrittura m_scrivi;
};
