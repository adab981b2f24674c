/*
 * Shows a report template on a graphics scene. Each band gets a caption strip and an area
 * rectangle, and each of its objects becomes an ElementoGrafico child of that area, tagged with
 * its band and object index in item data. The selection is held as a leading (band, object) pair
 * plus m_altri and kept in step with the scene's own selection; m_ricostruisce mutes the scene's
 * selection signal while this code changes the selection itself. Mouse releases and arrow keys
 * write new areas into the template in millimetres, then rebuild the whole scene with mostra and
 * emit oggettoSpostato.
 */
#include "AreaModello.h"

#include "ElementoGrafico.h"

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Item data keys: 1 holds the band index on captions, areas and objects, and 2 holds the object
// index only on objects, so a valid key 2 tells an object from a band part.
constexpr int kRuoloBanda = 1;
constexpr int kRuoloOggetto = 2;
} // namespace

AreaModello::AreaModello(QWidget* parent) : QGraphicsView(parent) {
    setObjectName(QStringLiteral("areaModello"));
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(QColor(120, 130, 140));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setDragMode(QGraphicsView::RubberBandDrag);
    connect(scene(), &QGraphicsScene::selectionChanged, this, &AreaModello::selezioneScena);
}

AreaModello::~AreaModello() {
    scene()->disconnect(this);
}

// Out-of-range indices give the origin. Otherwise it is the band area's scene position over the
// scale: after a first band 30 mm high, the second area lies at y = 5 + 30 + 2 + 5 = 42 mm.
QPointF AreaModello::origineBanda(int banda) const {
    if (banda < 0 || banda >= m_bande.size())
        return {};
    return m_bande[banda]->pos() / kPixelPerMm;
}

void AreaModello::mostra(ModelloReport* modello) {
    m_modello = modello;
    m_ricostruisce = true;
    // Clearing the scene deletes every item, so m_bande is emptied with it to drop pointers to
    // deleted areas.
    scene()->clear();
    m_bande.clear();
    const double k = kPixelPerMm;
    const double larghezza = modello->larghezzaUtile();
    double y = 0;
    for (int b = 0; b < modello->bande.size(); ++b) {
        const BandaModello& banda = modello->bande[b];
        auto* didascalia =
            scene()->addRect(0, y * k, larghezza * k, kDidascalia * k, Qt::NoPen, QColor(210, 215, 225));
        auto* testo = scene()->addSimpleText(
            QStringLiteral("%1  ·  %2%3")
                .arg(banda.nome, BandaModello::descrizioneTipo(banda.tipo),
                     banda.dati.isEmpty() ? QString() : QStringLiteral("  ·  ") + banda.dati));
        testo->setPos(4, y * k + 2);
        didascalia->setData(kRuoloBanda, b);
        testo->setData(kRuoloBanda, b);
        y += kDidascalia;
        // Multi-column bands are drawn one column wide: the set column width, or else the usable
        // width split evenly, e.g. 180 mm in 3 columns gives 60 mm.
        const double larghezzaBanda =
            banda.colonne > 1
                ? (banda.larghezzaColonna > 0 ? banda.larghezzaColonna : larghezza / banda.colonne)
                : larghezza;
        auto* area =
            scene()->addRect(0, 0, larghezzaBanda * k, banda.altezza * k, QPen(QColor(150, 150, 150)),
                             banda.visibile ? Qt::white : QColor(235, 235, 235));
        area->setPos(0, y * k);
        area->setData(kRuoloBanda, b);
        m_bande << area;
        for (int o = 0; o < banda.oggetti.size(); ++o) {
            auto* elemento = new ElementoGrafico(
                banda.oggetti[o], k,
                [this, b, o](const QRectF& mm) {
                    m_modello->bande[b].oggetti[o].area = mm;
                    m_spostato = true;
                },
                area);
            elemento->setData(kRuoloBanda, b);
            elemento->setData(kRuoloOggetto, o);
            // Restores the previous selection on the new items; m_ricostruisce keeps these changes
            // from reaching selezioneScena.
            elemento->setSelected((b == m_banda && o == m_oggetto) || m_altri.contains(qMakePair(b, o)));
        }
        y += banda.altezza + 2;
    }
    scene()->setSceneRect(-10, -10, larghezza * k + 20, y * k + 20);
    m_ricostruisce = false;
    // A selection whose band or object no longer exists after the rebuild is dropped and announced
    // through seleziona.
    if (m_banda >= modello->bande.size() ||
        (m_banda >= 0 && m_oggetto >= modello->bande[m_banda].oggetti.size()))
        seleziona(-1, -1);
}

void AreaModello::seleziona(int banda, int oggetto) {
    selezionaOggetti({qMakePair(banda, oggetto)});
}

void AreaModello::selezionaOggetti(const QList<QPair<int, int>>& oggetti) {
    m_banda = oggetti.isEmpty() ? -1 : oggetti.first().first;
    m_oggetto = oggetti.isEmpty() ? -1 : oggetti.first().second;
    m_altri = oggetti.mid(1);
    m_ricostruisce = true;
    // Captions and band areas are not made selectable, so only objects are marked, and only those
    // listed.
    for (QGraphicsItem* item : scene()->items())
        if (item->flags() & QGraphicsItem::ItemIsSelectable)
            item->setSelected(item->data(kRuoloOggetto).isValid() &&
                              oggetti.contains(qMakePair(item->data(kRuoloBanda).toInt(),
                                                         item->data(kRuoloOggetto).toInt())));
    m_ricostruisce = false;
    emit selezioneCambiata(m_banda, m_oggetto);
}

QList<QPair<int, int>> AreaModello::selezionati() const {
    QList<QPair<int, int>> elenco;
    // A band chosen without an object adds nothing, so the list may be empty or hold only m_altri.
    if (m_oggetto >= 0)
        elenco << qMakePair(m_banda, m_oggetto);
    return elenco + m_altri;
}

void AreaModello::selezioneScena() {
    // Ignored while mostra or selezionaOggetti set the selection themselves, which would otherwise
    // reorder the leading object or clear m_altri.
    if (m_ricostruisce)
        return;
    QList<QPair<int, int>> scelti;
    for (const QGraphicsItem* item : scene()->selectedItems())
        scelti << qMakePair(item->data(kRuoloBanda).toInt(), item->data(kRuoloOggetto).toInt());
    // An empty scene selection leaves the stored one alone; mousePressEvent handles clicks on
    // empty space.
    if (scelti.isEmpty())
        return;
    // The leading object stays the same while others are added.
    const QPair<int, int> guida(m_banda, m_oggetto);
    if (scelti.contains(guida))
        scelti.move(scelti.indexOf(guida), 0);
    m_banda = scelti.first().first;
    m_oggetto = scelti.first().second;
    m_altri = scelti.mid(1);
    emit selezioneCambiata(m_banda, m_oggetto);
}

void AreaModello::impostaZoom(double zoom) {
    // Clamped, so fitting a very narrow or very wide viewport still stays between 0.25 and 4.
    m_zoom = qBound(0.25, zoom, 4.0);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    emit zoomCambiato(m_zoom);
}

void AreaModello::adattaLarghezza() {
    if (!m_modello)
        return;
    // Usable width plus 6 mm of margin: 190 mm gives 784 pixels at zoom 1, so an 800-pixel
    // viewport sets about 1.02.
    const double pagina = (m_modello->larghezzaUtile() + 6) * kPixelPerMm;
    impostaZoom(viewport()->width() / pagina);
}

void AreaModello::mouseReleaseEvent(QMouseEvent* evento) {
    QGraphicsView::mouseReleaseEvent(evento);
    if (!m_modello)
        return;
    // Every object is compared, not only the one under the mouse, so a group dragged together is
    // written back in one pass, already snapped by millimetri.
    for (QGraphicsItem* item : scene()->items()) {
        auto* elemento = dynamic_cast<ElementoGrafico*>(item);
        if (!elemento)
            continue;
        const int b = item->data(kRuoloBanda).toInt();
        const int o = item->data(kRuoloOggetto).toInt();
        const QRectF mm = elemento->millimetri();
        if (b < m_modello->bande.size() && o < m_modello->bande[b].oggetti.size() &&
            m_modello->bande[b].oggetti[o].area != mm) {
            m_modello->bande[b].oggetti[o].area = mm;
            m_spostato = true;
        }
    }
    if (!m_spostato)
        return;
    // m_spostato may also have been set by an object's own callback during the base handler above;
    // it is cleared before the rebuild so the next release starts fresh.
    m_spostato = false;
    mostra(m_modello);
    emit oggettoSpostato(m_banda, m_oggetto);
}

void AreaModello::mousePressEvent(QMouseEvent* evento) {
    QGraphicsView::mousePressEvent(evento);
    // A click on a band's free space or caption selects the band; outside, the page.
    if (!scene()->selectedItems().isEmpty())
        return;
    // Reached only when the click left nothing selected: an item carrying band data gives its
    // band, anything else gives -1.
    const QGraphicsItem* item = itemAt(evento->pos());
    const int banda = item && item->data(kRuoloBanda).isValid() ? item->data(kRuoloBanda).toInt() : -1;
    m_banda = banda;
    m_oggetto = -1;
    emit selezioneCambiata(m_banda, m_oggetto);
}

void AreaModello::keyPressEvent(QKeyEvent* evento) {
    // Arrows move objects only when the leading pair points at an existing object.
    const bool selezionato = m_modello && m_banda >= 0 && m_banda < m_modello->bande.size() &&
                             m_oggetto >= 0 && m_oggetto < m_modello->bande[m_banda].oggetti.size();
    // Ctrl with any key goes straight to the view.
    if (evento->modifiers() & Qt::ControlModifier) {
        QGraphicsView::keyPressEvent(evento);
        return;
    }
    const double passo = evento->modifiers() & Qt::ShiftModifier ? 1.0 : 0.1;
    QPointF spostamento;
    switch (evento->key()) {
    case Qt::Key_Left:
        spostamento = {-passo, 0};
        break;
    case Qt::Key_Right:
        spostamento = {passo, 0};
        break;
    case Qt::Key_Up:
        spostamento = {0, -passo};
        break;
    case Qt::Key_Down:
        spostamento = {0, passo};
        break;
    default:
        break;
    }
    // Other keys, or no valid object chosen, keep the view's own handling.
    if (!selezionato || spostamento.isNull()) {
        QGraphicsView::keyPressEvent(evento);
        return;
    }
    for (const auto& [b, o] : selezionati()) {
        if (b >= m_modello->bande.size() || o >= m_modello->bande[b].oggetti.size())
            continue;
        QRectF& area = m_modello->bande[b].oggetti[o].area;
        // Example: x 12.34 nudged by 0.1 becomes 12.44 and is then rounded to 12.4.
        area.translate(spostamento);
        // Whole tenths of a millimetre, as typed in the properties.
        area.moveTopLeft(QPointF(qRound(area.x() * 10) / 10.0, qRound(area.y() * 10) / 10.0));
    }
    // Copied before mostra, which can reset the selection to -1 when it no longer fits.
    const int banda = m_banda;
    const int oggetto = m_oggetto;
    mostra(m_modello);
    emit oggettoSpostato(banda, oggetto);
}
