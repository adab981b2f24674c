/*
 * Keeps one process-wide dialog runner. EseguiDialogo uses it when set and falls back to exec()
 * otherwise.
 */
#include "EseguiDialogo.h"

#include <QDialog>

namespace {
EsecutoreDialoghi esecutoreAttuale;
}

int EseguiDialogo(QDialog& dialogo) { return esecutoreAttuale ? esecutoreAttuale(dialogo) : dialogo.exec(); }

EsecutoreDialoghi ImpostaEsecutoreDialoghi(EsecutoreDialoghi esecutore) {
    EsecutoreDialoghi precedente = std::move(esecutoreAttuale);
    esecutoreAttuale = std::move(esecutore);
    return precedente;
}
