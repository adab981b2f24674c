/*
 * Builds the donor screen's state bar and keeps it in step with a donor: mostra ticks the stored
 * state's radio button and the verified box, then colora paints the background from the state and
 * flag and picks a readable text colour. The operator's actions leave only as signals
 * (statoScelto, verificatoCliccato, verificatoLasciato), so the bar itself stores nothing; kStati
 * ties each button id to its letter and colour.
 */
#include "BarraStatoDonatore.h"

#include "StatoDonatore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

struct StatoMostrato {
    QString lettera;
    QColor colore;
};

// The seven states of the selector, in its order, with the bar's colour.
const QList<StatoMostrato> kStati = {
    {QStringLiteral("A"), QColor(0, 255, 0)},   {QStringLiteral("E"), QColor(255, 128, 64)},
    {QStringLiteral("S"), QColor(255, 0, 0)},   {QStringLiteral("C"), QColor(255, 255, 0)},
    {QStringLiteral("I"), QColor(0, 0, 255)},   {QStringLiteral("X"), QColor(202, 0, 0)},
    {QStringLiteral("D"), QColor(202, 0, 202)},
};
// This grey replaces any state's colour whenever StatoDonatore::Modificabile refuses the verified
// flag.
const QColor kNonVerificato(128, 128, 128);

} // namespace

BarraStatoDonatore::BarraStatoDonatore(bool selettore, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnStato"));
    setAutoFillBackground(true);
    auto* riga = new QHBoxLayout(this);
    riga->setContentsMargins(6, 2, 6, 2);
    auto* scelte = new QWidget;
    scelte->setObjectName(QStringLiteral("dbrgStato"));
    auto* griglia = new QGridLayout(scelte);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setVerticalSpacing(0);
    dbrgStato = new QButtonGroup(this);
    // A button's id is its index into kStati, laid out four to a row: A E S C on the first row, I
    // X D on the second.
    for (int i = 0; i < kStati.size(); ++i) {
        auto* voce = new QRadioButton(StatoDonatore::Didascalia(kStati.at(i).lettera));
        dbrgStato->addButton(voce, i);
        griglia->addWidget(voce, i / 4, i % 4);
    }
    // Only a click emits statoScelto; the setChecked calls in mostra do not, so showing a stored
    // donor never looks like an operator's choice.
    connect(dbrgStato, &QButtonGroup::idClicked, this, [this](int indice) {
        if (indice >= 0 && indice < kStati.size())
            emit statoScelto(kStati.at(indice).lettera);
    });
    scelte->setVisible(selettore);
    riga->addWidget(scelte);
    cbVerificato = new QCheckBox(QStringLiteral("Verificato"));
    cbVerificato->setObjectName(QStringLiteral("cbVerificato"));
    // The filter watches this box for the mouse leaving it, to emit verificatoLasciato.
    cbVerificato->installEventFilter(this);
    connect(cbVerificato, &QCheckBox::clicked, this, &BarraStatoDonatore::verificatoCliccato);
    riga->addWidget(cbVerificato);
    riga->addSpacing(30);
    // Where the screen has room: filled by the donations tab.
    lbProssima = new QLabel;
    lbProssima->setObjectName(QStringLiteral("lbProssima"));
    lbProssima->setWordWrap(true);
    riga->addWidget(lbProssima, 1);
}

void BarraStatoDonatore::mostra(const QString& stato, const QVariant& verificato) {
    cbVerificato->setChecked(verificato.toString().trimmed() == QLatin1String("S"));
    // An exclusive group keeps one button checked, so exclusivity is lifted during the loop: a
    // state that matches no letter, such as "P", then leaves every button clear.
    dbrgStato->setExclusive(false);
    for (int i = 0; i < kStati.size(); ++i)
        dbrgStato->button(i)->setChecked(kStati.at(i).lettera == stato);
    dbrgStato->setExclusive(true);
    colora(stato, verificato);
}

void BarraStatoDonatore::colora(const QString& stato, const QVariant& verificato) {
    QPalette tavolozza = palette();
    // Starts at green, the colour of "A", which any letter outside kStati other than "P" keeps.
    QColor colore(0, 255, 0);
    for (const StatoMostrato& s : kStati) {
        if (s.lettera == stato)
            colore = s.colore;
    }
    if (stato == QLatin1String("P"))
        colore = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                : tavolozza.color(QPalette::Window);
    if (!StatoDonatore::Modificabile(verificato))
        colore = kNonVerificato;
    tavolozza.setColor(QPalette::Window, colore);
    // White on the dark states (Sospeso, Inattivo, Ex, Deceduto), black on the
    // light ones, by the brightness the eye sees.
    const int luminosita = (299 * colore.red() + 587 * colore.green() + 114 * colore.blue()) / 1000;
    // Red S gives 299*255/1000 = 76, below 100, so white; yellow C gives (299*255 + 587*255)/1000
    // = 225, so black; the grey for an unverified donor gives 128, black.
    tavolozza.setColor(QPalette::WindowText, luminosita < 100 ? QColor(Qt::white) : QColor(Qt::black));
    setPalette(tavolozza);
}

void BarraStatoDonatore::impostaModificabile(bool modificabile) {
    for (QAbstractButton* voce : dbrgStato->buttons())
        voce->setEnabled(modificabile);
}

void BarraStatoDonatore::mostraProssime(const QString& testo) {
    lbProssima->setText(testo);
}

bool BarraStatoDonatore::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == cbVerificato && evento->type() == QEvent::Leave)
        emit verificatoLasciato();
    // Handing the event on to the base class lets the box still receive it.
    return QWidget::eventFilter(oggetto, evento);
}
