#pragma once

#include <QToolBar>

#include <array>

/// The navigator bar of a table screen: its buttons in bar order, each with
/// a short hint (tooltip) and a long one (status bar).
class NavigatoreDB : public QToolBar {
    Q_OBJECT
public:
    enum Pulsante {
        Primo,
        Precedente,
        Avanti10,
        Nuovo,
        Modifica,
        Annulla,
        Indietro10,
        Successivo,
        Ultimo,
        Cancella,
        Salva,
        EliminaRiga,
        InserisciRiga,
        Riserva1,
        Riserva2,
        Visualizza,
        Relativo,
        Clona,
        TrovaArticolo,
        Aggiorna,
        Cerca,
        CercaSpecifico,
        Filtra,
        Riserva3,
        NumeroPulsanti
    };
    Q_ENUM(Pulsante)

    explicit NavigatoreDB(QWidget* parent = nullptr);

    QAction* pulsante(Pulsante p) const { return m_pulsanti[p]; }
    void mostra(Pulsante p, bool visibile) { m_pulsanti[p]->setVisible(visibile); }
    bool visibile(Pulsante p) const { return m_pulsanti[p]->isVisible(); }

signals:
    void premuto(NavigatoreDB::Pulsante pulsante);

private:
    std::array<QAction*, NumeroPulsanti> m_pulsanti{};
};
