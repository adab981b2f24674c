#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// "Tabella Traguardi Donazioni": the milestones; each reaches every donor as
/// an award row.
class TfrTraguardi : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrTraguardi(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;

    void Stampa(ModoStampa modo) override;

    bool tbSysFormBeforeEdit() override;
    bool tbSysFormBeforeInsert() override;
    void tbSysFormAfterPost() override;
    bool tbSysFormBeforeDelete() override;

private:
    bool m_inserimento = false;
};
