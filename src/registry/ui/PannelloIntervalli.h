#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QPushButton;
class QTableWidget;

/// The tab "Intervalli" of the donor screen: the donor's personalised
/// minimum intervals, or the general ones when he has none; "Personalizza"
/// copies the general ones for him, "Default" drops his own.
class PannelloIntervalli : public QWidget {
    Q_OBJECT
public:
    /// titolo: the caption of its messages, the screen's.
    PannelloIntervalli(QSqlDatabase db, const QString& titolo, QWidget* parent = nullptr);

    /// Shows the intervals of the donor with this card. His own rows can be
    /// changed while he is edited (inModifica); the button works only for a
    /// donor already saved that the operator may change (personalizzabile).
    void mostra(int tessera, bool inModifica, bool personalizzabile);

    QTableWidget* grdIntervalli;
    QPushButton* btPersonalizza;

private:
    void ricarica();
    void personalizzaClick();
    void intervalloCambiato(int riga, int colonna);

    QSqlDatabase m_db;
    QString m_titolo;
    int m_tessera = 0;
    bool m_inModifica = false;
    bool m_personalizzabile = false;
};
