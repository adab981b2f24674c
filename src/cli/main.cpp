#include "ComandiDb.h"
#include "ComandiDemo.h"
#include "ComandiDonatori.h"
#include "ComandiGiornale.h"
#include "ComandiImporta.h"
#include "ComandiSezioni.h"
#include "ComandiStampa.h"
#include "Installazione.h"

#include <QCoreApplication>
#include <QTextStream>

// The command-line companion: the same rules as the program, for scripts.
int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app = CreaApplicazione(argc, argv);
    installazione() = Installazione::carica(QCoreApplication::applicationDirPath());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QList<Comando> comandi = ComandiDb() + ComandiDemo() + ComandiDonatori() + ComandiGiornale() +
                             ComandiImporta() + ComandiSezioni() + ComandiStampa();
    return EseguiRigaComando(comandi, app->arguments().mid(1), out, err);
}
