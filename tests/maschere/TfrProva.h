#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// A small table screen over the donation types, as the suites and the
/// screenshot tool use it: a grid, an order choice, a check before saving
/// and, when given, a filter of its own.
class TfrProva : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrProva(QSqlDatabase db, const QString& filtroProprio = {}, QWidget* parent = nullptr);

    QTableView* Griglia;

    std::optional<Rifiuto> tbSysFormBeforePost() override;
    void tbSysFormNewRecord() override;
};
