#pragma once

#include <QColor>
#include <QObject>

class QWidget;

/// Entry fields show where the focus is: light pink while an editable field
/// has it, grey-green when read-only, the normal colour otherwise.
inline const QColor kColoreFuoco{255, 221, 221};
inline const QColor kColoreSolaLettura{199, 207, 192};

/// When an editable field gets the focus it takes the focus colour; read-only
/// fields and check boxes keep theirs.
void ColoraCampoAttivo(QWidget* campo);
/// When a field loses the focus: read-only takes the read-only colour,
/// editable the normal one; an editable check box takes its parent's colour.
void ColoraCampo(QWidget* campo);
/// True for a field the operator cannot change.
bool CampoSolaLettura(const QWidget* campo);

/// Calls the two routines on focus in and out for every field it is installed on.
class ColorazioneCampi : public QObject {
public:
    using QObject::QObject;
    /// Installs itself on each widget given.
    void segui(const QList<QWidget*>& campi);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};
