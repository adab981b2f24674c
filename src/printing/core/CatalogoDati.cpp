/*
 * Keeps one registry of data sets for the whole process, keyed by the lower-cased name. A second
 * map from the same key keeps the name as first given, so lookups ignore case while nomi() lists
 * names as they were registered.
 */
#include "CatalogoDati.h"

#include <QHash>

namespace {
QHash<QString, std::shared_ptr<SorgenteDati>>& registro() {
    static QHash<QString, std::shared_ptr<SorgenteDati>> elenco;
    return elenco;
}
QHash<QString, QString>& nomiOriginali() {
    static QHash<QString, QString> elenco;
    return elenco;
}
} // namespace

void CatalogoDati::registra(const QString& nome, std::shared_ptr<SorgenteDati> dati) {
    registro().insert(nome.toLower(), std::move(dati));
    // Registering again under a name that differs only in case replaces both the data set and the
    // spelling nomi() shows.
    nomiOriginali().insert(nome.toLower(), nome);
}

void CatalogoDati::rimuovi(const QString& nome) {
    registro().remove(nome.toLower());
    nomiOriginali().remove(nome.toLower());
}

std::shared_ptr<SorgenteDati> CatalogoDati::trova(const QString& nome) {
    return registro().value(nome.toLower());
}

QStringList CatalogoDati::nomi() {
    QStringList elenco = nomiOriginali().values();
    elenco.sort(Qt::CaseInsensitive);
    return elenco;
}
