/*
 * Builds one checkbox per menu or entry that ConfigurazioneMenu::Voci lists, keyed by its number
 * in m_caselle, and moves their ticks to and from the database. carica ticks each box from
 * ConfigurazioneMenu::Leggi and marks the page as loaded. salva hands the whole map of ticks to
 * ConfigurazioneMenu::Scrivi.
 */
#include "PaginaConfigurazione.h"

#include "ConfigurazioneMenu.h"

#include <QCheckBox>
#include <QVBoxLayout>

PaginaConfigurazione::PaginaConfigurazione(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("tsConfigurazione"));
    auto* layout = new QVBoxLayout(this);
    for (const ConfigurazioneMenu::Voce& voce : ConfigurazioneMenu::Voci()) {
        auto* casella = new QCheckBox(voce.etichetta);
        casella->setObjectName(QStringLiteral("cbMenu%1").arg(voce.numero));
        // The entries sit under their menu.
        auto* riga = new QHBoxLayout;
        if (voce.voceDiMenu)
            riga->addSpacing(24);
        riga->addWidget(casella);
        riga->addStretch();
        layout->addLayout(riga);
        m_caselle.insert(voce.numero, casella);
    }
    layout->addStretch();
}

void PaginaConfigurazione::carica() {
    const QMap<int, bool> accese = ConfigurazioneMenu::Leggi(m_db);
    for (auto casella = m_caselle.cbegin(); casella != m_caselle.cend(); ++casella)
        casella.value()->setChecked(accese.value(casella.key()));
    m_caricata = true;
}

bool PaginaConfigurazione::salva(QString* errore) const {
    QMap<int, bool> accese;
    for (auto casella = m_caselle.cbegin(); casella != m_caselle.cend(); ++casella)
        accese.insert(casella.key(), casella.value()->isChecked());
    return ConfigurazioneMenu::Scrivi(m_db, accese, errore);
}
