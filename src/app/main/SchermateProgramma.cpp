/*
 * Fills the main window's screen registry, where each name maps to a factory lambda. The main
 * window calls a factory only when no screen of that name is open. Most factories just construct
 * their screen. Some pass the current database from TDataMod, which must be set before such a
 * screen opens, and two connect the new screen's signals to the main window. The file also gives
 * the print preview a way to find the donor shown on screen.
 */
#include "SchermateProgramma.h"

#include "DatiAnteprima.h"
#include "Report.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "TMainForm.h"
#include "TabellaDati.h"
#include "TfrCaricaDonazioni.h"
#include "TfrConsegne.h"
#include "TfrDesigner.h"
#include "TfrDonatori.h"
#include "TfrElencoValori.h"
#include "TfrGruppi.h"
#include "TfrIntervalli.h"
#include "TfrManutenzioneDB.h"
#include "TfrNucleiFamigl.h"
#include "TfrOpzioni.h"
#include "TfrPassWord.h"
#include "TfrRicalcDonazioni.h"
#include "TfrSimpatizzanti.h"
#include "TfrStGruppi1.h"
#include "TfrStampaGiornalini.h"
#include "TfrStatistiche.h"
#include "TfrTipoDonazioni.h"
#include "TfrTipoStampaBenemerenze.h"
#include "TfrTipoStampaDonazioni.h"
#include "TfrTipoStampaDonazioniPeriodo.h"
#include "TfrTipoStampaNuoviDonatori.h"
#include "TfrTipoStampaTraguardi.h"
#include "TfrTraguardi.h"
#include "TfrVerificaSMS.h"
#include "TfrmImportaDati.h"
#include "TfrmInvioDati.h"

#include <QApplication>
#include <QTimer>

namespace {

// The donor the donor screen shows, for the designer's preview of its forms:
// the screen in front when several archives are open.
int DonatoreMostrato() {
    // Returns 0 when no donor screen is visible. With several visible, the active one wins.
    // Otherwise the first one that yields a nonzero card number keeps it, because later screens
    // overwrite it only while tessera is still 0.
    int tessera = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* donatori = qobject_cast<TfrDonatori*>(w); donatori && donatori->isVisible()) {
            if (donatori->isActiveWindow() || tessera == 0)
                tessera = donatori->tbSysForm->valore(QStringLiteral("ITESSERA")).toInt();
        }
    return tessera;
}

} // namespace

void RegistraSchermate(TMainForm& mainForm) {
    // A function is registered rather than a number, so the donor is looked up each time it is
    // asked for.
    DatiAnteprima::ImpostaDonatoreMostrato(DonatoreMostrato);
    mainForm.registraSchermata(QStringLiteral("frPassWord"), [] { return new TfrPassWord; });
    mainForm.registraSchermata(QStringLiteral("frTipoDonazioni"), [] { return new TfrTipoDonazioni; });
    mainForm.registraSchermata(QStringLiteral("frIntervalli"), [] { return new TfrIntervalli; });
    mainForm.registraSchermata(QStringLiteral("frGruppi"), [] { return new TfrGruppi; });
    mainForm.registraSchermata(QStringLiteral("frStGruppi1"), [] { return new TfrStGruppi1; });
    mainForm.registraSchermata(QStringLiteral("frStGruppi3"), [] { return new TfrStGruppi3; });
    mainForm.registraSchermata(QStringLiteral("frStGruppi4"), [] { return new TfrStGruppi4; });
    mainForm.registraSchermata(QStringLiteral("frTraguardi"), [] { return new TfrTraguardi; });
    mainForm.registraSchermata(QStringLiteral("frConsegne"), [] { return new TfrConsegne; });
    mainForm.registraSchermata(QStringLiteral("frDonatori"), [&mainForm] {
        // The archive mode ("D" or "P") is read from the main window when the screen is built.
        // This is why apriDonatori sets it before calling apriSchermata.
        auto* donatori = new TfrDonatori(mainForm.modoArchivio());
        // A form's template opens in the designer, for those allowed to edit templates.
        QObject::connect(
            donatori, &TfrDonatori::modelloDaModificare, &mainForm, [&mainForm](const QString& nome) {
                // Only level-0 operators get the designer; for anyone else the request is ignored.
                if (sessione().LivelloOperatore != 0)
                    return;
                // apriSchermata returns an already open designer if there is one. The template is
                // loaded only if lasciaModifiche returns true. A null result, from no registration
                // or a different widget type, does nothing.
                if (auto* designer =
                        qobject_cast<TfrDesigner*>(mainForm.apriSchermata(QStringLiteral("frDesigner"))))
                    if (designer->lasciaModifiche())
                        designer->apri(Report::percorsoModello(nome));
            });
        return donatori;
    });
    mainForm.registraSchermata(QStringLiteral("frSimpatizzanti"), [] { return new TfrSimpatizzanti; });
    mainForm.registraSchermata(QStringLiteral("frNucleiFamigl"), [] { return new TfrNucleiFamigl; });
    mainForm.registraSchermata(QStringLiteral("frOpzioni"), [&mainForm] {
        auto* opzioni = new TfrOpzioni;
        // Without a section the program cannot go on: "Annulla" closes it.
        QObject::connect(opzioni, &TfrOpzioni::fineProgrammaRichiesta, &mainForm,
                         [&mainForm] { QTimer::singleShot(0, &mainForm, &QWidget::close); });
        return opzioni;
    });
    mainForm.registraSchermata(QStringLiteral("frDesigner"), [] { return new TfrDesigner; });
    mainForm.registraSchermata(QStringLiteral("frVerificaSMS"), [] { return new TfrVerificaSMS; });
    mainForm.registraSchermata(QStringLiteral("frStampaGiornalini"), [] { return new TfrStampaGiornalini; });
    mainForm.registraSchermata(QStringLiteral("frManutenzioneDB"), [] { return new TfrManutenzioneDB; });
    mainForm.registraSchermata(QStringLiteral("frmInvioDati"), [] { return new TfrmInvioDati; });
    // These factories read the database when the screen is opened, so they need TDataMod::corrente
    // to be set by then.
    mainForm.registraSchermata(QStringLiteral("frmImportaDati"),
                               [] { return new TfrmImportaDati(TDataMod::corrente()->DB()); });
    mainForm.registraSchermata(QStringLiteral("frTipoStampaDonazioni"),
                               [] { return new TfrTipoStampaDonazioni; });
    mainForm.registraSchermata(QStringLiteral("frTipoStampaDonazioniPeriodo"),
                               [] { return new TfrTipoStampaDonazioniPeriodo; });
    mainForm.registraSchermata(QStringLiteral("frTipoStampaNuoviDonatori"),
                               [] { return new TfrTipoStampaNuoviDonatori; });
    mainForm.registraSchermata(QStringLiteral("frTipoStampaTraguardi"),
                               [] { return new TfrTipoStampaTraguardi; });
    mainForm.registraSchermata(QStringLiteral("frCaricaDonazioni"),
                               [] { return new TfrCaricaDonazioni(TDataMod::corrente()->DB()); });
    mainForm.registraSchermata(QStringLiteral("frRicalcDonazioni"),
                               [] { return new TfrRicalcDonazioni(TDataMod::corrente()->DB()); });
    mainForm.registraSchermata(QStringLiteral("frTipoStampaBenemerenze"),
                               [] { return new TfrTipoStampaBenemerenze; });
    mainForm.registraSchermata(QStringLiteral("frStatistiche"),
                               [] { return new TfrStatistiche(TDataMod::corrente()->DB()); });
}
