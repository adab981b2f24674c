#pragma once

#include "FoglioGiornalino.h"
#include "GatewaySms.h"
#include "RigheDati.h"
#include "SelezioneDonatori.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QTextEdit;
class QToolButton;

/// "Stampa Indirizzi/Disponibilità Donatori": chooses donors, retired donors
/// or supporters, by selection or by availability to donate, and gives them
/// the newsletter address, address labels, a list, a reminder letter or a
/// reminder SMS.
class TfrStampaGiornalini : public QWidget {
    Q_OBJECT
public:
    explicit TfrStampaGiornalini(QWidget* parent = nullptr);
    ~TfrStampaGiornalini() override;

    enum Supporto { SuFoglio, SuEtichette, Elenco, SmsSollecito, LetteraSollecito };

    // "Tipo Selezione Donatori" and "Supporto Stampa"
    QRadioButton* rbSelezione;
    QRadioButton* rbDisponibilita;
    QButtonGroup* grSupporto;
    QList<QRadioButton*> rbSupporto; ///< by Supporto
    // "Su Foglio"
    QGroupBox* pnlFoglio;
    QDoubleSpinBox* edMargineSx;
    QDoubleSpinBox* edMargineSup;
    QFontComboBox* cbFont;
    QSpinBox* edDimensione;
    QToolButton* btnGrassetto;
    QToolButton* btnCorsivo;
    QToolButton* btnColore;
    // "Su Etichette"
    QGroupBox* pnlEtichette;
    QPushButton* btnImpostaFoglio;
    QCheckBox* chkEvidenzia;
    QCheckBox* chkExcel;
    // "Elenco"
    QGroupBox* pnlElenco;
    QComboBox* cbRecapito;
    // "Lettera Sollecito"
    QGroupBox* pnlLettera;
    QPushButton* btnImpostaFoglioLettera;
    QPushButton* btnModificaLettera;
    QLineEdit* edLettera;
    QPushButton* btnScegliLettera;
    QPushButton* btnNuovaLettera;
    QPushButton* btnCopiaTag;
    // "SMS Sollecito"
    QGroupBox* pnlSms;
    QLineEdit* edCredito;
    QLabel* lblMittente;
    QPlainTextEdit* reSMSMessage;
    QLabel* lblCaratteri;
    QLabel* lblInviabili;
    QPushButton* btnInviaSms;
    QTextEdit* reLogInvio;
    QProgressBar* pbInvio;
    // The selection
    QGroupBox* pnlTipoDonatori;
    QComboBox* cbTipoDonatori;
    QGroupBox* pnlStati;
    QList<QCheckBox*> chkStati; ///< Attivi, Esami, Sospesi, Candidati, Inattivi, Ex, Deceduti
    QGroupBox* pnlSoloDonatore;
    QLineEdit* edSoloDonatore;
    QLabel* lblSoloDonatore;
    QToolButton* btnTogliDonatore;
    QCheckBox* chkFamiglie;
    QRadioButton* rbTutteCitta;
    QRadioButton* rbSoloCitta;
    QLineEdit* edCitta;
    QComboBox* cbOrdine;
    // "Selezione Disponibilità alla donazione"
    QGroupBox* pnlDisponibilita;
    QComboBox* cbTipoDonazione;
    QDateEdit* dtDisponibilita;
    QComboBox* cbGruppo;
    QComboBox* cbRh;
    QCheckBox* chkNonSollecitati;
    QDateEdit* dtNonSollecitati;
    QLineEdit* edGiorni;
    QCheckBox* chkEta;
    QLineEdit* edEta;
    QCheckBox* chkIntestazione;
    // The selection prepared for SMS
    QTableView* grSelezione;
    QLabel* lblIstruzioni;
    QPushButton* btnOk;
    QPushButton* btnEsci;

    /// The criteria the controls ask for.
    SelezioneDonatori::Criteri criteri() const;
    Supporto supporto() const;
    /// The letter chosen, for the whole run of the program.
    static QString& LetteraScelta();

    // What the screen asks of the world, replaceable by tests.
    std::function<GatewaySms()> gateway;
    std::function<QString(const QString& proposto)> chiediFileExcel;
    std::function<QString()> chiediLettera;
    std::function<QString()> chiediNuovaLettera;
    /// The rich-text editor on a letter file; false when it was not saved.
    std::function<bool(const QString& file)> modificaLettera;

public slots:
    void conferma();
    void inviaSms();

private:
    /// The program's connection.
    static QSqlDatabase db();
    void costruisciSelezione(QWidget* colonna);
    void costruisciDisponibilita(QWidget* colonna);
    void costruisciUscite(QWidget* colonna);
    void costruisciSms();
    void caricaScelte();
    void seguiFiltri(QWidget* filtri);
    void scartaSelezioneSms();
    void aggiornaVisibilita();
    void cambiaTipoDonatori();
    void cercaDonatore();
    void scegliColore();
    void aggiornaCaratteriSms();
    void abilitaInvio();
    void mostraCredito();
    bool controlli();
    void uscita(const RigheDati& righe);
    bool etichette(const RigheDati& righe);
    bool stampaEtichette(const RigheDati& righe);
    void impostaFoglio();
    void impostaDialoghiFile();
    void preparaSms(const RigheDati& righe);
    void chiediMemorizzaSollecito(const RigheDati& righe);
    void leggiImpostazioniFoglio();
    void salvaImpostazioniFoglio();
    /// The newsletter address block as the controls set it.
    FoglioGiornalino::Indirizzo indirizzoScelto() const;
    void scegliLettera();
    void nuovaLettera();
    void apriEditorLettera();
    void copiaTag();
    void apriDesigner();
    void istruzione(const QString& testo);

    QColor m_colore = Qt::black;
    int m_soloTessera = 0;
    bool m_creditoLetto = false;
    int m_smsInviabili = 0;
    RigheDati m_perSms;
    QStandardItemModel* m_modelloSms;
};
