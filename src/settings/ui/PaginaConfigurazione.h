#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QWidget>

class QCheckBox;

/// The technician's page "Configurazione": the switches of the menus and
/// menu entries kept in the database.
class PaginaConfigurazione : public QWidget {
    Q_OBJECT
public:
    explicit PaginaConfigurazione(QSqlDatabase db, QWidget* parent = nullptr);

    /// The box of a menu or entry number.
    QCheckBox* casella(int numero) const { return m_caselle.value(numero); }

    /// Ticks the boxes from the database; from then on salva() writes them.
    void carica();
    bool caricata() const { return m_caricata; }
    /// Writes the boxes into the rows that exist. False with the reason on failure.
    bool salva(QString* errore) const;

private:
    QSqlDatabase m_db;
    QMap<int, QCheckBox*> m_caselle;
    bool m_caricata = false;
};
