/*
 * Builds a table screen over TB_TIPODONAZIONI on top of TfrSysDBForm. The constructor picks the
 * table and an optional filter, labels four columns, declares them as the screen's fields with two
 * sort choices, then adds a grid and connects it. Before a save, the base checks run first and a
 * blank description is refused after them. A new record starts with BINCREMENTA set to "S".
 */
#include "TfrProva.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TfrProva::TfrProva(QSqlDatabase db, const QString& filtroProprio, QWidget* parent)
    : TfrSysDBForm(QStringLiteral("frProva"), parent, db) {
    setWindowTitle(QStringLiteral("Tipi Donazione"));
    pnSysDbForm->setText(QStringLiteral("TIPI DONAZIONE"));
    tbSysForm->setTable(QStringLiteral("TB_TIPODONAZIONI"));
    // An empty filter, the default, leaves the table unfiltered.
    tbSysForm->setFilter(filtroProprio);
    const QList<CampoMaschera> colonne{
        {QStringLiteral("IDTIPODONAZ"), QStringLiteral("Codice")},
        {QStringLiteral("SDESCRIZIONE"), QStringLiteral("Descrizione")},
        {QStringLiteral("BINCREMENTA"), QStringLiteral("+ Donazioni")},
        {QStringLiteral("BSTAMPAETICHETTE"), QStringLiteral("Stampa Etichette")}};
    for (const CampoMaschera& colonna : colonne)
        tbSysForm->setHeaderData(tbSysForm->fieldIndex(colonna.nome), Qt::Horizontal, colonna.etichetta);
    impostaCampi(colonne);
    // Each pair is a label shown to the user and the column it sorts by.
    impostaOrdini({{QStringLiteral("Codice"), QStringLiteral("IDTIPODONAZ")},
                   {QStringLiteral("Descrizione"), QStringLiteral("SDESCRIZIONE")}});

    Griglia = new QTableView;
    Griglia->setObjectName(QStringLiteral("Griglia"));
    layoutCorpo()->addWidget(Griglia);
    collegaGriglia(Griglia);
}

std::optional<Rifiuto> TfrProva::tbSysFormBeforePost() {
    // A refusal from the base class wins, and its reason is returned unchanged.
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    // Trimming makes a description of only spaces count as missing.
    if (tbSysForm->valore(QStringLiteral("SDESCRIZIONE")).toString().trimmed().isEmpty())
        return Rifiuto{QStringLiteral("Impossibile proseguire. Descrizione mancante!"), {}};
    return std::nullopt;
}

void TfrProva::tbSysFormNewRecord() {
    TfrSysDBForm::tbSysFormNewRecord();
    // Set after the base hook has run, so this default is the value the new record keeps.
    tbSysForm->impostaValore(QStringLiteral("BINCREMENTA"), QStringLiteral("S"));
}
