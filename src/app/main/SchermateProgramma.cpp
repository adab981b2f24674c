#include "SchermateProgramma.h"

#include "TMainForm.h"
#include "TfrDesigner.h"
#include "TfrPassWord.h"

void RegistraSchermate(TMainForm& mainForm) {
    mainForm.registraSchermata(QStringLiteral("frPassWord"), [] { return new TfrPassWord; });
    mainForm.registraSchermata(QStringLiteral("frDesigner"), [] { return new TfrDesigner; });
}
