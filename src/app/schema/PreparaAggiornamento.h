#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

/// The statement a step leaves for the runner, with the values it binds.
struct IstruzionePasso {
    QString testo;
    QVariantList valori;

    bool vuota() const { return testo.trimmed().isEmpty(); }
};

struct EsitoPreparazione {
    bool riuscita = false;
    IstruzionePasso istruzione;
    QString errore;
};

/// Prepares one built-in step: does its data work (steps 14, 18, 50, 57),
/// rewrites its TB_SYSSQL row as "N" and returns its statement. A failure of
/// the data work comes back as not riuscita, with the row still written, so
/// the runner can mark the step failed and go on.
EsitoPreparazione PreparaAggiornamento(QSqlDatabase db, int numero);
