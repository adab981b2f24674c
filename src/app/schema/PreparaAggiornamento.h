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

/// Prepares one built-in step: does its data work (steps 14, 18, 50, 57, 68),
/// rewrites its TB_SYSSQL row as "N" and returns its statement. A failure of
/// the data work comes back as not riuscita, with the row still written, so
/// the runner can mark the step failed and go on. Everything happens in the
/// caller's transaction, which also runs the statement and marks the step.
EsitoPreparazione PreparaAggiornamento(QSqlDatabase db, int numero);

/// True for the steps that go through the session's transaction: those with
/// data work (14, 18, 50, 57, 68, 73, 77), the one binding a value (37) and the queries,
/// which have rows to give back. The others are plain statements the runner
/// sends in a transaction of its own.
bool PassoConLavoro(int numero);

/// Rewrites the TB_SYSSQL row of a built-in step as "N" with its version and
/// description. False, with the engine's text, for an unknown step or an error.
[[nodiscard]] bool RiscriviRigaPasso(QSqlDatabase db, int numero, QString* errore);
