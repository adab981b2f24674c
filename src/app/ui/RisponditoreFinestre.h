#pragma once

#include "Messaggio.h"

#include <QPointer>
#include <QWidget>

/// Answers Messaggio() with a real modal box over the active window.
class RisponditoreFinestre final : public RisponditoreMessaggi {
public:
    Risposta rispondi(const RichiestaMessaggio& richiesta) override;
};
