#pragma once

#include <QMainWindow>

class QMdiArea;

/// The main window: holds one child window per register, table or tool.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* areaFinestre() const { return m_area; }

private:
    void mostraInformazioni();

    QMdiArea* m_area;
};
