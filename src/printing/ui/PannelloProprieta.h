#pragma once

#include "ModelloReport.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

/// The designer's property editor: the page when nothing is selected, else
/// the selected band or object. Every edit goes straight into the template.
class PannelloProprieta : public QWidget {
    Q_OBJECT
public:
    explicit PannelloProprieta(QWidget* parent = nullptr);

    /// Shows the properties of the page (banda -1), a band (oggetto -1) or an object.
    void mostra(ModelloReport* modello, int banda, int oggetto);
    /// Inserts a reference to a field of a data set at the text's cursor, so
    /// nobody has to type [frDonatori.tbSysForm."SCOGNOME"] by hand.
    void inserisciCampo(const QString& dati, const QString& campo);

    QLineEdit* edNome;
    QDoubleSpinBox* spX;
    QDoubleSpinBox* spY;
    QDoubleSpinBox* spLarghezza;
    QDoubleSpinBox* spAltezza;
    QPlainTextEdit* edTesto;
    QToolButton* btCampo; ///< its menu lists the data sets of the open screens and their fields
    QDoubleSpinBox* spAltezzaBanda;
    QLineEdit* edNomeBanda;
    QToolButton* btColore;     ///< the text's or line's colour
    QToolButton* btSfondo;     ///< the fill colour
    QCheckBox* chkTrasparente; ///< no fill
    QCheckBox* chkRiduci;      ///< one-line text shrinks to fit
    /// Asks for a colour; invalid when the operator cancels. Tests replace it.
    std::function<QColor(const QColor& attuale, const QString& titolo)> scegliColore;

signals:
    void modificato();

private:
    QGroupBox* creaPagina();
    QGroupBox* creaBanda();
    QGroupBox* creaOggetto();
    void applica();
    void riempiCampi();
    void cambiaColore(bool sfondo);
    static void mostraColore(QToolButton* pulsante, const QColor& colore);
    QDoubleSpinBox* millimetri(double massimo = 2000);
    QCheckBox* casella(const QString& testo);

    ModelloReport* m_modello = nullptr;
    int m_banda = -1;
    int m_oggetto = -1;
    bool m_caricando = false;

    QGroupBox* m_gruppoPagina;
    QLineEdit* m_titolo;
    QDoubleSpinBox* m_paginaLarghezza;
    QDoubleSpinBox* m_paginaAltezza;
    QComboBox* m_orientamento;
    QDoubleSpinBox* m_margini[4];
    QSpinBox* m_ppi;

    QGroupBox* m_gruppoBanda;
    QComboBox* m_tipoBanda;
    QCheckBox* m_bandaVisibile;
    QComboBox* m_dati;
    QLineEdit* m_condizione;
    QLineEdit* m_parametri;
    QSpinBox* m_colonne;
    QDoubleSpinBox* m_larghezzaColonna;
    QCheckBox* m_nuovaPagina;
    QCheckBox* m_ripeti;

    QGroupBox* m_gruppoOggetto;
    QLabel* m_tipoOggetto;
    QLineEdit* m_file;
    QFontComboBox* m_carattere;
    QDoubleSpinBox* m_punti;
    QCheckBox* m_grassetto;
    QCheckBox* m_corsivo;
    QCheckBox* m_sottolineato;
    QComboBox* m_orizzontale;
    QComboBox* m_verticale;
    QCheckBox* m_aCapo;
    QCheckBox* m_allunga;
    QCheckBox* m_bordi[4];
    QDoubleSpinBox* m_spessore;
    QCheckBox* m_oggettoVisibile;
};
