#include "SchermateProgramma.h"

#include "TMainForm.h"
#include "TfrOpzioni.h"
#include "TfrPassWord.h"

#include <QTimer>

void RegistraSchermate(TMainForm& mainForm) {
    mainForm.registraSchermata(QStringLiteral("frPassWord"), [] { return new TfrPassWord; });
    mainForm.registraSchermata(QStringLiteral("frOpzioni"), [&mainForm] {
        auto* opzioni = new TfrOpzioni;
        // Without a section the program cannot go on: "Annulla" closes it.
        QObject::connect(opzioni, &TfrOpzioni::fineProgrammaRichiesta, &mainForm,
                         [&mainForm] { QTimer::singleShot(0, &mainForm, &QWidget::close); });
        return opzioni;
    });
}
