#include "DatiSchermataAperta.h"

#include "CatalogoDati.h"
#include "DatiModello.h"
#include "TfrSysDBForm.h"

void OffriDatiSchermata(TfrSysDBForm& schermata) {
    const QString nome = schermata.nomeMaschera() + QStringLiteral(".tbSysForm");
    auto dati = std::make_shared<DatiModello>(schermata.tbSysForm);
    CatalogoDati::registra(nome, dati);
    QObject::connect(&schermata, &QObject::destroyed, [nome, dati] {
        // A second copy of the screen may have taken the name over since.
        if (CatalogoDati::trova(nome) == dati)
            CatalogoDati::rimuovi(nome);
    });
}
