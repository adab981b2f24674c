/*
 * Prepares the pre-printed donor forms on a Report. Each Prepara method loads a named template and
 * sets the job title. It then shifts memos sideways by a left margin in millimetres, fills some
 * with text and sets the top margin. sposta, scrivi and daA are the shared steps, and memo turns a
 * number into an object name such as "Memo7". Each step checks that its memo exists in
 * report.modello(), and the sequence stops at the first missing one, so later memos and the top
 * margin stay as the template has them.
 */
#include "ModuliPrestampati.h"

#include "ColonneGruppo.h"
#include "DatiSql.h"
#include "Report.h"
#include "Sessione.h"

#include <QStringList>

namespace {

QString memo(int n) {
    return QStringLiteral("Memo%1").arg(n);
}

// Moves the memos in order; false at the first one the template lacks.
bool sposta(Report& report, const QList<int>& numeri, double millimetri) {
    // The margin is converted to template units once. Memos moved before a missing one stay moved.
    const int unita = report.unitaDaMillimetri(millimetri);
    for (int n : numeri) {
        if (!report.modello().oggetto(memo(n)))
            return false;
        report.spostaOrizzontale(memo(n), unita);
    }
    return true;
}

bool scrivi(Report& report, int numero, const QString& testo) {
    if (!report.modello().oggetto(memo(numero)))
        return false;
    return report.impostaTesto(memo(numero), testo);
}

QList<int> daA(int da, int a) {
    QList<int> numeri;
    // Inclusive at both ends: daA(1, 3) is {1, 2, 3}, and da greater than a gives an empty list.
    for (int n = da; n <= a; ++n)
        numeri << n;
    return numeri;
}

// Shifts and fills the permit's memos, up to the first missing one.
void riempiPermesso(Report& report, const ModuliPrestampati::Permesso& p) {
    if (!sposta(report, daA(1, 12) + QList<int>{14, 15}, p.margineSx))
        return;
    if (!scrivi(report, 6, p.data) || !scrivi(report, 7, p.dalle) || !scrivi(report, 14, p.medico))
        return;
    // Memo13 takes the end time only on the partial permit; the total one never writes it.
    if (!p.totale && !scrivi(report, 13, p.alle))
        return;
    report.impostaMargineSuperiore(report.unitaDaMillimetri(p.margineSup));
}

} // namespace

void ModuliPrestampati::PreparaPermesso(Report& report, const Permesso& p) {
    report.carica(p.totale ? QStringLiteral("PermessoTot") : QStringLiteral("Permesso"));
    report.impostaTitolo(
        (p.totale ? QStringLiteral("Stampa Permesso Totale ") : QStringLiteral("Stampa Permesso Parziale ")) +
        p.cognome + QLatin1Char(' ') + p.nome);
    if (!report.ok())
        return;
    riempiPermesso(report, p);
    const Sessione& s = sessione();
    // Memo8 gets the section name followed by its detail lines joined by newlines. It is written
    // even when riempiPermesso stopped early.
    scrivi(report, 8, s.NomeSezione + s.DatiSezione.join(QLatin1Char('\n')));
}

void ModuliPrestampati::PreparaDonazione(Report& report, const QString& cognome, const QString& nome,
                                         int margineSx, int margineSup) {
    report.carica(QStringLiteral("Donazione"));
    report.impostaTitolo(QStringLiteral("Stampa Foglio Donazione ") + cognome + QLatin1Char(' ') + nome);
    ModelloReport& m = report.modello();
    OggettoModello* secondo = m.oggetto(memo(2));
    OggettoModello* terzo = m.oggetto(memo(3));
    if (!report.ok() || !secondo)
        return;
    // From the paper's edge, in whole units of the template.
    const double x = m.millimetriDaUnita(m.unitaDaMillimetri(margineSx)) - m.margineSinistro;
    secondo->area.moveLeft(x);
    if (!terzo)
        return;
    terzo->area.moveLeft(secondo->area.right() + m.millimetriDaUnita(1));
    // Reached only when Memo3 exists, so a template without it keeps its own top margin.
    report.impostaMargineSuperiore(report.unitaDaMillimetri(margineSup));
}

void ModuliPrestampati::PreparaEsami(Report& report, const QString& cognome, const QString& nome,
                                     int margineSx, int margineSup) {
    report.carica(QStringLiteral("Esami"));
    report.impostaTitolo(QStringLiteral("Stampa Foglio Esami ") + cognome + QLatin1Char(' ') + nome);
    SpostaEsami(report, margineSx, margineSup);
}

void ModuliPrestampati::SpostaEsami(Report& report, int margineSx, int margineSup) {
    if (!report.ok() || !sposta(report, daA(1, 18), margineSx))
        return;
    report.impostaMargineSuperiore(report.unitaDaMillimetri(margineSup));
}

void ModuliPrestampati::RegistraDonatore(Report& report, QSqlDatabase db, int tessera) {
    report.registraDati(QStringLiteral("frDonatori.sqlStampa"),
                        std::make_shared<ColonneGruppo>(
                            db,
                            std::make_shared<DatiSql>(
                                db, QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = :TESSERA"),
                                QVariantMap{{QStringLiteral("TESSERA"), tessera}}),
                            false));
}
