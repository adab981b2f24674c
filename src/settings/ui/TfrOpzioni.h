#pragma once

#include "PaginaStampe.h"
#include "RigaStampante.h"
#include "SalvataggioAzienda.h"
#include "TfrSysDBForm.h"

class GrigliaGruppi;
class PaginaConfigurazione;
class PaginaManutenzione;
class PaginaVarie;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

/// "Opzioni": the section's own data (TB_AZIENDA) and groups, and the
/// workstation's settings: printers, logos, card numbers, the unsent-data
/// warning and the SMS account. A technician reaches two more pages with
/// [Ctrl]+[Alt]+[M] and the installation's service code.
///
/// The file and printer dialogs are reached through sceltaFile and
/// sceltaStampante, which tests replace.
class TfrOpzioni : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrOpzioni(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTabWidget* pcOpzioni;
    QWidget* tsSezione;
    PaginaVarie* tsVarie;
    PaginaStampe* tsStampe;
    PaginaManutenzione* tsManutenzione;
    PaginaConfigurazione* tsConfigurazione;

    QLineEdit* edRagSociale;
    QLineEdit* edIndirizzo;
    QLineEdit* edCap;
    QLineEdit* edCitta;
    QLineEdit* edProv;
    QLineEdit* edTelefono1;
    QLineEdit* edTelefono2;
    QLineEdit* edFax;
    QLineEdit* edPresidente;
    QLineEdit* edCellulare;
    QLineEdit* edEmail;
    QComboBox* cbSezione;
    QPushButton* btSezioni;
    GrigliaGruppi* grGruppi;
    QPushButton* btNuovoGruppo;
    QPushButton* btEliminaGruppo;
    QCheckBox* cbAuto;
    QPushButton* btOK;
    QPushButton* btAnnulla;

    RigaStampante::SceltaStampante sceltaStampante;
    PaginaStampe::SceltaFile sceltaFile;

    void btOKClick();
    void btAnnullaClick();
    /// Picks the section at that position of "Sezione:".
    void cbSezioneChange(int indice);
    /// The technician's way to the page "Manutenzione".
    void mostraManutenzione();
    /// Opens the sections editor (level-0 operators).
    void btSezioniClick();

    void FormShow() override;
    std::optional<Rifiuto> tbSysFormBeforePost() override;
    void tbSysFormAfterPost() override;

signals:
    /// "Annulla" without a section: the program must end.
    void fineProgrammaRichiesta();

private:
    QWidget* creaPaginaSezione();
    /// The newest verified automatic copy on the page "Varie".
    void mostraBackup();
    void collegaCampo(QLineEdit* campo, const QString& colonna);
    bool iniziaModifica();
    void mostraRiga();
    void caricaSezioni();
    void aggiornaSezione();
    void paginaCambiata(int indice);
    int idSezione() const;
    void chiudi();

    SalvataggioAzienda m_salvataggio;
    QList<QPair<QLineEdit*, QString>> m_campi;
    int m_paginaPrecedente = 0;
    bool m_scrivendo = false;
};
