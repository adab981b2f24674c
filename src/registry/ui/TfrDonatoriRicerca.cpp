// The surname search: the donor is found as the operator types, and the box
// shows the surname found with the part not typed selected, so the next key
// replaces it.
#include "TfrDonatori.h"

#include <QLineEdit>

void TfrDonatori::cercaCognome(const QString& testo) {
    // Deleting (the completion or what was typed) must not bring the
    // completion straight back.
    const bool cancellando = testo.size() <= m_cognomeDigitato.size() && m_cognomeDigitato.startsWith(testo);
    m_cognomeDigitato = testo;
    if (testo.trimmed().isEmpty() || tbSysForm->inModifica() ||
        !tbSysForm->Locate(QStringLiteral("SCOGNOME"), testo, true) || cancellando)
        return;
    const QString trovato = tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed();
    if (trovato.size() <= testo.size())
        return;
    isCognome->setText(testo + trovato.mid(testo.size()));
    isCognome->setSelection(int(testo.size()), int(trovato.size() - testo.size()));
}
