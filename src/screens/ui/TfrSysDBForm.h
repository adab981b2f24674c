#pragma once

#include "CampoMaschera.h"
#include "CriterioFiltro.h"
#include "EventiTabella.h"
#include "ModoStampa.h"
#include "NavigatoreDB.h"
#include "TabellaDati.h"

#include <QMap>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>

class CampiCollegati;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QShortcut;
class QTableView;
class QToolButton;
class QVBoxLayout;

/// The base of every table screen: one main table tbSysForm with its
/// navigator, filter, search and record-view dialogs, the access check of
/// the operator's level, the save question on closing, and the window state
/// and order choice remembered between runs.
///
/// A descendant names itself and its table in its constructor, puts its
/// widgets in layoutCorpo() and overrides the handlers it needs, calling
/// the base first:
///
///     TfrGruppi::TfrGruppi(QWidget* parent) : TfrSysDBForm(QStringLiteral("frGruppi"), parent) {
///         setWindowTitle(QStringLiteral("Gruppi Sanguigni"));
///         tbSysForm->setTable(QStringLiteral("TB_GRUPPI"));
///         layoutCorpo()->addWidget(Griglia);
///         collegaGriglia(Griglia);
///     }
///
/// The handlers run when the screen is first shown (FormCreate, then
/// FormShow) and as its table changes state (tbSysForm...).
class TfrSysDBForm : public QWidget, private EventiTabella {
    Q_OBJECT
public:
    /// An order the operator can choose in rgOrdina: its label and column.
    struct Ordine {
        QString etichetta;
        QString colonna;
    };

    /// nomeMaschera is the internal name the access limits and the saved
    /// window state are kept under ("frDonatori"). Without db the screen
    /// works on the session's database.
    explicit TfrSysDBForm(const QString& nomeMaschera, QWidget* parent = nullptr, QSqlDatabase db = {});
    ~TfrSysDBForm() override;

    /// Opens the screen as a child window of the main window's area; the
    /// child window is freed when it closes.
    static QMdiSubWindow* apri(TfrSysDBForm* maschera, QMdiArea* area);

    /// The size the screen asked for: "Sovrapponi" and "Affianca" of the
    /// main window give it that, not the bare minimum of its widgets.
    QSize sizeHint() const override;

    TabellaDati* tbSysForm;
    NavigatoreDB* DBNav;
    QLabel* pnSysDbForm;
    QLabel* pnFiltro;
    QPushButton* btAnnullaFilro;
    QToolButton* btnLevel;
    QGroupBox* rgOrdina;

    QString nomeMaschera() const { return objectName(); }
    QSqlDatabase db() const { return m_db; }
    /// ILIVELLOMIN of this screen, read when it was created.
    int livelloMinimo() const { return m_livelloMinimo; }
    bool modificato() const { return m_modificato; }
    /// True when the operator's level lets him only consult this screen.
    bool solaConsultazione() const { return m_solaConsultazione; }
    const QList<CriterioFiltro>& criteriFiltro() const { return m_criteriFiltro; }
    int ordineScelto() const;

    /// The orders offered by rgOrdina; the base offers "Codice" and
    /// "Descrizione" without columns.
    void impostaOrdini(const QList<Ordine>& ordini);
    /// The fields the dialogs offer, in order; all the table's when not set.
    void impostaCampi(const QList<CampoMaschera>& campi) { m_campi = campi; }
    /// A text field of the filter dialog the table does not hold: the SQL
    /// expression computing it from a row of the table.
    void impostaCampoCalcolato(const QString& nome, const QString& espressione) {
        m_campiCalcolati.insert(nome, espressione);
    }
    QList<CampoMaschera> campi() const;

    /// Filters tbSysForm by the criteria, on top of the descendant's own
    /// filter. False (and a message) when a value does not fit its field.
    bool applicaFiltro(const QList<CriterioFiltro>& criteri);

    /// Puts the screen's child window in the area: top-left when it is the
    /// only one or does not fit.
    void posiziona(QMdiArea* area);

    /// Print or preview of the screen, started by the main window's toolbar.
    /// The base prints nothing.
    virtual void Stampa(ModoStampa modo);

    // The navigator's operations, the same for every screen.
    bool Salva();
    int Cancella();
    void Annulla();
    void Filtra();

    /// Shows the navigator's buttons that fit the table's state.
    void AttivaPulsanti();

    // Handlers: the virtual ones a descendant may replace, calling the base first.
    virtual void FormCreate();
    virtual void FormShow();
    void FormClose();
    virtual bool FormCloseQuery();
    void FormActivate();
    virtual bool tbSysFormBeforeEdit();
    virtual void tbSysFormAfterEdit();
    virtual bool tbSysFormBeforeInsert();
    virtual void tbSysFormNewRecord();
    virtual void tbSysFormAfterInsert();
    /// The checks before a save: a refusal keeps the row in edit and is shown.
    virtual std::optional<Rifiuto> tbSysFormBeforePost();
    virtual void tbSysFormAfterPost();
    virtual void tbSysFormAfterCancel();
    virtual bool tbSysFormBeforeDelete();
    /// A screen whose rules write or delete the row themselves answers
    /// whether they did; the base answers nothing and the table does it.
    virtual std::optional<bool> tbSysFormScriviRiga() { return std::nullopt; }
    virtual std::optional<bool> tbSysFormCancellaRiga() { return std::nullopt; }
    void FiltroInitDialog();
    void DBNavFilterDialogUpdateState();
    void btAnnullaFilroClick();
    void btnLevelClick();
    void DBNavRelativoClick();
    void rgOrdinaClick();

protected:
    /// Sets the screen's limit in place of its TB_FORMS row (call after the
    /// base's FormCreate): a screen meant for consultation only uses -1.
    void impostaLivelloMinimo(int livello) { m_livelloMinimo = livello; }
    /// A screen meant to be worked in all day: its first opening takes the
    /// whole of the main window's area, and its window never squeezes the
    /// widgets below the size they need (within the area).
    void occupaLArea() { m_occupaArea = true; }
    /// Where a descendant puts its widgets, between the navigator and rgOrdina.
    QVBoxLayout* layoutCorpo() const { return m_corpo; }
    /// Shows tbSysForm in the grid, its current row following the table's;
    /// the grid takes the focus when an insert or edit begins.
    void collegaGriglia(QTableView* griglia);
    /// Keeps the view's current row and the table's together, both ways; a
    /// move the table refuses puts the view back on the table's row. The
    /// connections, for a screen that moves tbSysForm between views.
    QList<QMetaObject::Connection> seguiRiga(QTableView* griglia);
    /// Binds an entry field to a column of tbSysForm. Bound fields show the
    /// current row, take typing only while a row is edited or inserted (never
    /// on a read-only table), write back only what the operator changed and
    /// pass to the next field with Enter. Binding turns the table's
    /// automatic edit off: only the navigator's edit or insert starts a change.
    void collegaCampo(QWidget* campo, const QString& colonna);
    /// Hands the table what is still being typed in a bound field or a grid
    /// cell: the navigator's and the toolbar's buttons take no focus.
    void registraCampi();
    /// Where the focus goes when the screen opens and when an insert or an
    /// edit begins: the first bound field open to typing, else the grid,
    /// else the first field of the body.
    virtual QWidget* primoCampo() const;
    /// The usual body of a table screen: a grid "Griglia" on tbSysForm showing
    /// just these columns, in this order, under these titles; the dialogs
    /// offer the same fields.
    QTableView* aggiungiGriglia(const QList<CampoMaschera>& colonne);

    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool BeforeEdit(TabellaDati*) override { return tbSysFormBeforeEdit(); }
    void AfterEdit(TabellaDati*) override { tbSysFormAfterEdit(); }
    bool BeforeInsert(TabellaDati*) override { return tbSysFormBeforeInsert(); }
    void NewRecord(TabellaDati*) override { tbSysFormNewRecord(); }
    void AfterInsert(TabellaDati*) override { tbSysFormAfterInsert(); }
    std::optional<Rifiuto> BeforePost(TabellaDati*) override { return tbSysFormBeforePost(); }
    void AfterPost(TabellaDati*) override { tbSysFormAfterPost(); }
    void AfterCancel(TabellaDati*) override { tbSysFormAfterCancel(); }
    bool BeforeDelete(TabellaDati*) override { return tbSysFormBeforeDelete(); }
    std::optional<bool> ScriviRiga(TabellaDati*) override { return tbSysFormScriviRiga(); }
    std::optional<bool> CancellaRiga(TabellaDati*) override { return tbSysFormCancellaRiga(); }

    void premuto(NavigatoreDB::Pulsante pulsante);
    void mettiAFuoco();
    static void riallinea(QTableView* griglia, const TabellaDati* tabella);
    void cancellaRecord();
    void abilitaPulsanti();
    void tornaAlRelativo();
    QWidget* finestra();
    QString chiaveImpostazioni(const QString& voce) const;

    QSqlDatabase m_db;
    QVBoxLayout* m_corpo;
    QHBoxLayout* m_barra;
    QButtonGroup* m_ordini;
    QList<Ordine> m_colonneOrdine;
    QList<CampoMaschera> m_campi;
    QMap<QString, QString> m_campiCalcolati;
    QList<CriterioFiltro> m_criteriFiltro;
    CampiCollegati* m_campiCollegati;
    QTableView* m_griglia = nullptr;
    QShortcut* m_esc = nullptr;
    QString m_filtroBase;
    QSize m_dimensionePreferita;
    bool m_occupaArea = false;
    int m_livelloMinimo = 10;
    int m_ritornoRicordato = 0;
    bool m_modificato = false;
    bool m_solaConsultazione = false;
    bool m_creata = false;
};
