#pragma once

#include "AllineamentoOggetti.h"
#include "ModelloReport.h"

#include <QWidget>

#include <functional>

class AreaModello;
class PannelloProprieta;
class QLabel;
class QToolBar;
class RigheloMm;

/// The template designer: opens a template, shows its bands and objects on
/// a page with rulers in millimetres, lets the operator add, move, resize and
/// delete objects with the mouse or by typed millimetres, edit every
/// property, preview with the data of the open screens, and save.
class TfrDesigner : public QWidget {
    Q_OBJECT
public:
    explicit TfrDesigner(QWidget* parent = nullptr);

    /// Opens a template file; a fault is shown to the operator.
    bool apri(const QString& percorso);
    /// Saves to the file (the current one when empty).
    bool salva(const QString& percorso = {});
    void nuovo();
    /// Before the template is closed or replaced: offers to save unsaved
    /// changes; false when the operator cancels or the save did not happen.
    bool lasciaModifiche();

    ModelloReport& modello() { return m_modello; }
    QString percorso() const { return m_percorso; }
    bool modificato() const { return m_modificato; }

    /// Adds a band after the selected one (a group header before it), else
    /// where its kind prints, and selects it.
    void aggiungiBanda(BandaModello::Tipo tipo);
    /// Moves the selected band one place up (-1) or down (1): the printed order.
    void spostaBanda(int passo);
    /// Takes back the last change, and puts it back again.
    void annulla();
    void ripeti();
    /// Adds an object to the selected band (the first when none) and selects it.
    void aggiungiOggetto(OggettoModello::Tipo tipo);
    void seleziona(int banda, int oggetto);
    /// Deletes the selected object, or the selected band with its objects.
    void eliminaSelezione();
    /// Previews the template as it stands: the data the open screens offer,
    /// else the first rows of the list's own statement.
    void anteprima();

    /// Lines the chosen objects up on the first one chosen; spaces three or more evenly.
    void allinea(AllineamentoOggetti::Riferimento come);
    void distribuisci(Qt::Orientation verso);
    /// The chosen objects to the designer's clipboard, and back into the
    /// chosen band (2 mm lower and to the right when they came from it).
    void copia();
    void incolla();
    void duplica();
    /// Moves the chosen objects into another band, kept inside it.
    void spostaInBanda(int banda);

    AreaModello* area() const { return m_area; }
    PannelloProprieta* pannello() const { return m_pannello; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void creaBarra();
    void creaBarraModifica();
    /// Applies a change to the chosen objects' areas as one undo step.
    void cambiaAree(const std::function<void(QList<QRectF>&)>& cambia);
    void ridisegna();
    /// Records a change for undo; changes with the same non-empty key in a row are one step.
    void segnaModificato(const QString& chiave = {});
    void dopoStoria();
    void azzeraStoria();
    int postoNuovaBanda(BandaModello::Tipo tipo) const;
    void aggiornaTitolo();
    void apriConDialogo();
    void salvaConNome();

    ModelloReport m_modello;
    QString m_percorso;
    bool m_modificato = false;
    QList<ModelloReport> m_annulla;
    QList<ModelloReport> m_ripristina;
    ModelloReport m_registrato; ///< the template as the last recorded change left it
    QString m_chiaveModifica;
    QToolBar* m_barra;
    QToolBar* m_barraModifica;
    AreaModello* m_area;
    PannelloProprieta* m_pannello;
    RigheloMm* m_righeloOrizzontale;
    RigheloMm* m_righeloVerticale;
};
