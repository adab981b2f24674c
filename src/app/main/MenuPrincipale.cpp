/*
 * Builds the main window's menu bar from static tables of key and label pairs. Every created
 * action is recorded in MenuPrincipale::voci under its key, and the key is also set as the
 * action's object name. Other code reaches entries only through those keys. For example, the main
 * window connects every key that starts with fr to the screen registered under the same name.
 * Labels are UTF-8 literals, with & marking the mnemonic letter.
 */
#include "MenuPrincipale.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

// One menu entry: chiave is both its lookup key and its object name, and testo is its UTF-8 label.
struct Voce {
    const char* chiave;
    const char* testo;
};

// Appends the entries to contenitore in list order. A repeated key would replace the earlier
// action in voci, while both actions stay in the menu.
void aggiungi(MenuPrincipale& menu, QMenu* contenitore, std::initializer_list<Voce> voci) {
    for (const Voce& voce : voci) {
        QAction* azione = contenitore->addAction(QString::fromUtf8(voce.testo));
        azione->setObjectName(QLatin1String(voce.chiave));
        menu.voci.insert(QLatin1String(voce.chiave), azione);
    }
}

} // namespace

MenuPrincipale MenuPrincipale::crea(QMainWindow* finestra) {
    MenuPrincipale menu;
    QMenuBar* barra = finestra->menuBar();

    menu.file = barra->addMenu(QStringLiteral("&File"));
    aggiungi(menu, menu.file, {{"esci", "&Esci"}});

    menu.visualizza = barra->addMenu(QStringLiteral("&Visualizza"));
    QMenu* barre = menu.visualizza->addMenu(QStringLiteral("&Barre degli strumenti"));
    // The submenu itself is stored under "barre" through its menuAction, so it can be enabled and
    // disabled like any other entry.
    menu.voci.insert(QStringLiteral("barre"), barre->menuAction());
    aggiungi(menu, barre, {{"barraStandard", "Standard"}});
    // Checkable so it can mirror the toolbar's visibility; the main window links the two.
    menu.voce(QStringLiteral("barraStandard"))->setCheckable(true);

    menu.tabelle = barra->addMenu(QStringLiteral("&Tabelle"));
    aggiungi(menu, menu.tabelle,
             {{"frGruppi", "&Gruppi"},
              {"frStGruppi1", "SottoGruppo &1"},
              {"frStGruppi3", "SottoGruppo &3"},
              {"frStGruppi4", "SottoGruppo &4"},
              {"frTipoDonazioni", "Tipi &Donazioni"},
              {"frIntervalli", "&Intervallo Donazioni"},
              {"frTraguardi", "&Traguardi"},
              {"frConsegne", "&Consegne"}});

    menu.anagrafiche = barra->addMenu(QStringLiteral("&Anagrafiche"));
    aggiungi(menu, menu.anagrafiche,
             {{"donatori", "&Donatori"},
              {"pensionati", "&Pensionati"},
              {"frCaricaDonazioni", "Donazioni"},
              {"frSimpatizzanti", "Simpatizzanti"},
              {"frNucleiFamigl", "Nuclei Famigliari"}});

    menu.stampe = barra->addMenu(QStringLiteral("Stampe"));
    aggiungi(menu, menu.stampe,
             {{"frTipoStampaBenemerenze", "&Benemerenze"},
              {"frTipoStampaDonazioni", "Donazioni"},
              {"frTipoStampaDonazioniPeriodo", "Donazioni/&Periodo"},
              {"frTipoStampaTraguardi", "&Traguardi"},
              {"frStampaGiornalini", "&Indirizzi/Disponibilità"},
              {"frTipoStampaNuoviDonatori", "&Nuovi Donatori"},
              {"frStatistiche", "&Statistiche"}});

    menu.utility = barra->addMenu(QStringLiteral("&Utility"));
    aggiungi(menu, menu.utility,
             {{"gestioneUtenti", "&Gestione Utenti"},
              {"frOpzioni", "&Opzioni"},
              {"frmImportaDati", "Importa Dati"},
              {"frRicalcDonazioni", "&Ricalcola Totali Donazioni"},
              {"frManutenzioneDB", "&Manutenzione DB"},
              {"frVerificaSMS", "Verifica SMS"},
              {"frDesigner", "&Modelli di stampa"}});

    menu.provinciale = barra->addMenu(QStringLiteral("&Provinciale"));
    aggiungi(menu, menu.provinciale, {{"frmInvioDati", "&Invio dati"}});

    menu.finestra = barra->addMenu(QStringLiteral("&Finestra"));
    // These three entries are the fixed head of Finestra. Each time the menu opens, the main
    // window appends the open windows after them.
    aggiungi(menu, menu.finestra,
             {{"adatta", "&Adatta"}, {"sovrapponi", "&Sovrapponi"}, {"disponi", "&Disponi"}});

    menu.aiuto = barra->addMenu(QStringLiteral("&?"));
    aggiungi(menu, menu.aiuto, {{"about", "&About..."}});
    return menu;
}
