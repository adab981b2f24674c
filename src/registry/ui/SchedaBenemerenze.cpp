/*
 * Shows the donor's award rows in a tick grid and the "Vuole ricevere benemerenze" box, and holds
 * the operator's changes until the caller asks for them. carica fills the grid from TB_BENEMERENZE
 * for one card. mostraVuole and the box's own click handler both grey the grid titles when the box
 * is not ticked. cambiate turns the grid's changed rows into ConsegnaBenemerenza values keyed by
 * IDTRAGUARDO, for the donor's save to write.
 */
#include "SchedaBenemerenze.h"

#include "GrigliaSpunte.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QVBoxLayout>

SchedaBenemerenze::SchedaBenemerenze(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("tsBenemerenze"));
    auto* layout = new QVBoxLayout(this);
    m_griglia = new GrigliaSpunte(
        {QStringLiteral("Benemerenza"), QStringLiteral("Consegnata"), QStringLiteral("Data Consegna")});
    m_griglia->setObjectName(QStringLiteral("dbgBenemerenze"));
    connect(m_griglia, &GrigliaSpunte::cambiata, this, &SchedaBenemerenze::cambiata);
    layout->addWidget(m_griglia);
    m_vuole = new QCheckBox(QStringLiteral("Vuole ricevere benemerenze"));
    m_vuole->setObjectName(QStringLiteral("dbckVuoleBenemerenze"));
    // clicked fires only on the operator's clicks, not on setChecked, so mostraVuole greys the
    // titles itself and emits nothing.
    connect(m_vuole, &QCheckBox::clicked, this, [this](bool spuntato) {
        m_griglia->titoliAttenuati(!spuntato);
        emit vuoleCambiato(spuntato);
    });
    layout->addWidget(m_vuole);
}

void SchedaBenemerenze::carica(int tessera) {
    QList<GrigliaSpunte::Riga> righe;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT IDTRAGUARDO, SBENEMERENZA, BCONSEGNATA, DCONSEGNA FROM TB_BENEMERENZE "
                             "WHERE ITESSERA = ? ORDER BY SBENEMERENZA"));
    q.addBindValue(tessera);
    // A failed query loads an empty list, which clears the grid instead of leaving the previous
    // donor's rows.
    if (q.exec()) {
        while (q.next())
            righe.append({q.value(0), q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed() == QLatin1String("S"), q.value(3).toDate()});
    }
    m_griglia->carica(righe);
}

void SchedaBenemerenze::mostraVuole(bool vuole) {
    m_vuole->setChecked(vuole);
    m_griglia->titoliAttenuati(!vuole);
}

void SchedaBenemerenze::impostaModificabile(bool modificabile) {
    m_vuole->setEnabled(modificabile);
    m_griglia->impostaModificabile(modificabile);
}

QList<ConsegnaBenemerenza> SchedaBenemerenze::cambiate() const {
    QList<ConsegnaBenemerenza> elenco;
    // The row key carries IDTRAGUARDO as read in carica, turned here into the int the save
    // expects.
    for (const GrigliaSpunte::Riga& riga : m_griglia->cambiate())
        elenco.append({riga.chiave.toInt(), riga.spuntata, riga.data});
    return elenco;
}
