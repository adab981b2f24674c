/*
 * Runs the "storico" command: lists the recorded changes for one card number, optionally narrowed
 * by dates and operator. --tessera and the optional --dal/--al dates are checked first, so no
 * connection is made on a usage mistake. LetturaStorico::Leggi fills a list of VoceStorico
 * entries. These are either written to a CSV file, which replaces the screen listing, or printed
 * one per line.
 */
#include "ComandiStorico.h"

#include "FileCsv.h"
#include "LetturaStorico.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QVariant>

namespace {

// An absent option leaves *data as it was and succeeds; a present one that neither format accepts,
// such as "2026-13-01", reports a usage mistake and gives false.
bool dataOpzionale(Contesto& c, const QString& nome, QDate* data) {
    if (!c.ha(nome))
        return true;
    *data = DataDaRiga(c.valore(nome));
    if (data->isValid())
        return true;
    UsoErrato(c, QStringLiteral("--%1 vuole una data (AAAA-MM-GG o gg/mm/aaaa).").arg(nome));
    return false;
}

// A null value prints as "-", so a field that had no value differs from one holding empty text.
QString testoValore(const QVariant& valore) {
    return valore.isNull() ? QStringLiteral("-") : valore.toString();
}

int storico(Contesto& c) {
    FiltroStorico filtro;
    // The checks stop at the first failing one; each helper has already written its own message.
    if (!NumeroPositivo(c, QStringLiteral("tessera"), &filtro.tessera) ||
        !dataOpzionale(c, QStringLiteral("dal"), &filtro.dal) ||
        !dataOpzionale(c, QStringLiteral("al"), &filtro.al))
        return kUsoErrato;
    // The filter is set only when the option is given: an empty --operatore is allowed and, per
    // its help, asks for changes with no operator.
    if (c.ha(QStringLiteral("operatore")))
        filtro.operatore = c.valore(QStringLiteral("operatore")).trimmed();
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QList<VoceStorico> voci;
    QString errore;
    if (!LetturaStorico::Leggi(dataMod.DB(), filtro, &voci, &errore)) {
        c.err << "Lettura dello storico non riuscita: " << errore << Qt::endl;
        return kFallito;
    }
    const QString csv = c.valore(QStringLiteral("csv"));
    // With --csv nothing is listed on screen, and the count is reported even when it is 0.
    if (!csv.isEmpty()) {
        if (!FileCsv::Scrivi(csv, LetturaStorico::IntestazioneCsv(), LetturaStorico::RigheCsv(voci),
                             &errore)) {
            c.err << "File " << csv << " non scritto: " << errore << Qt::endl;
            return kFallito;
        }
        c.out << "Righe dello storico scritte in " << csv << ": " << voci.size() << Qt::endl;
        return kRiuscito;
    }
    // The message names only the card, even when the dates or operator narrowed the result.
    if (voci.isEmpty()) {
        c.out << "Nessuna modifica registrata per la tessera " << filtro.tessera << "." << Qt::endl;
        return kRiuscito;
    }
    // Each line shows the moment, operator@station, the operation and table, the key in brackets,
    // then the field with old -> new.
    for (const VoceStorico& v : voci) {
        c.out << v.momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
              << LetturaStorico::NomeOperatore(v.operatore) << "@" << v.postazione << "  "
              << LetturaStorico::NomeOperazione(v.operazione) << " " << LetturaStorico::NomeTabella(v.tabella)
              << " (" << v.chiave << ")  " << v.campo << ": " << testoValore(v.vecchio) << " -> "
              << testoValore(v.nuovo) << Qt::endl;
    }
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiStorico() {
    return {
        {{QStringLiteral("storico")},
         QStringLiteral("le modifiche ai dati di un donatore (anagrafica, donazioni, benemerenze, consegne, "
                        "abilitazioni, intervalli), dalla più recente"),
         {{QStringLiteral("tessera"), true, QStringLiteral("numero di tessera del donatore")},
          {QStringLiteral("dal"), true, QStringLiteral("dalla data (compresa)")},
          {QStringLiteral("al"), true, QStringLiteral("alla data (compresa)")},
          {QStringLiteral("operatore"), true,
           QStringLiteral("solo le modifiche dell'operatore (vuoto: quelle senza operatore)"), true},
          {QStringLiteral("csv"), true, QStringLiteral("file CSV da scrivere (UTF-8, virgole)")}},
         storico},
    };
}
