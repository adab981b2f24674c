#pragma once

#include "CampoMaschera.h"

#include <QDialog>

class QSqlRecord;

/// "Campi Recod Selezionato": the fields of the current row, read-only.
class TfrMaschera : public QDialog {
    Q_OBJECT
public:
    TfrMaschera(const QList<CampoMaschera>& campi, const QSqlRecord& record, QWidget* parent = nullptr);
};
