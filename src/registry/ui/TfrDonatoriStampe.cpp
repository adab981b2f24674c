// The donor screen's printouts: cards and lists, the leave permit and the
// donation and exams sheets on their pre-printed forms.
#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "FiltroDati.h"
#include "Messaggio.h"
#include "ModuliPrestampati.h"
#include "PermessoDonatore.h"
#include "Report.h"
#include "ReportElenco.h"
#include "Sessione.h"
#include "StampaDonatori.h"
#include "TfrDonatori.h"
#include "TfrFiltro.h"
#include "TfrInserireModulo.h"
#include "TfrStampaPermesso.h"
#include "TfrTipoStampaDonatori.h"
#include "ValoriPostazione.h"

#include <QPrinterInfo>
#include <QSqlDriver>
#include <QSqlRecord>

namespace {

// Asks for the form in the printer; OK prints at once, without preview.
void stampaModulo(Report& report, const QString& modulo, const StampanteScelta& stampante,
                  const QString& lavoro, bool conData, QWidget* parent) {
    // For the default printer the name stays empty, and that empty name is what StampaSenzaDialogo
    // receives; only the dialog is shown the default printer's name.
    const QString nome = stampante.predefinita ? QString() : stampante.nome;
    TfrInserireModulo dialogo(modulo, nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : nome, conData,
                              parent);
    // Cancelling the form dialog prints nothing.
    if (dialogo.esegui())
        StampaSenzaDialogo(report, nome, lavoro);
}

// Maps the chosen sort index to an order: 1 code, 2 name, 3 group; 0 and any other value fall back
// to card number.
StampaDonatori::Ordine ordine(int scelto) {
    switch (scelto) {
    case 1:
        return StampaDonatori::Ordine::Codice;
    case 2:
        return StampaDonatori::Ordine::Nominativo;
    case 3:
        return StampaDonatori::Ordine::Gruppo;
    default:
        return StampaDonatori::Ordine::Tessera;
    }
}

} // namespace

// Pending edits are saved first, and a refused save stops the print. The type dialog answers 0
// when cancelled. Every type except the single card then asks for a filter, and its criteria
// become an SQL condition. The options go through StampaDonatori::Componi and
// ReportElenco::Prepara, and only a prepared report is run in the requested mode.
void TfrDonatori::Stampa(ModoStampa modo) {
    if (tbSysForm->inModifica() && !Salva())
        return;
    TfrTipoStampaDonatori dialogo(this);
    const int scelta = dialogo.esegui();
    if (scelta == 0)
        return;
    StampaDonatori::Opzioni o;
    o.scelta = scelta;
    // The list covers the pensioners' archive only when the screen is showing it.
    o.pensionati = m_archivio == Archivio::Pensionati;
    o.tessera = tessera();
    o.gruppo = {sessione().IdGruppoSezione, sessione().NomeGruppoSezione};
    o.ordine = ordine(ordineScelto());
    o.intestazione = sessione().StampaIntestazione;
    // The single card prints the current donor, so it skips the filter.
    if (scelta != StampaDonatori::kScheda) {
        QList<CampoMaschera> campiFiltro;
        for (const auto& [campo, etichetta] : StampaDonatori::CampiFiltro())
            campiFiltro << CampoMaschera{campo, etichetta};
        TfrFiltro filtro(campiFiltro, {}, this);
        filtro.setWindowTitle(QStringLiteral("Filtra i dati per la stampa"));
        if (EseguiDialogo(filtro) != QDialog::Accepted)
            return;
        o.criteri = filtro.criteri();
        QString errore;
        // The condition is built against the fields of TB_DONATORI and the connection's driver.
        // Criteria that cannot become SQL show the error and nothing is printed.
        if (!FiltroDati::condizione(db().record(QStringLiteral("TB_DONATORI")), o.criteri, db().driver(),
                                    &o.condizione, &errore)) {
            Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
            return;
        }
    }
    Report report;
    if (ReportElenco::Prepara(StampaDonatori::Componi(o), db(), report))
        EseguiReport(report, modo, this);
}

// Needs a current row with pending edits saved. The donor's documents are read before the dialog
// opens; a read error is shown and nothing is printed.
void TfrDonatori::permessoClick() {
    if (tbSysForm->riga() < 0 || (tbSysForm->inModifica() && !Salva()))
        return;
    const int t = tessera();
    PermessoDonatore::Documenti documenti;
    QString errore;
    if (!PermessoDonatore::leggi(db(), t, &documenti, &errore)) {
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    }
    TfrStampaPermesso dialogo(db(), t, documenti, QDateTime::currentDateTime(), this);
    if (!dialogo.esegui())
        return;
    // The table and the card are reread after the dialog is confirmed and before the form takes
    // the surname and name from the row.
    tbSysForm->Aggiorna();
    aggiornaScheda();
    ModuliPrestampati::Permesso p;
    // Total or partial decides which form name the operator is asked to load below.
    p.totale = dialogo.totale();
    p.cognome = tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed();
    p.nome = tbSysForm->valore(QStringLiteral("SNOME")).toString().trimmed();
    p.data = dialogo.data();
    p.dalle = dialogo.dalle();
    p.alle = dialogo.alle();
    p.medico = sessione().MedicoPermesso;
    p.margineSx = dialogo.margineSx();
    p.margineSup = dialogo.margineSup();
    Report report;
    ModuliPrestampati::PreparaPermesso(report, p);
    ModuliPrestampati::RegistraDonatore(report, db(), t);
    // Printed on the workstation's permit printer, and the form dialog asks for no date.
    stampaModulo(report, p.totale ? QStringLiteral("Permesso Totale") : QStringLiteral("Permesso Parziale"),
                 ValoriPostazione::leggi().stampantePermesso, ModuliPrestampati::kLavoroPermesso, false,
                 this);
}

// Same guard as the permit; the sheet uses the workstation's donation margins and printer, and its
// form dialog asks for a date.
void TfrDonatori::donazioneClick() {
    if (tbSysForm->riga() < 0 || (tbSysForm->inModifica() && !Salva()))
        return;
    const ValoriPostazione valori = ValoriPostazione::leggi();
    Report report;
    ModuliPrestampati::PreparaDonazione(report,
                                        tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed(),
                                        tbSysForm->valore(QStringLiteral("SNOME")).toString().trimmed(),
                                        valori.margineSxDonazioni, valori.margineTopDonazioni);
    ModuliPrestampati::RegistraDonatore(report, db(), tessera());
    stampaModulo(report, QStringLiteral("Foglio Donazione"), valori.stampanteDonazioni,
                 ModuliPrestampati::kLavoroDonazione, true, this);
}

// Like the donation sheet, but with the exams margins and printer and no date in the form dialog.
void TfrDonatori::esamiClick() {
    if (tbSysForm->riga() < 0 || (tbSysForm->inModifica() && !Salva()))
        return;
    const ValoriPostazione valori = ValoriPostazione::leggi();
    Report report;
    ModuliPrestampati::PreparaEsami(report,
                                    tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed(),
                                    tbSysForm->valore(QStringLiteral("SNOME")).toString().trimmed(),
                                    valori.margineSxEsami, valori.margineTopEsami);
    ModuliPrestampati::RegistraDonatore(report, db(), tessera());
    stampaModulo(report, QStringLiteral("Foglio Esami"), valori.stampanteEsami,
                 ModuliPrestampati::kLavoroEsami, false, this);
}
