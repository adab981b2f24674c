#pragma once

#include "ControlliDonatore.h"
#include "GiornaleEsportazioni.h"
#include "TfrSysDBForm.h"

#include <QMap>

#include <functional>

class BarraStatoDonatore;
class CampoData;
class GrigliaSpunte;
class PannelloIntervalli;
class PannelloNote;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class SceltaConsenso;
class SchedaBenemerenze;
class SchedaDonazioni;

/// "Scheda Donatore" / "Scheda Pensionato": the donor register, one donor at
/// a time, in the archive chosen when it opens ("D" donors, "P" pensioners).
/// The rules live in the registry core; this screen shows the donor, collects
/// the operator's changes and shows the rules' messages.
class TfrDonatori : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrDonatori(const QString& modoArchivio, QWidget* parent = nullptr, QSqlDatabase db = {});

    Archivio archivio() const { return m_archivio; }

    /// The coloured bar: state selector, "Verificato", next eligible dates.
    BarraStatoDonatore* pnStato;
    QLineEdit* ISCodice;
    QLineEdit* ISTessera;
    QLineEdit* isCognome;
    QLineEdit* edStaGruppo;
    QLineEdit* edTotale;
    QPushButton* butSposta;
    QPushButton* butCambiaGruppoSezione;
    QPushButton* butPermesso;
    QPushButton* butDonazione;
    QPushButton* butEsami;
    QPushButton* btConsegnati;
    /// "Storico": who changed what of this donor.
    QPushButton* btStorico;
    /// "Esporta dati": everything held about the donor, as PDF and JSON, for him.
    QPushButton* btEsportaDati;
    /// The folder the donor's data go to; empty when the operator gives up.
    /// A folder dialog unless a test puts its own answer.
    std::function<QString()> chiediCartellaDati;
    /// "Esp. Web", for the service operator only.
    QPushButton* btEspWeb;
    QTabWidget* pcDettagli;
    QTabWidget* pcPersonali;
    /// The tab "Donazioni"; after a saved donation the tube labels are offered.
    SchedaDonazioni* tsDonazioni;
    GrigliaSpunte* grdAbilitazioni;
    PannelloIntervalli* pnIntervalli;
    /// The tab "Benemerenze".
    SchedaBenemerenze* tsBenemerenze;
    /// The tab "Note".
    PannelloNote* pnNote;
    /// The bound fields by column.
    QMap<QString, QWidget*> campi;

    void FormShow() override;
    /// The donor's card, the cards of a selection or their list.
    void Stampa(ModoStampa modo) override;
    /// The donor's pre-printed forms (left click on their buttons).
    void permessoClick();
    void donazioneClick();
    void esamiClick();
    /// Closing with a donation in edit asks first, as for the donor.
    bool FormCloseQuery() override;

signals:
    /// A right click on a form's button: its template is to be opened in
    /// the report designer.
    void modelloDaModificare(const QString& modello);

public:
    bool tbSysFormBeforeEdit() override;
    void tbSysFormAfterEdit() override;
    void tbSysFormNewRecord() override;
    void tbSysFormAfterInsert() override;
    std::optional<bool> tbSysFormScriviRiga() override;
    void tbSysFormAfterPost() override;
    void tbSysFormAfterCancel() override;
    std::optional<bool> tbSysFormCancellaRiga() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* creaTestata();
    QWidget* creaPannelloDonatore();
    QWidget* creaDettagli();
    QWidget* creaPersonali();
    QLineEdit* campo(const QString& colonna, int lunghezza);
    CampoData* campoData(const QString& colonna);
    QLineEdit* numero(const QString& colonna, int cifre);
    QComboBox* scelta(const QString& colonna, const QStringList& valori, bool modificabile = false);
    SceltaConsenso* consenso(const QString& colonna);

    ContestoGiornale contesto() const;
    int tessera() const;
    /// "Surname Name" of the current row.
    QString nominativo() const;
    void aggiornaScheda();
    void adattaAlloStato();
    void coloraTestata();
    void statoScelto(const QString& stato);
    void verificatoCliccato(bool spuntato);
    void tesseraLasciata();
    void telefonoLasciato(const QString& colonna);
    void codiceFiscaleLasciato();
    void cerca(const QString& colonna, const QString& testo);
    void cercaCognome(const QString& testo);
    void sposta();
    void cambiaGruppo();
    void consegnatiClick();
    void storicoClick();
    void esportaDatiClick();
    void espWebClick();
    void modificaNoteClick();
    void mostraIntervalli();
    void valoreCambiato(const QModelIndex& primo, const QModelIndex& ultimo);
    void mostraRifiuto(const RifiutoDonatore& rifiuto);

    Archivio m_archivio;
    QTimer* m_pausaCodice;
    QTimer* m_pausaTessera;
    /// What the operator typed in the surname box, without the completion.
    QString m_cognomeDigitato;
    int m_tesseraIniziale = 0;
    /// The row as read when the edit began: the save writes only what changed since.
    QVariantMap m_valoriIniziali;
    int m_tesseraRecuperata = 0;
    bool m_donatoreCambiato = false;
    /// The state selector was used during this edit (see RichiestaSalvataggio).
    bool m_statoScelto = false;
    bool m_perVerifica = false;
    /// The telephone field that lost the keyboard to a window opened over it.
    const QWidget* m_telefonoCoperto = nullptr;
    /// An insert began and has been neither saved nor dropped yet.
    bool m_inserimentoAperto = false;
    bool m_aggiornando = false;
    Operazione m_operazione = Operazione::Inserimento;
};
