/*
 * Builds the designer's property editor from three group boxes (page, band and object), created
 * once. mostra shows only the group that matches the selection and loads it from the template
 * while m_caricando is set. The editing widgets all feed applica, which writes the whole shown
 * group back into the ModelloReport and emits modificato. The colour buttons instead go through
 * cambiaColore and the replaceable scegliColore. The field menu is rebuilt from CatalogoDati each
 * time it opens. The panel holds a pointer to the template and the selected band and object
 * indexes.
 */
#include "PannelloProprieta.h"

#include "CatalogoDati.h"
#include "EseguiDialogo.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each combo item carries its Qt alignment flag as data. mostra finds the entry by masking the
// object's alignment, and applica ORs the two chosen flags back together.
const QList<QPair<QString, int>> kOrizzontali{{QStringLiteral("Sinistra"), Qt::AlignLeft},
                                              {QStringLiteral("Centro"), Qt::AlignHCenter},
                                              {QStringLiteral("Destra"), Qt::AlignRight},
                                              {QStringLiteral("Giustificato"), Qt::AlignJustify}};
const QList<QPair<QString, int>> kVerticali{{QStringLiteral("Alto"), Qt::AlignTop},
                                            {QStringLiteral("Centro"), Qt::AlignVCenter},
                                            {QStringLiteral("Basso"), Qt::AlignBottom}};
// kBordi and kBitBordi are parallel by index, both ordered left, top, right, bottom: box i of
// m_bordi stands for bit kBitBordi[i].
const QStringList kBordi{QStringLiteral("Sx"), QStringLiteral("Su"), QStringLiteral("Dx"),
                         QStringLiteral("Giù")};
const int kBitBordi[4] = {OggettoModello::Sinistra, OggettoModello::Sopra, OggettoModello::Destra,
                          OggettoModello::Sotto};

// Refilling a box that already shows the text would move its cursor while
// the user types: the panel is shown again after every change.
void mettiTesto(QLineEdit* campo, const QString& testo) {
    if (campo->text() != testo)
        campo->setText(testo);
}
void mettiTesto(QPlainTextEdit* campo, const QString& testo) {
    if (campo->toPlainText() != testo)
        campo->setPlainText(testo);
}

// Adds each label with its int value as item data, which findData and currentData read back.
void riempi(QComboBox* combo, const QList<QPair<QString, int>>& voci) {
    for (const auto& [testo, valore] : voci)
        combo->addItem(testo, valore);
}

} // namespace

PannelloProprieta::PannelloProprieta(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pannelloProprieta"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gruppoPagina = creaPagina());
    layout->addWidget(m_gruppoBanda = creaBanda());
    layout->addWidget(m_gruppoOggetto = creaOggetto());
    layout->addStretch();
    setMinimumWidth(300);
    // Runs a modal QColorDialog through EseguiDialogo. Any result other than Accepted gives an
    // invalid QColor, which cambiaColore takes as a cancel.
    scegliColore = [this](const QColor& attuale, const QString& titolo) {
        QColorDialog dialogo(attuale, this);
        dialogo.setWindowTitle(titolo);
        return EseguiDialogo(dialogo) == QDialog::Accepted ? dialogo.selectedColor() : QColor();
    };
}

// The range is symmetric (-massimo to +massimo), so a box can hold a negative length. applica
// clamps sizes to zero but keeps X and Y as entered. The default limit is 2000; margins use 200
// and line thickness 10.
QDoubleSpinBox* PannelloProprieta::millimetri(double massimo) {
    auto* spin = new QDoubleSpinBox;
    spin->setRange(-massimo, massimo);
    spin->setDecimals(1);
    spin->setSingleStep(0.5);
    spin->setSuffix(QStringLiteral(" mm"));
    // valueChanged also fires on the setValue calls in mostra, which is why applica returns early
    // while m_caricando is set.
    connect(spin, &QDoubleSpinBox::valueChanged, this, &PannelloProprieta::applica);
    return spin;
}

QCheckBox* PannelloProprieta::casella(const QString& testo) {
    auto* c = new QCheckBox(testo);
    // toggled also fires on setChecked, so these boxes rely on the same m_caricando guard.
    connect(c, &QCheckBox::toggled, this, &PannelloProprieta::applica);
    return c;
}

QGroupBox* PannelloProprieta::creaPagina() {
    auto* g = new QGroupBox(QStringLiteral("Pagina"));
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Titolo"), m_titolo = new QLineEdit);
    f->addRow(QStringLiteral("Larghezza"), m_paginaLarghezza = millimetri());
    f->addRow(QStringLiteral("Altezza"), m_paginaAltezza = millimetri());
    f->addRow(QStringLiteral("Orientamento"), m_orientamento = new QComboBox);
    // Index 0 is portrait and 1 is landscape; both mostra and applica rely on this order.
    m_orientamento->addItems({QStringLiteral("Verticale"), QStringLiteral("Orizzontale")});
    const QStringList margini{QStringLiteral("Margine sinistro"), QStringLiteral("Margine superiore"),
                              QStringLiteral("Margine destro"), QStringLiteral("Margine inferiore")};
    // The boxes go into m_margini[0..3] as left, top, right, bottom, the order mostra loads and
    // applica stores.
    for (int i = 0; i < 4; ++i)
        f->addRow(margini[i], m_margini[i] = millimetri(200));
    f->addRow(QStringLiteral("Punti per pollice"), m_ppi = new QSpinBox);
    m_ppi->setRange(1, 2400);
    // textEdited fires only when the user types, not on the setText calls in mettiTesto, so
    // loading a line edit never reaches applica.
    connect(m_titolo, &QLineEdit::textEdited, this, &PannelloProprieta::applica);
    connect(m_orientamento, &QComboBox::currentIndexChanged, this, &PannelloProprieta::applica);
    connect(m_ppi, &QSpinBox::valueChanged, this, &PannelloProprieta::applica);
    return g;
}

QGroupBox* PannelloProprieta::creaBanda() {
    auto* g = new QGroupBox(QStringLiteral("Banda"));
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Tipo"), m_tipoBanda = new QComboBox);
    // Each item's index equals its int value, from 0 up to Riepilogo. mostra relies on this when
    // it selects an item by index from b.tipo.
    for (int t = 0; t <= static_cast<int>(BandaModello::Tipo::Riepilogo); ++t)
        m_tipoBanda->addItem(BandaModello::descrizioneTipo(static_cast<BandaModello::Tipo>(t)), t);
    f->addRow(QStringLiteral("Nome"), edNomeBanda = new QLineEdit);
    f->addRow(QStringLiteral("Altezza"), spAltezzaBanda = millimetri());
    f->addRow(QString(), m_bandaVisibile = casella(QStringLiteral("Visibile")));
    f->addRow(QStringLiteral("Dati"), m_dati = new QComboBox);
    // Editable so that a data set name missing from the catalogue can still be typed. Each
    // keystroke then reaches applica through currentTextChanged.
    m_dati->setEditable(true);
    f->addRow(QStringLiteral("Condizione"), m_condizione = new QLineEdit);
    f->addRow(QStringLiteral("Parametri"), m_parametri = new QLineEdit);
    m_parametri->setPlaceholderText(QStringLiteral("NOME=espressione; …"));
    f->addRow(QStringLiteral("Colonne"), m_colonne = new QSpinBox);
    m_colonne->setRange(1, 20);
    f->addRow(QStringLiteral("Larghezza colonna"), m_larghezzaColonna = millimetri());
    f->addRow(QString(), m_nuovaPagina = casella(QStringLiteral("Nuova pagina a ogni gruppo")));
    f->addRow(QString(), m_ripeti = casella(QStringLiteral("Ripeti in cima a ogni pagina del gruppo")));
    connect(m_tipoBanda, &QComboBox::currentIndexChanged, this, &PannelloProprieta::applica);
    // currentTextChanged also fires on the clear and addItems calls in mostra, where m_caricando
    // stops the write-back.
    connect(m_dati, &QComboBox::currentTextChanged, this, &PannelloProprieta::applica);
    connect(m_colonne, &QSpinBox::valueChanged, this, &PannelloProprieta::applica);
    for (QLineEdit* e : {edNomeBanda, m_condizione, m_parametri})
        connect(e, &QLineEdit::textEdited, this, &PannelloProprieta::applica);
    return g;
}

QGroupBox* PannelloProprieta::creaOggetto() {
    auto* g = new QGroupBox(QStringLiteral("Oggetto"));
    auto* f = new QFormLayout(g);
    // A plain label: an object's type is shown here but can't be changed.
    f->addRow(QStringLiteral("Tipo"), m_tipoOggetto = new QLabel);
    f->addRow(QStringLiteral("Nome"), edNome = new QLineEdit);
    edNome->setObjectName(QStringLiteral("edNome"));
    f->addRow(QStringLiteral("X"), spX = millimetri());
    f->addRow(QStringLiteral("Y"), spY = millimetri());
    f->addRow(QStringLiteral("Larghezza"), spLarghezza = millimetri());
    f->addRow(QStringLiteral("Altezza"), spAltezza = millimetri());
    f->addRow(QStringLiteral("Testo"), edTesto = new QPlainTextEdit);
    edTesto->setToolTip(
        QStringLiteral("Testo con [espressioni]; per casella e codice a barre un'espressione"));
    edTesto->setMaximumHeight(90);
    btCampo = new QToolButton;
    btCampo->setObjectName(QStringLiteral("btCampo"));
    btCampo->setText(QStringLiteral("Inserisci campo"));
    btCampo->setToolTip(QStringLiteral("I dati delle finestre aperte e le loro colonne"));
    btCampo->setPopupMode(QToolButton::InstantPopup);
    // The menu stays empty until aboutToShow, when riempiCampi rebuilds it, so it lists the data
    // sets available at that moment.
    btCampo->setMenu(new QMenu(btCampo));
    connect(btCampo->menu(), &QMenu::aboutToShow, this, &PannelloProprieta::riempiCampi);
    f->addRow(QString(), btCampo);
    f->addRow(QStringLiteral("File"), m_file = new QLineEdit);
    f->addRow(QStringLiteral("Carattere"), m_carattere = new QFontComboBox);
    f->addRow(QStringLiteral("Punti"), m_punti = new QDoubleSpinBox);
    m_punti->setRange(1, 200);
    auto* stile = new QHBoxLayout;
    stile->addWidget(m_grassetto = casella(QStringLiteral("Grassetto")));
    stile->addWidget(m_corsivo = casella(QStringLiteral("Corsivo")));
    stile->addWidget(m_sottolineato = casella(QStringLiteral("Sottolineato")));
    f->addRow(stile);
    f->addRow(QStringLiteral("Allineamento"), m_orizzontale = new QComboBox);
    riempi(m_orizzontale, kOrizzontali);
    f->addRow(QStringLiteral("Verticale"), m_verticale = new QComboBox);
    riempi(m_verticale, kVerticali);
    auto* testo = new QHBoxLayout;
    testo->addWidget(m_aCapo = casella(QStringLiteral("A capo")));
    testo->addWidget(m_allunga = casella(QStringLiteral("Si allunga")));
    testo->addWidget(m_oggettoVisibile = casella(QStringLiteral("Visibile")));
    f->addRow(testo);
    f->addRow(QString(), chkRiduci = casella(QStringLiteral("Riduci il carattere se non ci sta (una riga)")));
    chkRiduci->setObjectName(QStringLiteral("chkRiduci"));
    auto* colori = new QHBoxLayout;
    colori->addWidget(btColore = new QToolButton);
    btColore->setObjectName(QStringLiteral("btColore"));
    colori->addWidget(new QLabel(QStringLiteral("Sfondo")));
    colori->addWidget(btSfondo = new QToolButton);
    btSfondo->setObjectName(QStringLiteral("btSfondo"));
    colori->addWidget(chkTrasparente = casella(QStringLiteral("Trasparente")));
    chkTrasparente->setObjectName(QStringLiteral("chkTrasparente"));
    colori->addStretch();
    f->addRow(QStringLiteral("Colore"), colori);
    // The colour buttons bypass applica: cambiaColore writes the colour into the object itself.
    connect(btColore, &QToolButton::clicked, this, [this] { cambiaColore(false); });
    connect(btSfondo, &QToolButton::clicked, this, [this] { cambiaColore(true); });
    auto* bordi = new QHBoxLayout;
    for (int i = 0; i < 4; ++i)
        bordi->addWidget(m_bordi[i] = casella(kBordi[i]));
    f->addRow(QStringLiteral("Cornice"), bordi);
    f->addRow(QStringLiteral("Spessore"), m_spessore = millimetri(10));
    connect(m_punti, &QDoubleSpinBox::valueChanged, this, &PannelloProprieta::applica);
    connect(m_carattere, &QFontComboBox::currentFontChanged, this, &PannelloProprieta::applica);
    connect(m_orizzontale, &QComboBox::currentIndexChanged, this, &PannelloProprieta::applica);
    connect(m_verticale, &QComboBox::currentIndexChanged, this, &PannelloProprieta::applica);
    // QPlainTextEdit::textChanged fires on setPlainText too, so loading this box depends on both
    // mettiTesto and m_caricando.
    connect(edTesto, &QPlainTextEdit::textChanged, this, &PannelloProprieta::applica);
    for (QLineEdit* e : {edNome, m_file})
        connect(e, &QLineEdit::textEdited, this, &PannelloProprieta::applica);
    return g;
}

// modello must not be null, since it is dereferenced at once. Which group is shown follows from
// the indexes. If banda is out of range, the page is shown. If banda is valid but oggetto is out
// of range, the band is shown. Otherwise the object is shown. For example, with three bands,
// mostra(m, 2, -1) shows band 2 and mostra(m, 5, 0) shows the page. m_caricando stays true across
// the whole load.
void PannelloProprieta::mostra(ModelloReport* modello, int banda, int oggetto) {
    m_modello = modello;
    m_banda = banda;
    m_oggetto = oggetto;
    m_caricando = true;
    const bool suBanda = banda >= 0 && banda < modello->bande.size();
    const bool suOggetto = suBanda && oggetto >= 0 && oggetto < modello->bande[banda].oggetti.size();
    m_gruppoPagina->setVisible(!suBanda);
    m_gruppoBanda->setVisible(suBanda && !suOggetto);
    m_gruppoOggetto->setVisible(suOggetto);
    if (!suBanda) {
        mettiTesto(m_titolo, modello->titolo);
        m_paginaLarghezza->setValue(modello->pagina.width());
        m_paginaAltezza->setValue(modello->pagina.height());
        m_orientamento->setCurrentIndex(modello->orizzontale ? 1 : 0);
        const double margini[4] = {modello->margineSinistro, modello->margineSuperiore,
                                   modello->margineDestro, modello->margineInferiore};
        for (int i = 0; i < 4; ++i)
            m_margini[i]->setValue(margini[i]);
        m_ppi->setValue(modello->ppi);
    } else if (!suOggetto) {
        const BandaModello& b = modello->bande[banda];
        m_tipoBanda->setCurrentIndex(static_cast<int>(b.tipo));
        mettiTesto(edNomeBanda, b.nome);
        spAltezzaBanda->setValue(b.altezza);
        m_bandaVisibile->setChecked(b.visibile);
        // The list is rebuilt from the catalogue on every load; setCurrentText then shows the
        // band's own name even when the catalogue lacks it.
        m_dati->clear();
        m_dati->addItems(CatalogoDati::nomi());
        m_dati->setCurrentText(b.dati);
        mettiTesto(m_condizione, b.condizione);
        QStringList parametri;
        // Parameters are joined in the same "NOME=espressione; …" form that applica parses. For
        // example, {A, x+1} and {B, y} become "A=x+1; B=y".
        for (const auto& [nome, espressione] : b.parametri)
            parametri << nome + QLatin1Char('=') + espressione;
        mettiTesto(m_parametri, parametri.join(QStringLiteral("; ")));
        m_colonne->setValue(b.colonne);
        m_larghezzaColonna->setValue(b.larghezzaColonna);
        m_nuovaPagina->setChecked(b.nuovaPagina);
        m_ripeti->setChecked(b.ripeti);
    } else {
        const OggettoModello& o = modello->bande[banda].oggetti[oggetto];
        m_tipoOggetto->setText(OggettoModello::nomeTipo(o.tipo));
        mettiTesto(edNome, o.nome);
        spX->setValue(o.area.x());
        spY->setValue(o.area.y());
        spLarghezza->setValue(o.area.width());
        spAltezza->setValue(o.area.height());
        mettiTesto(edTesto, o.testo);
        mettiTesto(m_file, o.file);
        m_carattere->setCurrentFont(QFont(o.carattere));
        m_punti->setValue(o.punti);
        m_grassetto->setChecked(o.grassetto);
        m_corsivo->setChecked(o.corsivo);
        m_sottolineato->setChecked(o.sottolineato);
        // The alignment is split by Qt's horizontal and vertical masks and each part is looked up
        // by item data. For example, AlignRight|AlignBottom shows "Destra" and "Basso", and
        // AlignCenter shows "Centro" in both boxes.
        m_orizzontale->setCurrentIndex(
            m_orizzontale->findData(static_cast<int>(o.allineamento & Qt::AlignHorizontal_Mask)));
        m_verticale->setCurrentIndex(
            m_verticale->findData(static_cast<int>(o.allineamento & Qt::AlignVertical_Mask)));
        m_aCapo->setChecked(o.aCapo);
        m_allunga->setChecked(o.allunga);
        chkRiduci->setChecked(o.riduci);
        mostraColore(btColore, o.colore);
        mostraColore(btSfondo, o.sfondo);
        // An invalid sfondo means the object has no fill, so the box is checked.
        chkTrasparente->setChecked(!o.sfondo.isValid());
        m_oggettoVisibile->setChecked(o.visibile);
        // Each border box is checked when its bit is set in o.bordi.
        for (int i = 0; i < 4; ++i)
            m_bordi[i]->setChecked(o.bordi & kBitBordi[i]);
        m_spessore->setValue(o.spessore);
    }
    m_caricando = false;
}

// Clears the menu and adds one submenu per catalogue name. If a source can't be found or its leggi
// call fails, the submenu holds a single disabled entry with the error text. Otherwise it holds
// one action per field in righe.campi, each calling inserisciCampo with that data set and field.
void PannelloProprieta::riempiCampi() {
    QMenu* menu = btCampo->menu();
    menu->clear();
    for (const QString& dati : CatalogoDati::nomi()) {
        const std::shared_ptr<SorgenteDati> sorgente = CatalogoDati::trova(dati);
        RigheDati righe;
        QString errore;
        QMenu* sottomenu = menu->addMenu(dati);
        if (!sorgente || !sorgente->leggi({}, righe, errore)) {
            sottomenu->addAction(QStringLiteral("Dati non leggibili: %1").arg(errore))->setEnabled(false);
            continue;
        }
        for (const QString& campo : righe.campi)
            sottomenu->addAction(campo, this, [this, dati, campo] { inserisciCampo(dati, campo); });
    }
    // The menu is empty only when the catalogue lists no names, since every name adds a submenu.
    if (menu->isEmpty())
        menu->addAction(QStringLiteral("Nessuna finestra offre dati: aprire quella della stampa"))
            ->setEnabled(false);
}

// Does nothing unless an object is shown. The reference takes the form dati."campo", with each
// double quote in the field name doubled; a field A"B of tbX becomes tbX."A""B".
void PannelloProprieta::inserisciCampo(const QString& dati, const QString& campo) {
    if (!m_modello || m_banda < 0 || m_oggetto < 0)
        return;
    const OggettoModello::Tipo tipo = m_modello->bande[m_banda].oggetti[m_oggetto].tipo;
    QString riferimento = QStringLiteral("%1.\"%2\"")
                              .arg(dati, QString(campo).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    // Text objects hold [expressions]; a check box or barcode is one expression.
    if (tipo != OggettoModello::Tipo::Casella && tipo != OggettoModello::Tipo::CodiceBarre)
        riferimento = QLatin1Char('[') + riferimento + QLatin1Char(']');
    // Inserting at the cursor fires textChanged, so applica stores the new text in the object
    // right away.
    edTesto->textCursor().insertText(riferimento);
}

// Writes back the whole shown group, not only the edited field. The branch is chosen as in mostra:
// a band index out of range means the page, and a negative oggetto means the band. It returns
// while mostra is loading, or before any template was given.
void PannelloProprieta::applica() {
    if (m_caricando || !m_modello)
        return;
    if (m_banda < 0 || m_banda >= m_modello->bande.size()) {
        ModelloReport& m = *m_modello;
        m.titolo = m_titolo->text();
        m.pagina = QSizeF(m_paginaLarghezza->value(), m_paginaAltezza->value());
        m.orizzontale = m_orientamento->currentIndex() == 1;
        m.margineSinistro = m_margini[0]->value();
        m.margineSuperiore = m_margini[1]->value();
        m.margineDestro = m_margini[2]->value();
        m.margineInferiore = m_margini[3]->value();
        m.ppi = m_ppi->value();
    } else if (m_oggetto < 0) {
        BandaModello& b = m_modello->bande[m_banda];
        // The type comes from the item's data rather than its index.
        b.tipo = static_cast<BandaModello::Tipo>(m_tipoBanda->currentData().toInt());
        b.nome = edNomeBanda->text();
        // Sizes are clamped at zero because the spin boxes accept negative values.
        b.altezza = qMax(0.0, spAltezzaBanda->value());
        b.visibile = m_bandaVisibile->isChecked();
        b.dati = m_dati->currentText();
        b.condizione = m_condizione->text();
        // The parameter list is rebuilt from the text. The text is split on ';' with empty pieces
        // dropped, and each piece is split at its first '='. A piece with no '=', or with '=' as
        // its first character, is skipped. For example, "A=x+1;=y;B" keeps only (A, x+1), and
        // "A=b=c" gives name A with expression "b=c".
        b.parametri.clear();
        for (const QString& voce : m_parametri->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype uguale = voce.indexOf(QLatin1Char('='));
            if (uguale > 0)
                b.parametri.append({voce.left(uguale).trimmed(), voce.mid(uguale + 1).trimmed()});
        }
        b.colonne = m_colonne->value();
        b.larghezzaColonna = qMax(0.0, m_larghezzaColonna->value());
        b.nuovaPagina = m_nuovaPagina->isChecked();
        b.ripeti = m_ripeti->isChecked();
    } else {
        OggettoModello& o = m_modello->bande[m_banda].oggetti[m_oggetto];
        o.nome = edNome->text();
        // X and Y keep their sign; only width and height are clamped at zero.
        o.area = QRectF(spX->value(), spY->value(), qMax(0.0, spLarghezza->value()),
                        qMax(0.0, spAltezza->value()));
        o.testo = edTesto->toPlainText();
        o.file = m_file->text();
        o.carattere = m_carattere->currentFont().family();
        o.punti = m_punti->value();
        o.grassetto = m_grassetto->isChecked();
        o.corsivo = m_corsivo->isChecked();
        o.sottolineato = m_sottolineato->isChecked();
        o.allineamento =
            Qt::Alignment(m_orizzontale->currentData().toInt() | m_verticale->currentData().toInt());
        o.aCapo = m_aCapo->isChecked();
        o.allunga = m_allunga->isChecked();
        o.riduci = chkRiduci->isChecked();
        // Checking Trasparente clears the fill, but unchecking it restores none; a fill comes back
        // only through btSfondo. The text colour is never written here.
        if (chkTrasparente->isChecked())
            o.sfondo = QColor();
        o.visibile = m_oggettoVisibile->isChecked();
        // o.bordi is rebuilt from zero, so any bit outside the four border flags is cleared.
        o.bordi = 0;
        for (int i = 0; i < 4; ++i)
            if (m_bordi[i]->isChecked())
                o.bordi |= kBitBordi[i];
        o.spessore = qMax(0.0, m_spessore->value());
    }
    emit modificato();
}

// Paints a 28×14 swatch as the button's icon. An invalid colour gives a transparent swatch and the
// tooltip "nessuno"; a valid one gives its #rrggbb name.
void PannelloProprieta::mostraColore(QToolButton* pulsante, const QColor& colore) {
    QPixmap campione(28, 14);
    campione.fill(colore.isValid() ? colore : QColor(Qt::transparent));
    pulsante->setIcon(QIcon(campione));
    pulsante->setToolTip(colore.isValid() ? colore.name() : QStringLiteral("nessuno"));
}

// Works only while an object is shown. The fill dialog starts at white when the object has no
// fill, and a cancel (an invalid colour) changes nothing.
void PannelloProprieta::cambiaColore(bool sfondo) {
    if (!m_modello || m_banda < 0 || m_oggetto < 0)
        return;
    OggettoModello& o = m_modello->bande[m_banda].oggetti[m_oggetto];
    const QColor scelto =
        scegliColore(sfondo ? (o.sfondo.isValid() ? o.sfondo : QColor(Qt::white)) : o.colore,
                     sfondo ? QStringLiteral("Sfondo") : QStringLiteral("Colore"));
    if (!scelto.isValid())
        return;
    (sfondo ? o.sfondo : o.colore) = scelto;
    // Reloading the panel updates the swatches and unchecks Trasparente once a fill is chosen.
    // mostra doesn't emit modificato, so it is emitted after.
    mostra(m_modello, m_banda, m_oggetto);
    emit modificato();
}
