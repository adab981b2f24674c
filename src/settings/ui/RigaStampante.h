#pragma once

#include "ValoriPostazione.h"

#include <QGroupBox>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

/// One printer of the page "Varie": its name, a button that picks another
/// one and "Default" for the system's default printer; for the sheets printed
/// on pre-printed forms also the left and top margins.
class RigaStampante : public QGroupBox {
    Q_OBJECT
public:
    /// Asks the operator for a printer, starting from the one given; nothing when he gives up.
    using SceltaStampante = std::function<std::optional<QString>(const QString& attuale)>;

    RigaStampante(const QString& titolo, bool conMargini, SceltaStampante* scelta, QWidget* parent = nullptr);

    QLabel* lblNome;
    QPushButton* btScegli;
    QCheckBox* cbDefault;
    QSpinBox* seSinistro = nullptr;
    QSpinBox* seSuperiore = nullptr;

    void imposta(const StampanteScelta& stampante);
    StampanteScelta stampante() const { return m_stampante; }

    /// The name the page shows for a choice: the default printer's own name when "Default".
    static QString nomeMostrato(const StampanteScelta& stampante);

    /// What btScegli does.
    void scegli();

signals:
    /// The operator picked a printer (true) or ticked "Default" (false).
    void cambiata(bool specifica);

private:
    void aggiorna();

    SceltaStampante* m_scelta;
    StampanteScelta m_stampante;
};
