/*
 * Builds the navigator bar from kPulsanti, whose entries follow the Pulsante enum one for one.
 * Each entry gives the action's short and long hint, its icon and whether it starts visible. Every
 * action emits premuto with its own Pulsante, so a screen handles the whole bar in one slot.
 * pulsante() and mostra() reach the actions by the same index.
 */
#include "NavigatoreDB.h"

#include "IconeAzioni.h"

#include <QAction>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

struct Descrizione {
    const char* suggerimento; ///< "short|long", as the status bar splits it
    QStyle::StandardPixmap icona;
    bool visibile;
};

// SP_CustomBase and the values above it are no standard style icons, so they can mark "no icon"
// and the two drawn signs without clashing with real ones.
constexpr QStyle::StandardPixmap kNessuna = QStyle::SP_CustomBase;
// The style has no icon for these two: a drawn sign says it better.
constexpr QStyle::StandardPixmap kSegnoNuovo = QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
constexpr QStyle::StandardPixmap kSegnoModifica = QStyle::StandardPixmap(QStyle::SP_CustomBase + 2);

// Draws the text as a bold 34-pixel glyph centred on a transparent 40x40 pixmap; the bar scales it
// down to its 20x20 icon size.
QIcon segno(const QString& testo, const QColor& colore) {
    QPixmap immagine(40, 40);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    QFont carattere = pittore.font();
    carattere.setPixelSize(34);
    carattere.setBold(true);
    pittore.setFont(carattere);
    pittore.setPen(colore);
    pittore.drawText(immagine.rect(), Qt::AlignCenter, testo);
    return QIcon(immagine);
}

// In bar order, one per NavigatoreDB::Pulsante.
const Descrizione kPulsanti[] = {
    {"Primo|Vai al primo record", QStyle::SP_MediaSkipBackward, true},
    {"Precedente|Record precedente", QStyle::SP_ArrowLeft, true},
    {"+10|Muovi avanti di 10 records", QStyle::SP_MediaSeekForward, true},
    {"Nuovo|Inserisci nuovo record", kSegnoNuovo, true},
    {"Modifica|Modifica il record attivo", kSegnoModifica, true},
    {"Annulla|Annulla le modifiche effettuate sul record attivo", QStyle::SP_DialogCancelButton, true},
    {"-10|Muovi indietro di 10 records", QStyle::SP_MediaSeekBackward, true},
    {"Successivo|Record successivo", QStyle::SP_ArrowRight, true},
    {"Ultimo|Vai all'ultimo record", QStyle::SP_MediaSkipForward, true},
    {"Cancella|Cancella il record attivo", QStyle::SP_TrashIcon, true},
    {"Salva|Salva le modifiche effettuate sul record attivo", QStyle::SP_DialogSaveButton, true},
    {"Elimina Riga", kNessuna, false},
    {"Inserisci Riga", kNessuna, false},
    {"", kNessuna, false},
    {"", kNessuna, false},
    {"Visualizza il record attivo", QStyle::SP_FileDialogInfoView, false},
    {"Relativo|Apre la cartella relativa al campo selezionato", QStyle::SP_DirOpenIcon, true},
    {"Clona", kNessuna, false},
    {"", kNessuna, false},
    {"Aggiorna|Aggiorna i dati", QStyle::SP_BrowserReload, false},
    {"Cerca", QStyle::SP_FileDialogContentsView, true},
    {"Cerca Specifico", QStyle::SP_FileDialogListView, true},
    {"Filtra la tabella", QStyle::SP_FileDialogToParent, true},
    {"", kNessuna, false},
};
// Keeps the table and the enum the same length; it cannot check their order, so an entry added in
// one must go at the same place in the other.
static_assert(std::size(kPulsanti) == NavigatoreDB::NumeroPulsanti);

} // namespace

NavigatoreDB::NavigatoreDB(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("DBNav"));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < NumeroPulsanti; ++i) {
        const Descrizione& d = kPulsanti[i];
        const QString suggerimento = QString::fromUtf8(d.suggerimento);
        // For "Primo|Vai al primo record" breve is "Primo" and lungo "Vai al primo record". A hint
        // with no '|', such as "Cerca", gives the whole text to both.
        const QString breve = suggerimento.section(QLatin1Char('|'), 0, 0);
        const QString lungo = suggerimento.section(QLatin1Char('|'), -1);
        QAction* azione = addAction(breve);
        if (d.icona == kSegnoNuovo)
            azione->setIcon(segno(QStringLiteral("+"), QColor(0, 130, 0)));
        else if (d.icona == kSegnoModifica)
            azione->setIcon(segno(QStringLiteral("\u270E"), QColor(30, 70, 140)));
        else if (d.icona != kNessuna)
            azione->setIcon(style()->standardIcon(d.icona));
        // key(i) is the enum name whose value is i, giving names such as nbPrimo or nbAvanti10;
        // this needs Pulsante to run from 0 with no gaps.
        azione->setObjectName(
            QStringLiteral("nb%1").arg(QString::fromLatin1(QMetaEnum::fromType<Pulsante>().key(i))));
        azione->setToolTip(breve);
        azione->setStatusTip(lungo);
        azione->setVisible(d.visibile);
        const auto p = static_cast<Pulsante>(i);
        // p is captured by value, so each action reports its own button after the loop has moved
        // on.
        connect(azione, &QAction::triggered, this, [this, p] { emit premuto(p); });
        m_pulsanti[i] = azione;
        // Separators after Salva and after Relativo split the bar into three groups.
        if (p == Salva || p == Relativo)
            addSeparator();
    }
    // Filtra is set again after the loop: it gets an IconeAzioni icon instead of the style's, and
    // its text becomes "Filtra Dati" while its tooltip stays "Filtra la tabella".
    pulsante(Filtra)->setIcon(IconeAzioni::filtro());
    pulsante(Filtra)->setText(QStringLiteral("Filtra Dati"));
    pulsante(Filtra)->setToolTip(QStringLiteral("Filtra la tabella"));
}
