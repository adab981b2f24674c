#pragma once

#include <QString>

/// A field as the search, filter and record-view dialogs list it: the column
/// name and the label the screen shows for it.
struct CampoMaschera {
    QString nome;
    QString etichetta;
};
