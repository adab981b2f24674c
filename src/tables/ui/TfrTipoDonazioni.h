#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// "Tabella Tipo Donazioni": descriptions and the labels flag of the donation
/// types can be changed; codes and counting flags cannot, and no type is
/// added or removed here.
class TfrTipoDonazioni : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrTipoDonazioni(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;

    void Stampa(ModoStampa modo) override;

    bool tbSysFormBeforeEdit() override;
    std::optional<Rifiuto> tbSysFormBeforePost() override;
    void tbSysFormNewRecord() override;

private:
    QString m_codicePrima;
};
