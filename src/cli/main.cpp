#include "ArrestoSegnalato.h"
#include "CartellaProgramma.h"
#include "ComandiDb.h"
#include "ComandiDemo.h"
#include "ComandiDonatori.h"
#include "ComandiDonazioni.h"
#include "ComandiEtichette.h"
#include "ComandiGiornale.h"
#include "ComandiImporta.h"
#include "ComandiInvio.h"
#include "ComandiManutenzione.h"
#include "ComandiPrivacy.h"
#include "ComandiSelezione.h"
#include "ComandiSezioni.h"
#include "ComandiSms.h"
#include "ComandiStampa.h"
#include "ComandiStatistiche.h"
#include "ComandiStorico.h"
#include "ContestoOperatore.h"
#include "Installazione.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

// The command-line companion: the same rules as the program, for scripts.
int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app = CreaApplicazione(argc, argv);
    ArrestoSegnalato::InstallaPerRigaDiComando();
    Installazione::applicaMascheraProgramma();
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString erroreCartella;
    if (!CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &erroreCartella)) {
        err << erroreCartella << Qt::endl;
        return kFallito;
    }
    const QString rifiuto = Installazione::verificaRiservatezza(CartellaProgramma::Percorso());
    if (!rifiuto.isEmpty()) {
        err << rifiuto << Qt::endl;
        return kFallito;
    }
    installazione() = Installazione::carica(CartellaProgramma::Percorso());
    // What luma changes is signed "luma" in the history, as its journal rows are.
    ContestoOperatore::Imposta(QStringLiteral("luma"));
    QList<Comando> comandi = ComandiDb() + ComandiDemo() + ComandiDonatori() + ComandiDonazioni() +
                             ComandiEtichette() + ComandiGiornale() + ComandiImporta() + ComandiInvio() +
                             ComandiManutenzione() + ComandiPrivacy() + ComandiSelezione() +
                             ComandiSezioni() + ComandiSms() + ComandiStampa() + ComandiStatistiche() +
                             ComandiStorico();
    const int esito = EseguiRigaComando(comandi, app->arguments().mid(1), out, err);
    out.flush();
    err.flush();
    // After a backup or restore the embedded engine's threads may still be
    // winding down: the process ends here, without running the libraries'
    // exit code under them (which could crash, turning success into failure).
    std::fflush(nullptr);
    std::_Exit(esito);
}
