#pragma once

#include <QString>

/// One field's condition in the filter dialog: a value to match exactly
/// ("*" stands for any text), or a range whose ends may each be left open.
struct CriterioFiltro {
    QString campo;
    QString valore;
    QString da;
    QString a;

    bool vuoto() const {
        return valore.trimmed().isEmpty() && da.trimmed().isEmpty() && a.trimmed().isEmpty();
    }
};
