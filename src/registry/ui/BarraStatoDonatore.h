#pragma once

#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;

/// The coloured bar at the top of the donor screen: the state selector, the
/// "Verificato" box and, where there is room, the next eligible dates. Its
/// colour is the state's, grey for a donor still to verify.
class BarraStatoDonatore : public QWidget {
    Q_OBJECT
public:
    /// selettore: the state selector is shown (donor archive only).
    explicit BarraStatoDonatore(bool selettore, QWidget* parent = nullptr);

    /// Shows the stored state and verified flag.
    void mostra(const QString& stato, const QVariant& verificato);
    /// The bar's colour for this state and flag ("P" takes the window's).
    void colora(const QString& stato, const QVariant& verificato);
    /// The selector can be used only while the donor is edited.
    void impostaModificabile(bool modificabile);
    /// The next eligible dates and the year's donations.
    void mostraProssime(const QString& testo);

    QButtonGroup* dbrgStato;
    QCheckBox* cbVerificato;
    QLabel* lbProssima;

signals:
    /// The operator chose a state: its letter.
    void statoScelto(const QString& stato);
    /// The operator ticked or cleared "Verificato".
    void verificatoCliccato(bool spuntato);
    /// The mouse left "Verificato".
    void verificatoLasciato();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};
