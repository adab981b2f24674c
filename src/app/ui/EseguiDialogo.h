#pragma once

#include <functional>

class QDialog;

/// The one door to modal dialogs: the program runs them with exec(); tests
/// install a runner that fills in the dialog, presses its buttons and returns
/// its result, so no test ever waits on a real modal loop.
int EseguiDialogo(QDialog& dialogo);

using EsecutoreDialoghi = std::function<int(QDialog&)>;

/// Installs the runner; an empty one restores exec(). Returns the previous runner.
EsecutoreDialoghi ImpostaEsecutoreDialoghi(EsecutoreDialoghi esecutore);
