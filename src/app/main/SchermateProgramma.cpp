#include "SchermateProgramma.h"

#include "TMainForm.h"
#include "TfrIntervalli.h"
#include "TfrPassWord.h"
#include "TfrTipoDonazioni.h"

void RegistraSchermate(TMainForm& mainForm) {
    mainForm.registraSchermata(QStringLiteral("frPassWord"), [] { return new TfrPassWord; });
    mainForm.registraSchermata(QStringLiteral("frTipoDonazioni"), [] { return new TfrTipoDonazioni; });
    mainForm.registraSchermata(QStringLiteral("frIntervalli"), [] { return new TfrIntervalli; });
}
