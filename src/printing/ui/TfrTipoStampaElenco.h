#pragma once

#include "CriteriElenco.h"
#include "StampaElenco.h"

#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QPushButton;

/// What the list dialogs of the Stampe menu share: the heading check box
/// "Stampa Intestazione LUMA", OK and Cancel. OK composes the list from the
/// options, runs it and shows its preview; the dialog stays open for the
/// next list. Cancel closes it.
class TfrTipoStampaElenco : public QWidget {
    Q_OBJECT
public:
    QCheckBox* chkIntestazione;
    QPushButton* btnOk;
    QPushButton* btnAnnulla;

    ~TfrTipoStampaElenco() override;

    /// The list the options on screen ask for.
    virtual StampaElenco elenco() const = 0;

public slots:
    void conferma();
    void annulla();

protected:
    TfrTipoStampaElenco(const QString& nome, const QString& didascalia, QWidget* parent);
    /// While shown, the dialog offers its printout's data sets, with the
    /// filters on screen, to the designer's preview.
    void showEvent(QShowEvent* evento) override;

    /// The form the dialog lays its options in.
    QFormLayout* opzioni() const { return m_opzioni; }
    static QSqlDatabase db();
    /// A date field with its calendar.
    static QDateEdit* nuovaData(const QString& nome, const QDate& data);
    /// The section group chosen at login, with its name.
    static CriteriElenco::GruppoSezione gruppoSezione();

private:
    QFormLayout* m_opzioni;
    QStringList m_datiOfferti;
};
