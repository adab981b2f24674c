#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QTableWidget;

/// "Consegnati": the deliveries of one donor, ticked as they are handed over.
/// Each tick is written at once, dated today and signed by the operator.
class TfrConsegnati : public QDialog {
    Q_OBJECT
public:
    TfrConsegnati(QSqlDatabase db, int tessera, const QString& nominativo, QWidget* parent = nullptr);

    QTableWidget* Griglia;

private:
    void carica();
    void spuntaCambiata(int riga, int colonna);

    QSqlDatabase m_db;
    int m_tessera;
};
