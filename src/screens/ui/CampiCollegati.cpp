#include "CampiCollegati.h"

#include "ColoraCampo.h"
#include "DelegatoCampi.h"
#include "TabellaDati.h"

#include <QAbstractSpinBox>
#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// Enter in an entry field goes on to the next field, as Tab does.
class InvioPassaOltre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress)
            return QObject::eventFilter(oggetto, evento);
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
            return QObject::eventFilter(oggetto, evento);
        auto* campo = static_cast<QWidget*>(oggetto);
        QWidget* prossimo = campo->nextInFocusChain();
        while (prossimo != campo && !PrendeIlFuoco(prossimo))
            prossimo = prossimo->nextInFocusChain();
        prossimo->setFocus(Qt::TabFocusReason);
        return true;
    }
};

// A bound field's own Escape (the mapper's delegate takes the key to put
// the field's value back) would hide the screen's: while the row is edited
// or inserted, Escape from any field drops the edit, as "Annulla" does.
class EscapeAnnulla : public QObject {
public:
    EscapeAnnulla(const TabellaDati* tabella, QObject* genitore) : QObject(genitore), m_tabella(tabella) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // Left unaccepted, the key goes on to the screen's shortcut.
        return evento->type() == QEvent::ShortcutOverride &&
                       static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape && m_tabella->inModifica()
                   ? true
                   : QObject::eventFilter(oggetto, evento);
    }

private:
    const TabellaDati* m_tabella;
};

} // namespace

bool PrendeIlFuoco(const QWidget* campo) {
    return (campo->focusPolicy() & Qt::TabFocus) && campo->isVisible() && campo->isEnabled();
}

CampiCollegati::CampiCollegati(TabellaDati* tabella, QObject* genitore)
    : QObject(genitore), m_tabella(tabella) {}

void CampiCollegati::collega(QWidget* campo, const QString& colonna) {
    if (!m_mappa) {
        m_mappa = new QDataWidgetMapper(this);
        m_mappa->setModel(m_tabella);
        m_mappa->setItemDelegate(new DelegatoCampi(m_mappa));
        m_mappa->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
        m_tabella->impostaModificaAutomatica(false);
        connect(m_tabella, &TabellaDati::rigaCambiata, m_mappa, &QDataWidgetMapper::setCurrentIndex);
        connect(m_tabella, &TabellaDati::rigaCambiata, this, &CampiCollegati::adatta);
        connect(m_tabella, &TabellaDati::statoCambiato, this, &CampiCollegati::adatta);
        m_colori = new ColorazioneCampi(this);
        m_invio = new InvioPassaOltre(this);
        m_escape = new EscapeAnnulla(m_tabella, this);
    }
    m_mappa->addMapping(campo, m_tabella->fieldIndex(colonna));
    m_campi << campo;
    m_colori->segui({campo});
    if (!qobject_cast<QTextEdit*>(campo))
        campo->installEventFilter(m_invio);
    campo->installEventFilter(m_escape);
    adatta();
}

void CampiCollegati::registra() {
    if (m_mappa)
        m_mappa->submit();
}

QWidget* CampiCollegati::primoAperto() const {
    for (QWidget* campo : m_campi) {
        if (!CampoSolaLettura(campo) && PrendeIlFuoco(campo))
            return campo;
    }
    return nullptr;
}

void CampiCollegati::adatta() {
    // Typing changes nothing while browsing: the fields open only in edit.
    const bool aperti = m_tabella->inModifica() && !m_tabella->solaLettura();
    for (QWidget* campo : std::as_const(m_campi)) {
        if (auto* riga = qobject_cast<QLineEdit*>(campo)) {
            riga->setReadOnly(!aperti);
            // A value longer than its field shows its beginning, not its end.
            if (!riga->hasFocus())
                riga->setCursorPosition(0);
        } else if (auto* testo = qobject_cast<QTextEdit*>(campo))
            testo->setReadOnly(!aperti);
        else if (auto* numero = qobject_cast<QAbstractSpinBox*>(campo))
            numero->setReadOnly(!aperti);
        else
            campo->setEnabled(aperti);
        ColoraCampo(campo);
    }
}
