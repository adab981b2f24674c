#pragma once

#include "CampoMaschera.h"
#include "CriterioFiltro.h"

#include <QDialog>

class QTableWidget;

/// "Filtra i dati": one line per field with a value to match ("*" for any
/// text) or a range from / to.
class TfrFiltro : public QDialog {
    Q_OBJECT
public:
    enum Colonna { ColCampo, ColValore, ColDa, ColA };

    TfrFiltro(const QList<CampoMaschera>& campi, const QList<CriterioFiltro>& criteri,
              QWidget* parent = nullptr);

    /// The criteria of the lines that hold something.
    QList<CriterioFiltro> criteri() const;

    QTableWidget* grdCampi;

private:
    QList<CampoMaschera> m_campi;
};
