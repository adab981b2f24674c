#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// The section's heading for reports, composed from its TB_AZIENDA row.
struct DatiStampaSezione {
    QString nome;
    QStringList datiSezione;
    QStringList datiBanca;
};

/// Composes name, address lines and bank lines from the first TB_AZIENDA
/// row; without a row, an empty name and one empty line each.
DatiStampaSezione ComponiDatiSezione(QSqlDatabase db);

/// Loads the workstation's settings and the section's print data into the
/// session: logo path, section heading, reuse of freed card numbers (written
/// as true the first time), the unsent-data warning and the SMS account.
void CaricaImpostazioni(QSqlDatabase db);
