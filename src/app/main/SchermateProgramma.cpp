#include "SchermateProgramma.h"

#include "TMainForm.h"
#include "TfrPassWord.h"

void RegistraSchermate(TMainForm& mainForm) {
    mainForm.registraSchermata(QStringLiteral("frPassWord"), [] { return new TfrPassWord; });
}
