#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// "Tabella Gruppi Sanguigni": the blood groups, for consultation only,
/// whatever the operator's level.
class TfrGruppi : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrGruppi(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;

    void Stampa(ModoStampa modo) override;

    void FormCreate() override;
};
