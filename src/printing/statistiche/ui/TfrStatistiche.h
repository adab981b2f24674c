#pragma once

#include "StatisticheAnno.h"

#include <QSqlDatabase>
#include <QWidget>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

/// "Statistiche": the year's figures of the section, or of one of its
/// groups, as charts with the table of their numbers beside them. A chart can
/// be copied or saved as PNG or SVG; "Stampa" writes the yearly report in PDF.
class TfrStatistiche : public QWidget {
    Q_OBJECT
public:
    explicit TfrStatistiche(QSqlDatabase db, QWidget* parent = nullptr);

    QSpinBox* seAnno;
    QComboBox* cbGruppo;
    QLabel* lbCifre;
    QTabWidget* pcGrafici;
    QPushButton* btCopia;
    QPushButton* btSalva;
    QPushButton* btStampa;

    /// Reads the figures of the year and group chosen and draws them again.
    bool aggiorna();
    /// The figures shown.
    const StatisticheAnno::Riepilogo& riepilogo() const { return m_riepilogo; }
    /// The chart shown, saved as PNG or SVG by the file's extension.
    bool salvaGrafico(const QString& percorso, QString* errore) const;
    /// The yearly report in PDF.
    bool stampaPdf(const QString& percorso, QString* errore) const;

private:
    QChartView* vistaCorrente() const;
    void copia();
    QString fileDaSalvare(const QString& titolo, const QString& proposto, const QString& filtro,
                          const QString& estensione);
    void salvaConDialogo();
    void stampaConDialogo();

    QSqlDatabase m_db;
    StatisticheAnno::Riepilogo m_riepilogo;
    QString m_sezione;
};
