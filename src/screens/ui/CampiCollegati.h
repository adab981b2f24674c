#pragma once

#include <QList>
#include <QObject>

class ColorazioneCampi;
class QDataWidgetMapper;
class QWidget;
class TabellaDati;

/// The entry fields a table screen binds to columns of its table: they show
/// the current row, take typing only while a row is edited or inserted
/// (never on a read-only table), write back only what the operator changed,
/// pass to the next field with Enter, and give Escape to the screen.
class CampiCollegati : public QObject {
    Q_OBJECT
public:
    CampiCollegati(TabellaDati* tabella, QObject* genitore);

    /// Binds the field to the column; the first binding turns the table's
    /// automatic edit off.
    void collega(QWidget* campo, const QString& colonna);
    /// Hands the table what is still being typed in a bound field.
    void registra();
    /// The first bound field open to typing, or nullptr.
    QWidget* primoAperto() const;
    /// Opens or closes the fields for typing as the table's state says.
    void adatta();

private:
    TabellaDati* m_tabella;
    QDataWidgetMapper* m_mappa = nullptr;
    QList<QWidget*> m_campi;
    ColorazioneCampi* m_colori = nullptr;
    QObject* m_invio = nullptr;
    QObject* m_escape = nullptr;
};

/// Whether Tab would stop on the field now.
bool PrendeIlFuoco(const QWidget* campo);
