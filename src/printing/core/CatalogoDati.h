#pragma once

#include "SorgenteDati.h"

#include <QString>

#include <memory>

/// The data sets the open screens offer to templates, each under its
/// qualified name "window.dataset" (compared without regard to case). A screen
/// registers what its printouts read and removes it when it closes; the
/// designer's preview reads the same sets.
class CatalogoDati {
public:
    static void registra(const QString& nome, std::shared_ptr<SorgenteDati> dati);
    static void rimuovi(const QString& nome);
    /// The data set with that name, or nullptr.
    static std::shared_ptr<SorgenteDati> trova(const QString& nome);
    static QStringList nomi();
};
