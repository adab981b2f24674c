// The tabbed panels of the donor screen: "Dettagli" (blood group, donations,
// enabled types, intervals) and the personal data, notes and awards.
#include "BarraStatoDonatore.h"
#include "CampoData.h"
#include "GrigliaSpunte.h"
#include "Installazione.h"
#include "PannelloIntervalli.h"
#include "PannelloNote.h"
#include "SceltaCodice.h"
#include "SceltaConsenso.h"
#include "SchedaBenemerenze.h"
#include "SchedaDonazioni.h"
#include "Sessione.h"
#include "TfrDonatori.h"
#include "TfrStampaEtichette.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the "Dettagli" group. The blood-group tab's lists are read from the lookup tables only
// here, when the screen is built, so rows added to those tables appear once the screen is opened
// again. The donations, enabled types and intervals tabs follow, with the last reminder date below
// the tabs.
QWidget* TfrDonatori::creaDettagli() {
    auto* contenitore = new QGroupBox(QStringLiteral("Dettagli"));
    auto* layout = new QVBoxLayout(contenitore);
    pcDettagli = new QTabWidget;
    pcDettagli->setObjectName(QStringLiteral("pcDettagli"));

    auto* gruppo = new QWidget;
    auto* g = new QGridLayout(gruppo);
    // The leading empty entry lets the field be left blank. If the query fails, that entry is the
    // only one in the list.
    QStringList gruppi{QString()};
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("SELECT SGRUPPO FROM TB_GRUPPI ORDER BY SGRUPPO"))) {
        while (q.next())
            gruppi << q.value(0).toString().trimmed();
    }
    g->addWidget(new QLabel(QStringLiteral("Gruppo")), 0, 0);
    g->addWidget(scelta(QStringLiteral("IDSGRUPPO"), gruppi), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Rh")), 0, 2);
    g->addWidget(scelta(QStringLiteral("SRH"), {QString(), QStringLiteral("+"), QStringLiteral("-")}), 0, 3);
    // Sub-group 1: one value per position, each from the rows of that position.
    g->addWidget(new QLabel(QStringLiteral("SottoGruppo 1")), 1, 0);
    auto* posizioni = new QHBoxLayout;
    // There are five positions, columns IDSOTTOGR1_1 to IDSOTTOGR1_5. Each list holds code and
    // description pairs from the rows of its own position.
    for (int posizione = 1; posizione <= 5; ++posizione) {
        const QString colonna = QStringLiteral("IDSOTTOGR1_%1").arg(posizione);
        auto* elenco = new SceltaCodice;
        elenco->setObjectName(colonna);
        // The single query object is prepared again for every position; each exec reads that
        // position's rows.
        q.prepare(
            QStringLiteral("SELECT ISOTTOGRUPPO1, SDESCRIZIONE FROM TB_SOTTOGRUPPI1 WHERE IPOSIZIONE = ? "
                           "ORDER BY SDESCRIZIONE"));
        q.addBindValue(posizione);
        if (q.exec()) {
            while (q.next())
                elenco->aggiungi(q.value(0).toInt(), q.value(1).toString().trimmed());
        }
        // SceltaCodice is bound and registered here directly rather than through scelta(), because
        // it holds codes with descriptions.
        collegaCampo(elenco, colonna);
        campi.insert(colonna, elenco);
        posizioni->addWidget(elenco);
    }
    g->addLayout(posizioni, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("SottoGruppo 2")), 2, 0);
    g->addWidget(campo(QStringLiteral("SSOTTOGR2"), 12), 2, 1, 1, 3);
    // Sub-groups 3 and 4 follow one pattern. For i = 3, column SSOTTOGRUPPO3 of TB_SOTTOGRUPPI3
    // feeds field SSOTTOGR3 on grid row 3, and i = 4 works the same way.
    for (int i = 3; i <= 4; ++i) {
        QStringList valori{QString()};
        if (q.exec(QStringLiteral("SELECT SSOTTOGRUPPO%1 FROM TB_SOTTOGRUPPI%1 ORDER BY 1").arg(i))) {
            while (q.next())
                valori << q.value(0).toString().trimmed();
        }
        g->addWidget(new QLabel(QStringLiteral("SottoGruppo %1").arg(i)), i, 0);
        g->addWidget(scelta(QStringLiteral("SSOTTOGR%1").arg(i), valori), i, 1, 1, 3);
    }
    // Row 5 takes the extra height, so the fields stay at the top of the tab.
    g->setRowStretch(5, 1);
    pcDettagli->addTab(gruppo, QStringLiteral("Gruppo Sanguigno"));

    tsDonazioni = new SchedaDonazioni(db());
    // A saved or deleted donation changed the donor's totals and state.
    connect(tsDonazioni, &SchedaDonazioni::donatoreCambiato, this, [this] {
        // The flag is cleared before the donor's row is read again and the card redrawn with the
        // new totals and state.
        m_donatoreCambiato = false;
        tbSysForm->Aggiorna();
        aggiornaScheda();
    });
    // The next eligible dates read by the donations tab are shown on the coloured bar.
    connect(tsDonazioni, &SchedaDonazioni::prossimeLette, pnStato, &BarraStatoDonatore::mostraProssime);
    // A donation of today whose type prints labels: the tube labels are offered.
    connect(tsDonazioni, &SchedaDonazioni::donazioneSalvata, this,
            [this](int numero) { OffriEtichetteDonazione(db(), numero, this); });
    pcDettagli->addTab(tsDonazioni, QStringLiteral("Donazioni"));

    grdAbilitazioni = new GrigliaSpunte({QStringLiteral("Tipo Donazione"), QStringLiteral("Abilitato")});
    grdAbilitazioni->setObjectName(QStringLiteral("grdAbilitazioni"));
    // Ticks alone are a change the save must write.
    connect(grdAbilitazioni, &GrigliaSpunte::cambiata, tbSysForm, &TabellaDati::segnaToccata);
    pcDettagli->addTab(grdAbilitazioni, QStringLiteral("Abilitazioni"));

    pnIntervalli = new PannelloIntervalli(db(), windowTitle());
    pcDettagli->addTab(pnIntervalli, QStringLiteral("Intervalli"));
    // The pensioners' archive keeps only the blood-group tab. For donors, "Donazioni" is the tab
    // shown first.
    if (m_archivio == Archivio::Pensionati) {
        for (QWidget* scheda : {static_cast<QWidget*>(tsDonazioni), static_cast<QWidget*>(grdAbilitazioni),
                                static_cast<QWidget*>(pnIntervalli)})
            pcDettagli->removeTab(pcDettagli->indexOf(scheda));
    } else {
        pcDettagli->setCurrentWidget(tsDonazioni);
    }
    layout->addWidget(pcDettagli);

    auto* sollecito = new QHBoxLayout;
    sollecito->addWidget(new QLabel(QStringLiteral("Data Ultimo Sollecito")));
    sollecito->addWidget(campoData(QStringLiteral("DSOLLECITO")));
    sollecito->addStretch();
    layout->addLayout(sollecito);
    return contenitore;
}

// Builds the personal tabs: data in a scroll area, notes and awards. It returns the tab widget
// itself, with no surrounding group box.
QWidget* TfrDonatori::creaPersonali() {
    pcPersonali = new QTabWidget;
    pcPersonali->setObjectName(QStringLiteral("pcPersonali"));
    auto* dati = new QWidget;
    auto* g = new QGridLayout(dati);
    int riga = 0;
    // coppia puts the label in the given column and the field in the next one, both on the current
    // riga. riga is captured by reference, so each ++riga moves the following pairs down one row.
    // For example, coppia(..., 2) uses grid columns 2 and 3.
    const auto coppia = [&](const QString& etichetta, QWidget* casella, int colonna) {
        g->addWidget(new QLabel(etichetta), riga, colonna, Qt::AlignRight);
        casella->setMinimumWidth(90);
        g->addWidget(casella, riga, colonna + 1);
    };
    coppia(QStringLiteral("Sesso"),
           scelta(QStringLiteral("SSESSO"), {QString(), QStringLiteral("M"), QStringLiteral("F")}), 0);
    coppia(QStringLiteral("Nato il :"), campoData(QStringLiteral("DNATO_IL")), 2);
    ++riga;
    coppia(QStringLiteral("A :"), campo(QStringLiteral("SNATO_A"), 30), 0);
    QLineEdit* codiceFiscale = campo(QStringLiteral("SCODFISC"), 30);
    // editingFinished comes on Return or when the box loses focus; it is then that sex and birth
    // date may be filled.
    connect(codiceFiscale, &QLineEdit::editingFinished, this, &TfrDonatori::codiceFiscaleLasciato);
    coppia(QStringLiteral("Cod. Fisc. :"), codiceFiscale, 2);
    ++riga;
    coppia(QStringLiteral("Indirizzo :"), campo(QStringLiteral("SINDIRIZZO"), 100), 0);
    coppia(QStringLiteral("C.A.P. :"), campo(QStringLiteral("SCAP"), 5), 2);
    ++riga;
    coppia(QStringLiteral("Città :"), campo(QStringLiteral("SCITTA"), 100), 0);
    coppia(QStringLiteral("Prov. :"), campo(QStringLiteral("SPROVINCIA"), 2), 2);
    ++riga;
    // Telephone (columns 0–1) and mobile (columns 2–3) share one row. Each field is watched by
    // eventFilter, and its lambda keeps a copy of the column name, so telefonoLasciato knows which
    // field was left.
    for (const auto& [colonna, etichetta, col] :
         {std::tuple{"STELEFONO", "Telefono :", 0}, {"STELEFONO2", "Cellulare :", 2}}) {
        QLineEdit* telefono = campo(QLatin1String(colonna), 15);
        telefono->installEventFilter(this);
        connect(telefono, &QLineEdit::editingFinished, this,
                [this, c = QString::fromLatin1(colonna)] { telefonoLasciato(c); });
        coppia(QLatin1String(etichetta), telefono, col);
    }
    ++riga;
    coppia(QStringLiteral("Altro :"), campo(QStringLiteral("STELEFONO3"), 15), 0);
    coppia(QStringLiteral("E-Mail :"), campo(QStringLiteral("SEMAIL"), 100), 2);
    ++riga;
    coppia(QStringLiteral("Professione :"), campo(QStringLiteral("SPROFESSIONE"), 100), 0);
    coppia(QStringLiteral("Libr. Sanitario :"), campo(QStringLiteral("SLIBR_SANITARIO"), 30), 2);
    ++riga;
    // Privacy: the notice signed and the consent to each channel; a refused
    // channel leaves the donor out of the SMS, e-mails or letters.
    coppia(QStringLiteral("Informativa il :"), campoData(QStringLiteral("DINFORMATIVA")), 0);
    coppia(QStringLiteral("Consenso SMS :"), consenso(QStringLiteral("SCONSENSO_SMS")), 2);
    ++riga;
    coppia(QStringLiteral("Consenso e-mail :"), consenso(QStringLiteral("SCONSENSO_EMAIL")), 0);
    coppia(QStringLiteral("Consenso posta :"), consenso(QStringLiteral("SCONSENSO_POSTA")), 2);
    ++riga;
    btConsegnati = new QPushButton(QStringLiteral("Consegnati"));
    btConsegnati->setObjectName(QStringLiteral("btConsegnati"));
    connect(btConsegnati, &QPushButton::clicked, this, &TfrDonatori::consegnatiClick);
    // The four buttons share one row: Esporta dati in column 0, Esp. Web in 1, Storico in 2,
    // Consegnati in 3.
    g->addWidget(btConsegnati, riga, 3);
    btStorico = new QPushButton(QStringLiteral("Storico"));
    btStorico->setObjectName(QStringLiteral("btStorico"));
    connect(btStorico, &QPushButton::clicked, this, &TfrDonatori::storicoClick);
    g->addWidget(btStorico, riga, 2);
    btEsportaDati = new QPushButton(QStringLiteral("Esporta dati"));
    btEsportaDati->setObjectName(QStringLiteral("btEsportaDati"));
    connect(btEsportaDati, &QPushButton::clicked, this, &TfrDonatori::esportaDatiClick);
    g->addWidget(btEsportaDati, riga, 0);
    btEspWeb = new QPushButton(QStringLiteral("Esp. Web"));
    btEspWeb->setObjectName(QStringLiteral("btEspWeb"));
    // The button shows only for a non-empty current operator equal to the installation's service
    // operator. A session with no operator never sees it.
    btEspWeb->setVisible(!sessione().OperatoreCorrente.isEmpty() &&
                         sessione().OperatoreCorrente == installazione().operatoreServizio);
    connect(btEspWeb, &QPushButton::clicked, this, &TfrDonatori::espWebClick);
    g->addWidget(btEspWeb, riga, 1);
    // The row after the buttons takes the spare height, keeping the grid at the top.
    g->setRowStretch(riga + 1, 1);
    // On a small screen the personal data scroll rather than squeeze.
    auto* scorrimento = new QScrollArea;
    scorrimento->setWidget(dati);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    pcPersonali->addTab(scorrimento, QStringLiteral("Dati Personali"));

    pnNote = new PannelloNote;
    // modificaNoteClick puts a browsed donor into edit before the editor opens.
    connect(pnNote, &PannelloNote::modificaChiesta, this, &TfrDonatori::modificaNoteClick);
    pcPersonali->addTab(pnNote, QStringLiteral("Note"));

    tsBenemerenze = new SchedaBenemerenze(db());
    // The awards tab's choice is written into the donor's row as "S" or "N".
    connect(tsBenemerenze, &SchedaBenemerenze::vuoleCambiato, this, [this](bool vuole) {
        tbSysForm->impostaValore(QStringLiteral("BBENEMERENZE"),
                                 vuole ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // Ticks alone are a change the save must write.
    connect(tsBenemerenze, &SchedaBenemerenze::cambiata, tbSysForm, &TabellaDati::segnaToccata);
    pcPersonali->addTab(tsBenemerenze, QStringLiteral("Benemerenze"));
    return pcPersonali;
}
