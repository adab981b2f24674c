#pragma once

#include "RigaComando.h"

/// "sms credito" and "sms storico": the section's account at the SMS gateway.
QList<Comando> ComandiSms();
