/*
 * The template designer window: it keeps the template being edited in m_modello and hands a
 * pointer to it to the drawing area and the property panel on every ridisegna, so both show the
 * same data. The area owns the selection as (band, object) index pairs; edits read it, change
 * m_modello directly, then redraw and select the result again. Every edit ends in segnaModificato,
 * which pushes the previously recorded template onto the undo list and clears redo; annulla and
 * ripeti swap whole template copies between the two lists and dopoStoria brings the area and panel
 * back in line. New, open and save reset the history or the modified flag, and lasciaModifiche
 * guards every replace or close. Copied objects sit in a clipboard shared by all designer windows.
 */
#include "TfrDesigner.h"

#include "AreaModello.h"
#include "DatiAnteprima.h"
#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "FormatoModello.h"
#include "Messaggio.h"
#include "PannelloProprieta.h"
#include "Report.h"
#include "RigheloMm.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the window-title prefix and as the caption of the save question.
const QString kTitolo = QStringLiteral("Modelli di stampa");
const QString kFiltro = QStringLiteral("Modelli di stampa (*.lrx)");
// Cap on the undo list: when a push makes it 101 long, the oldest state is dropped.
constexpr int kPassiAnnullabili = 100;

// The Oggetto menu offers these kinds, in this order.
const QList<QPair<OggettoModello::Tipo, QString>> kOggetti{
    {OggettoModello::Tipo::Memo, QStringLiteral("Testo")},
    {OggettoModello::Tipo::TestoRicco, QStringLiteral("Testo formattato")},
    {OggettoModello::Tipo::Immagine, QStringLiteral("Immagine")},
    {OggettoModello::Tipo::Linea, QStringLiteral("Linea")},
    {OggettoModello::Tipo::Rettangolo, QStringLiteral("Rettangolo")},
    {OggettoModello::Tipo::Casella, QStringLiteral("Casella di spunta")},
    {OggettoModello::Tipo::CodiceBarre, QStringLiteral("Codice a barre")}};

/// A name not yet used in the template: "Memo1", "Memo2"…
QString nomeLibero(const ModelloReport& m, const QString& base) {
    // Bands and objects share one set of names: if any band or object is called "Memo1", base
    // "Memo" gives "Memo2". The loop ends because the template holds finitely many names.
    for (int n = 1;; ++n) {
        const QString nome = base + QString::number(n);
        bool usato = false;
        for (const BandaModello& b : m.bande) {
            usato = usato || b.nome == nome;
            for (const OggettoModello& o : b.oggetti)
                usato = usato || o.nome == nome;
        }
        if (!usato)
            return nome;
    }
}

// Shared by every designer window, so objects go from one template to another.
QList<OggettoModello>& appuntiDesigner() {
    // A function-local static, built on first use and kept for the life of the program.
    static QList<OggettoModello> appunti;
    return appunti;
}

} // namespace

TfrDesigner::TfrDesigner(QWidget* parent)
    : QWidget(parent), m_barra(new QToolBar), m_barraModifica(new QToolBar), m_area(new AreaModello),
      m_pannello(new PannelloProprieta),
      m_righeloOrizzontale(new RigheloMm(Qt::Horizontal, AreaModello::kPixelPerMm)),
      m_righeloVerticale(new RigheloMm(Qt::Vertical, AreaModello::kPixelPerMm)) {
    setObjectName(QStringLiteral("frDesigner"));
    creaBarra();
    creaBarraModifica();

    // The rulers sit in row 0 and column 0, one cell off from the area in (1,1), so they line up
    // with its edges.
    auto* pagina = new QWidget;
    auto* griglia = new QGridLayout(pagina);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(0);
    griglia->addWidget(m_righeloOrizzontale, 0, 1);
    griglia->addWidget(m_righeloVerticale, 1, 0);
    griglia->addWidget(m_area, 1, 1);

    auto* scorrimento = new QScrollArea;
    scorrimento->setWidget(m_pannello);
    scorrimento->setWidgetResizable(true);
    auto* divisore = new QSplitter;
    divisore->addWidget(pagina);
    divisore->addWidget(scorrimento);
    // The page gets three parts of the width for every one of the property panel.
    divisore->setStretchFactor(0, 3);
    divisore->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_barra);
    layout->addWidget(m_barraModifica);
    layout->addWidget(divisore);

    // Maps the scene origin to view pixels and adds the frame, so each ruler's zero sits at the
    // page corner. Rerun after every zoom and scroll.
    const auto righeli = [this] {
        const QPoint zero = m_area->mapFromScene(QPointF(0, 0));
        m_righeloOrizzontale->impostaOrigine(zero.x() + m_area->frameWidth());
        m_righeloVerticale->impostaOrigine(zero.y() + m_area->frameWidth());
    };
    connect(m_area, &AreaModello::zoomCambiato, this, [this, righeli](double zoom) {
        // At zoom 2 one millimetre on the rulers spans twice kPixelPerMm pixels.
        m_righeloOrizzontale->impostaScala(AreaModello::kPixelPerMm * zoom);
        m_righeloVerticale->impostaScala(AreaModello::kPixelPerMm * zoom);
        righeli();
    });
    connect(m_area->horizontalScrollBar(), &QScrollBar::valueChanged, this, righeli);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, righeli);
    // Order matters: righeli() first resets both origins to the page corner, then, only for a real
    // band, the vertical origin moves to that band's top. With no band (-1) it stays at the page
    // corner.
    connect(m_area, &AreaModello::selezioneCambiata, this, [this, righeli](int banda, int oggetto) {
        m_pannello->mostra(&m_modello, banda, oggetto);
        // The vertical ruler counts from the top of the selected band.
        const QPointF origine = m_area->origineBanda(banda);
        // origineBanda's value is scaled by kPixelPerMm before it is mapped into the view.
        const QPoint zero = m_area->mapFromScene(origine * AreaModello::kPixelPerMm);
        m_barraModifica->setEnabled(true);
        righeli();
        if (banda >= 0)
            m_righeloVerticale->impostaOrigine(zero.y() + m_area->frameWidth());
    });
    // Each drag is recorded with an empty key, so each one is its own undo step.
    connect(m_area, &AreaModello::oggettoSpostato, this, [this](int banda, int oggetto) {
        m_pannello->mostra(&m_modello, banda, oggetto);
        segnaModificato();
    });
    connect(m_pannello, &PannelloProprieta::modificato, this, [this] {
        // A run of edits to one object's properties is undone in one step.
        segnaModificato(QStringLiteral("proprietà %1 %2")
                            .arg(m_area->bandaSelezionata())
                            .arg(m_area->oggettoSelezionato()));
        ridisegna();
    });
    resize(1100, 760);
    // The empty template is set up before the rulers are first placed.
    nuovo();
    righeli();
}

void TfrDesigner::creaBarra() {
    m_barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The generic lambda takes any callable, so each action's slot is written in place.
    const auto azione = [this](QStyle::StandardPixmap icona, const QString& testo, const char* nome,
                               auto fare) {
        QAction* a = m_barra->addAction(style()->standardIcon(icona), testo);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, fare);
        return a;
    };
    // Nuovo asks about unsaved changes itself; Apri does it inside apriConDialogo.
    azione(QStyle::SP_FileIcon, QStringLiteral("Nuovo"), "actNuovo", [this] {
        if (lasciaModifiche())
            nuovo();
    });
    azione(QStyle::SP_DialogOpenButton, QStringLiteral("Apri"), "actApri", [this] { apriConDialogo(); });
    azione(QStyle::SP_DialogSaveButton, QStringLiteral("Salva"), "actSalva", [this] {
        // A template never saved has no path, so Salva falls back to the file dialog.
        if (m_percorso.isEmpty())
            salvaConNome();
        else
            salva();
    });
    azione(QStyle::SP_DriveFDIcon, QStringLiteral("Salva con nome"), "actSalvaConNome",
           [this] { salvaConNome(); });
    m_barra->addSeparator();

    auto* bande = new QMenu(this);
    // One entry for each integer value of BandaModello::Tipo from 0 up to Riepilogo's.
    for (int t = 0; t <= static_cast<int>(BandaModello::Tipo::Riepilogo); ++t) {
        const auto tipo = static_cast<BandaModello::Tipo>(t);
        bande->addAction(BandaModello::descrizioneTipo(tipo), this, [this, tipo] { aggiungiBanda(tipo); });
    }
    auto* oggetti = new QMenu(this);
    for (const auto& [tipo, testo] : kOggetti)
        oggetti->addAction(testo, this, [this, t = tipo] { aggiungiOggetto(t); });
    for (const auto& [menu, testo] :
         {std::pair{bande, QStringLiteral("Banda")}, std::pair{oggetti, QStringLiteral("Oggetto")}}) {
        auto* pulsante = new QToolButton;
        pulsante->setText(testo);
        pulsante->setMenu(menu);
        // InstantPopup opens the menu on a plain click instead of needing the arrow.
        pulsante->setPopupMode(QToolButton::InstantPopup);
        m_barra->addWidget(pulsante);
    }
    azione(QStyle::SP_TrashIcon, QStringLiteral("Elimina"), "actElimina", [this] {
        eliminaSelezione();
    })->setShortcut(QKeySequence::Delete);
    azione(QStyle::SP_ArrowUp, QStringLiteral("Su"), "actBandaSu", [this] {
        spostaBanda(-1);
    })->setToolTip(QStringLiteral("Sposta la banda scelta prima della precedente"));
    azione(QStyle::SP_ArrowDown, QStringLiteral("Giù"), "actBandaGiu", [this] {
        spostaBanda(1);
    })->setToolTip(QStringLiteral("Sposta la banda scelta dopo la seguente"));
    m_barra->addSeparator();
    azione(QStyle::SP_ArrowBack, QStringLiteral("Annulla"), "actAnnulla", [this] {
        annulla();
    })->setShortcut(QKeySequence::Undo);
    azione(QStyle::SP_ArrowForward, QStringLiteral("Ripeti"), "actRipeti", [this] {
        ripeti();
    })->setShortcut(QKeySequence::Redo);
    m_barra->addSeparator();
    azione(QStyle::SP_FileDialogContentsView, QStringLiteral("Anteprima"), "actAnteprima",
           [this] { anteprima(); });
}

void TfrDesigner::creaBarraModifica() {
    m_barraModifica->setObjectName(QStringLiteral("barraModifica"));
    m_barraModifica->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto azione = [this](const QString& testo, const char* nome, QKeySequence tasti, auto fare) {
        QAction* a = m_barraModifica->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tasti);
        // These shortcuts fire only while focus is inside the designer, so Copy or Paste pressed
        // in another window is not taken here.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, fare);
        return a;
    };
    azione(QStringLiteral("Copia"), "actCopia", QKeySequence::Copy, [this] { copia(); });
    azione(QStringLiteral("Incolla"), "actIncolla", QKeySequence::Paste, [this] { incolla(); });
    azione(QStringLiteral("Duplica"), "actDuplica", QKeySequence(Qt::CTRL | Qt::Key_D),
           [this] { duplica(); });
    m_barraModifica->addSeparator();

    using A = AllineamentoOggetti::Riferimento;
    auto* allinea = new QMenu(this);
    for (const auto& [testo, come] : {std::pair{QStringLiteral("A sinistra"), A::Sinistra},
                                      {QStringLiteral("Al centro (orizzontale)"), A::CentroOrizzontale},
                                      {QStringLiteral("A destra"), A::Destra},
                                      {QStringLiteral("In alto"), A::Sopra},
                                      {QStringLiteral("Al centro (verticale)"), A::CentroVerticale},
                                      {QStringLiteral("In basso"), A::Sotto}})
        allinea->addAction(testo, this, [this, c = come] { this->allinea(c); });
    allinea->addSeparator();
    allinea->addAction(QStringLiteral("Distribuisci in orizzontale"), this,
                       [this] { distribuisci(Qt::Horizontal); });
    allinea->addAction(QStringLiteral("Distribuisci in verticale"), this,
                       [this] { distribuisci(Qt::Vertical); });
    auto* bande = new QMenu(this);
    // Rebuilt each time it opens, so it lists the bands as they are now; the selected band's own
    // entry is disabled.
    connect(bande, &QMenu::aboutToShow, this, [this, bande] {
        bande->clear();
        for (int b = 0; b < m_modello.bande.size(); ++b)
            bande
                ->addAction(
                    QStringLiteral("%1 (%2)").arg(m_modello.bande[b].nome,
                                                  BandaModello::descrizioneTipo(m_modello.bande[b].tipo)),
                    this, [this, b] { spostaInBanda(b); })
                ->setEnabled(b != m_area->bandaSelezionata());
    });
    for (const auto& [menu, testo, suggerimento] :
         {std::tuple{allinea, QStringLiteral("Allinea"),
                     QStringLiteral("Allinea gli oggetti scelti (Ctrl+clic o riquadro) sul primo scelto")},
          std::tuple{bande, QStringLiteral("Sposta in banda"),
                     QStringLiteral("Sposta gli oggetti scelti in un'altra banda")}}) {
        auto* pulsante = new QToolButton;
        pulsante->setText(testo);
        pulsante->setToolTip(suggerimento);
        pulsante->setMenu(menu);
        pulsante->setPopupMode(QToolButton::InstantPopup);
        m_barraModifica->addWidget(pulsante);
    }
    m_barraModifica->addSeparator();
    azione(QStringLiteral("Zoom −"), "actZoomMeno", QKeySequence::ZoomOut,
           [this] { m_area->impostaZoom(m_area->zoom() / 1.25); });
    azione(QStringLiteral("Zoom +"), "actZoomPiu", QKeySequence::ZoomIn,
           [this] { m_area->impostaZoom(m_area->zoom() * 1.25); });
    azione(QStringLiteral("100%"), "actZoom100", QKeySequence(), [this] { m_area->impostaZoom(1); });
    azione(QStringLiteral("Adatta"), "actZoomAdatta", QKeySequence(), [this] { m_area->adattaLarghezza(); });
    auto* percentuale = new QLabel(QStringLiteral(" 100%"));
    percentuale->setObjectName(QStringLiteral("lblZoom"));
    m_barraModifica->addWidget(percentuale);
    connect(m_area, &AreaModello::zoomCambiato, percentuale, [percentuale](double zoom) {
        // Rounded to whole percent: zoom 1.5625 shows " 156%".
        percentuale->setText(QStringLiteral(" %1%").arg(qRound(zoom * 100)));
    });
}

void TfrDesigner::cambiaAree(const std::function<void(QList<QRectF>&)>& cambia) {
    // The areas are gathered in selection order and written back by the same index, so the
    // callback may move them but must not reorder or resize the list.
    const QList<QPair<int, int>> scelti = m_area->selezionati();
    QList<QRectF> aree;
    for (const auto& [b, o] : scelti)
        aree << m_modello.bande[b].oggetti[o].area;
    const QList<QRectF> prima = aree;
    cambia(aree);
    // Nothing moved, so no undo step and no redraw.
    if (aree == prima)
        return;
    for (qsizetype i = 0; i < scelti.size(); ++i)
        m_modello.bande[scelti[i].first].oggetti[scelti[i].second].area = aree[i];
    segnaModificato();
    ridisegna();
    // Selection is restored after the redraw so the same objects stay chosen.
    m_area->selezionaOggetti(scelti);
}

void TfrDesigner::allinea(AllineamentoOggetti::Riferimento come) {
    cambiaAree([come](QList<QRectF>& aree) { AllineamentoOggetti::Allinea(aree, come); });
}

void TfrDesigner::distribuisci(Qt::Orientation verso) {
    cambiaAree([verso](QList<QRectF>& aree) { AllineamentoOggetti::Distribuisci(aree, verso); });
}

void TfrDesigner::copia() {
    // Replaces, never adds to, the clipboard; with nothing selected it ends up empty.
    appuntiDesigner().clear();
    for (const auto& [b, o] : m_area->selezionati())
        appuntiDesigner() << m_modello.bande[b].oggetti[o];
}

void TfrDesigner::incolla() {
    // Needs at least one band to paste into; with no band selected (-1) the first band takes the
    // objects.
    if (appuntiDesigner().isEmpty() || m_modello.bande.isEmpty())
        return;
    const int banda = qMax(0, m_area->bandaSelezionata());
    BandaModello& destinazione = m_modello.bande[banda];
    QList<QPair<int, int>> incollati;
    for (OggettoModello o : appuntiDesigner()) {
        // An object landing exactly on the top-left corner of one already in the band moves 2 down
        // and 2 right; only the first match is checked.
        for (const OggettoModello& presente : destinazione.oggetti)
            if (presente.area.topLeft() == o.area.topLeft()) {
                o.area.translate(2, 2);
                break;
            }
        static const QRegularExpression kCifreFinali(QStringLiteral("\\d+$"));
        // Trailing digits are dropped before renaming: "Memo12" gives base "Memo" and then the
        // first free "MemoN".
        o.nome = nomeLibero(m_modello, QString(o.nome).remove(kCifreFinali));
        o.riga = 0;
        destinazione.oggetti << o;
        // Each pasted object is appended, so its index is the new size minus one.
        incollati << qMakePair(banda, static_cast<int>(destinazione.oggetti.size()) - 1);
    }
    segnaModificato();
    ridisegna();
    m_area->selezionaOggetti(incollati);
}

void TfrDesigner::duplica() {
    // The clipboard is saved and put back, so Duplica leaves whatever the operator copied before
    // untouched.
    const QList<OggettoModello> appunti = appuntiDesigner();
    copia();
    incolla();
    appuntiDesigner() = appunti;
}

void TfrDesigner::spostaInBanda(int banda) {
    const QList<QPair<int, int>> scelti = m_area->selezionati();
    if (banda < 0 || banda >= m_modello.bande.size() || scelti.isEmpty())
        return;
    QList<OggettoModello> spostati;
    QList<QPair<int, int>> daTogliere = scelti;
    // Taking out from the highest (band, object) pair down keeps the indices still to be taken
    // valid; prepending puts the objects back in ascending order. Example: (0,1) and (0,3) are
    // taken as 3 then 1, giving [1, 3].
    std::sort(daTogliere.begin(), daTogliere.end(), std::greater<>());
    for (const auto& [b, o] : daTogliere)
        spostati.prepend(m_modello.bande[b].oggetti.takeAt(o));
    BandaModello& destinazione = m_modello.bande[banda];
    QList<QPair<int, int>> arrivati;
    for (OggettoModello o : spostati) {
        // Top clamped to [0, height of band − height of object]: in a 20 mm band a 6 mm object at
        // 30 goes to 14; an object taller than the band goes to 0.
        o.area.moveTop(qBound(0.0, o.area.top(), qMax(0.0, destinazione.altezza - o.area.height())));
        destinazione.oggetti << o;
        arrivati << qMakePair(banda, static_cast<int>(destinazione.oggetti.size()) - 1);
    }
    segnaModificato();
    ridisegna();
    m_area->selezionaOggetti(arrivati);
}

void TfrDesigner::nuovo() {
    // A fresh template holds one page-header band 25 high; the history is cleared so nothing can
    // be undone into the previous template.
    m_modello = ModelloReport{};
    BandaModello intestazione;
    intestazione.tipo = BandaModello::Tipo::IntestazionePagina;
    intestazione.nome = QStringLiteral("BandIntesta");
    intestazione.altezza = 25;
    m_modello.bande << intestazione;
    m_percorso.clear();
    m_modificato = false;
    azzeraStoria();
    m_area->seleziona(-1, -1);
    ridisegna();
    aggiornaTitolo();
}

bool TfrDesigner::apri(const QString& percorso) {
    QFile file(percorso);
    ModelloReport letto;
    QString errore;
    if (!file.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("Modello di stampa non trovato: %1").arg(QDir::toNativeSeparators(percorso));
    } else if (!FormatoModello::leggi(file.readAll(), letto, errore)) {
        errore = QStringLiteral("Modello di stampa non valido (%1): %2")
                     .arg(QFileInfo(percorso).fileName(), errore);
    }
    // On any error the template being edited is left as it was.
    if (!errore.isEmpty()) {
        Messaggio(errore, QStringLiteral("Errore"), Pulsanti::Ok, Icona::Errore);
        return false;
    }
    m_modello = letto;
    m_percorso = percorso;
    m_modificato = false;
    azzeraStoria();
    m_area->seleziona(-1, -1);
    ridisegna();
    aggiornaTitolo();
    return true;
}

bool TfrDesigner::salva(const QString& percorso) {
    // With no argument the current path is used; if both are empty nothing is written and the
    // error is shown.
    const QString destinazione = percorso.isEmpty() ? m_percorso : percorso;
    QFile file(destinazione);
    if (destinazione.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(FormatoModello::scrivi(m_modello)) < 0) {
        Messaggio(QStringLiteral("Impossibile salvare il modello in %1")
                      .arg(QDir::toNativeSeparators(destinazione)),
                  QStringLiteral("Errore"), Pulsanti::Ok, Icona::Errore);
        return false;
    }
    // Saving under a new name makes that the current file; the undo history is kept.
    m_percorso = destinazione;
    m_modificato = false;
    aggiornaTitolo();
    return true;
}

void TfrDesigner::apriConDialogo() {
    // Cancelling the save question, or a save that fails, cancels the open as well.
    if (!lasciaModifiche())
        return;
    QFileDialog dialogo(this, QStringLiteral("Apri modello"), Report::cartellaModelli(), kFiltro);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (EseguiDialogo(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        apri(dialogo.selectedFiles().first());
}

void TfrDesigner::salvaConNome() {
    QFileDialog dialogo(this, QStringLiteral("Salva modello"), Report::cartellaModelli(), kFiltro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".lrx".
    dialogo.setDefaultSuffix(QStringLiteral("lrx"));
    if (EseguiDialogo(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        salva(dialogo.selectedFiles().first());
}

void TfrDesigner::aggiungiBanda(BandaModello::Tipo tipo) {
    // A new band's name is the first free "BandaN".
    BandaModello banda;
    banda.tipo = tipo;
    banda.nome = nomeLibero(m_modello, QStringLiteral("Banda"));
    const int posto = postoNuovaBanda(tipo);
    m_modello.bande.insert(posto, banda);
    segnaModificato();
    ridisegna();
    seleziona(posto, -1);
}

int TfrDesigner::postoNuovaBanda(BandaModello::Tipo tipo) const {
    using Tipo = BandaModello::Tipo;
    const int scelta = m_area->bandaSelezionata();
    // With a valid selection: right after it, or at its place (pushing it down) for a group
    // header.
    if (scelta >= 0 && scelta < m_modello.bande.size())
        return tipo == Tipo::IntestazioneGruppo ? scelta : scelta + 1;
    // The order a report prints in: title, page headers, the data and its
    // groups, the summary, and the page footer last.
    const auto rango = [](Tipo t) {
        switch (t) {
        case Tipo::TitoloReport:
            return 0;
        case Tipo::IntestazionePagina:
            return 1;
        case Tipo::IntestazioneGruppo:
        case Tipo::Dati:
        case Tipo::Dettaglio:
        case Tipo::PiedeGruppo:
            return 2;
        case Tipo::Riepilogo:
            return 3;
        case Tipo::PiePagina:
            // Page footers, and any kind not listed, rank last.
            break;
        }
        return 4;
    };
    // Without a selection the band goes after the last band whose rank is not above its own.
    // Example: ranks [0, 1, 4] (title, page header, footer) and a summary (3) gives place 2,
    // before the footer; an empty template gives 0.
    int posto = 0;
    for (int i = 0; i < m_modello.bande.size(); ++i)
        if (rango(m_modello.bande[i].tipo) <= rango(tipo))
            posto = i + 1;
    return posto;
}

void TfrDesigner::spostaBanda(int passo) {
    const int banda = m_area->bandaSelezionata();
    const int verso = banda + passo;
    // Nothing happens at the ends, e.g. moving the first band up.
    if (banda < 0 || banda >= m_modello.bande.size() || verso < 0 || verso >= m_modello.bande.size())
        return;
    m_modello.bande.swapItemsAt(banda, verso);
    segnaModificato();
    ridisegna();
    seleziona(verso, -1);
}

void TfrDesigner::annulla() {
    if (m_annulla.isEmpty())
        return;
    // The present template goes to redo before the last undo state replaces it.
    m_ripristina << m_modello;
    m_modello = m_annulla.takeLast();
    dopoStoria();
}

void TfrDesigner::ripeti() {
    if (m_ripristina.isEmpty())
        return;
    m_annulla << m_modello;
    m_modello = m_ripristina.takeLast();
    dopoStoria();
}

void TfrDesigner::dopoStoria() {
    // The restored template becomes the base for the next recorded change, and the cleared key
    // makes the next property edit a step of its own. The template counts as modified even when
    // undo reaches the saved state.
    m_registrato = m_modello;
    m_chiaveModifica.clear();
    m_modificato = true;
    const int banda = m_area->bandaSelezionata();
    // The objects still there stay chosen.
    QList<QPair<int, int>> scelti;
    // Selected pairs whose band or object no longer exists in the restored template are dropped;
    // if none remain, the band is kept when it still exists.
    for (const auto& [b, o] : m_area->selezionati())
        if (b < m_modello.bande.size() && o < m_modello.bande[b].oggetti.size())
            scelti << qMakePair(b, o);
    if (!scelti.isEmpty())
        m_area->selezionaOggetti(scelti);
    else
        m_area->seleziona(banda >= 0 && banda < m_modello.bande.size() ? banda : -1, -1);
    ridisegna();
    aggiornaTitolo();
}

void TfrDesigner::azzeraStoria() {
    m_annulla.clear();
    m_ripristina.clear();
    // Without this, the first change after a reset would push the template that was replaced onto
    // the undo list.
    m_registrato = m_modello;
    m_chiaveModifica.clear();
}

void TfrDesigner::aggiungiOggetto(OggettoModello::Tipo tipo) {
    // The added band is selected, so the object goes into it.
    if (m_modello.bande.isEmpty())
        aggiungiBanda(BandaModello::Tipo::TitoloReport);
    const int banda = qMax(0, m_area->bandaSelezionata());
    OggettoModello o;
    o.tipo = tipo;
    o.nome = nomeLibero(m_modello, tipo == OggettoModello::Tipo::Memo ? QStringLiteral("Memo")
                                                                      : OggettoModello::nomeTipo(tipo));
    // New objects step down and across, so one never hides the one before.
    const auto n = static_cast<int>(m_modello.bande[banda].oggetti.size() % 8);
    o.area =
        QRectF(2 + 4 * n, qMin(1.0 + 2 * n, qMax(0.0, m_modello.bande[banda].altezza - 6)),
               tipo == OggettoModello::Tipo::Linea ? 50 : 40, tipo == OggettoModello::Tipo::Linea ? 0 : 6);
    if (tipo == OggettoModello::Tipo::Memo || tipo == OggettoModello::Tipo::TestoRicco)
        o.testo = o.nome;
    m_modello.bande[banda].oggetti << o;
    segnaModificato();
    ridisegna();
    seleziona(banda, static_cast<int>(m_modello.bande[banda].oggetti.size()) - 1);
}

void TfrDesigner::seleziona(int banda, int oggetto) {
    m_area->seleziona(banda, oggetto);
}

void TfrDesigner::eliminaSelezione() {
    const int banda = m_area->bandaSelezionata();
    const int oggetto = m_area->oggettoSelezionato();
    if (banda < 0 || banda >= m_modello.bande.size())
        return;
    // A valid object index removes that object; otherwise the whole band goes, with its objects.
    if (oggetto >= 0 && oggetto < m_modello.bande[banda].oggetti.size())
        m_modello.bande[banda].oggetti.removeAt(oggetto);
    else
        m_modello.bande.removeAt(banda);
    segnaModificato();
    // After an object is removed its band stays selected; after a band is removed nothing is.
    m_area->seleziona(oggetto >= 0 ? banda : -1, -1);
    ridisegna();
}

void TfrDesigner::anteprima() {
    Report report;
    // The preview uses the template as it is in memory, unsaved changes included.
    report.impostaModello(m_modello, m_percorso);
    DatiAnteprima::Completa(report);
    EseguiReport(report, ModoStampa::Anteprima, this);
}

void TfrDesigner::ridisegna() {
    // The area is refreshed first, and the panel then takes the selection from it.
    m_area->mostra(&m_modello);
    m_pannello->mostra(&m_modello, m_area->bandaSelezionata(), m_area->oggettoSelezionato());
}

void TfrDesigner::segnaModificato(const QString& chiave) {
    // m_registrato is the template before this change. It is pushed unless the key is non-empty
    // and the same as the last one, so a run of edits to one object shares one undo state. Any new
    // change clears redo.
    if (chiave.isEmpty() || chiave != m_chiaveModifica) {
        m_annulla << m_registrato;
        if (m_annulla.size() > kPassiAnnullabili)
            m_annulla.removeFirst();
    }
    m_chiaveModifica = chiave;
    m_registrato = m_modello;
    m_ripristina.clear();
    m_modificato = true;
    aggiornaTitolo();
}

void TfrDesigner::aggiornaTitolo() {
    const QString file = m_percorso.isEmpty() ? QStringLiteral("nuovo") : QFileInfo(m_percorso).fileName();
    // Example: "Modelli di stampa - nuovo *" for an unsaved new template with changes.
    setWindowTitle(
        QStringLiteral("%1 - %2%3").arg(kTitolo, file, m_modificato ? QStringLiteral(" *") : QString()));
}

bool TfrDesigner::lasciaModifiche() {
    if (!m_modificato)
        return true;
    const Risposta r = Messaggio(QStringLiteral("Salvare le modifiche al modello?"), kTitolo,
                                 Pulsanti::YesNoCancel, Icona::Domanda);
    if (r == Risposta::Yes) {
        if (m_percorso.isEmpty())
            salvaConNome();
        else
            salva();
    }
    // Cancel, or a save that did not happen, keeps the template as it is.
    return r == Risposta::No || (r == Risposta::Yes && !m_modificato);
}

void TfrDesigner::closeEvent(QCloseEvent* evento) {
    if (lasciaModifiche())
        evento->accept();
    else
        evento->ignore();
}
