#pragma once

#include "Messaggio.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMessageBox;

/// Answers Messaggio() with a real modal box over the active window.
class RisponditoreFinestre final : public RisponditoreMessaggi {
public:
    Risposta rispondi(const RichiestaMessaggio& richiesta) override;
    /// The box that answers the request, not shown yet.
    static std::unique_ptr<QMessageBox> crea(const RichiestaMessaggio& richiesta, QWidget* genitore);
};
