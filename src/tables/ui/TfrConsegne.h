#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// "Consegne": items the section hands out; every donor has a row for each.
class TfrConsegne : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrConsegne(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;

    /// Asks which list: the deliveries, who received the current one, who waits for it.
    void Stampa(ModoStampa modo) override;
    void tbSysFormAfterPost() override;
    bool tbSysFormBeforeDelete() override;
};
