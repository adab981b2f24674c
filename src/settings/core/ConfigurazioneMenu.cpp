/*
 * Defines a fixed list of menu switches and reads or writes their visibility flags. Voci is the
 * one list that both Leggi and Scrivi iterate. voceDiMenu picks the table: TB_SYSVOCIMENU by
 * IDVOCE when true, otherwise TB_SYSMENU by IDMENU. Leggi merges both tables into one map keyed by
 * number. Scrivi updates every switch present in the map inside one Transazione and confirms only
 * after all updates succeed.
 */
#include "ConfigurazioneMenu.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace ConfigurazioneMenu {

QList<Voce> Voci() {
    // The numbers differ between menus and entries, so one map can hold switches from both tables.
    return {{4, false, QStringLiteral("Menù Tabelle")},  {5, false, QStringLiteral("Menù Anagrafiche")},
            {6, false, QStringLiteral("Menù Acquisti")}, {7, false, QStringLiteral("Menù Ordini")},
            {8, false, QStringLiteral("Menù Vendite")},  {804, true, QStringLiteral("Preventivi")},
            {805, true, QStringLiteral("Ricevute")},     {9, false, QStringLiteral("Menù Stampe")},
            {901, true, QStringLiteral("Etichette")},    {902, true, QStringLiteral("Inventaro")},
            {903, true, QStringLiteral("Listini")},      {904, true, QStringLiteral("Buste")},
            {11, false, QStringLiteral("Menù Gestione")}};
}

QMap<int, bool> Leggi(QSqlDatabase db) {
    QMap<int, bool> accese;
    // Every known switch starts off, so a switch without a row, or with a failed query, reads as
    // off.
    for (const Voce& voce : Voci())
        accese.insert(voce.numero, false);
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT IDMENU, BVISIBILE FROM TB_SYSMENU"))) {
        while (q.next()) {
            // Ids not listed in Voci are ignored. BVISIBILE is trimmed before comparing, so "S "
            // counts as on and any other value as off.
            if (accese.contains(q.value(0).toInt()))
                accese[q.value(0).toInt()] = q.value(1).toString().trimmed() == QLatin1String("S");
        }
    }
    if (q.exec(QStringLiteral("SELECT IDVOCE, BVISIBILE FROM TB_SYSVOCIMENU"))) {
        while (q.next()) {
            if (accese.contains(q.value(0).toInt()))
                accese[q.value(0).toInt()] = q.value(1).toString().trimmed() == QLatin1String("S");
        }
    }
    return accese;
}

bool Scrivi(QSqlDatabase db, const QMap<int, bool>& accese, QString* errore) {
    Transazione transazione(db);
    for (const Voce& voce : Voci()) {
        // Switches absent from the map keep their stored value.
        if (!accese.contains(voce.numero))
            continue;
        QSqlQuery q(db);
        q.prepare(voce.voceDiMenu ? QStringLiteral("UPDATE TB_SYSVOCIMENU SET BVISIBILE = ? WHERE IDVOCE = ?")
                                  : QStringLiteral("UPDATE TB_SYSMENU SET BVISIBILE = ? WHERE IDMENU = ?"));
        // Visibility is stored as "S" or "N".
        q.addBindValue(accese.value(voce.numero) ? QStringLiteral("S") : QStringLiteral("N"));
        q.addBindValue(voce.numero);
        // An UPDATE matching no row succeeds without changing anything. A real failure returns
        // before conferma(), so the earlier updates are not confirmed.
        if (!q.exec()) {
            *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    if (!transazione.conferma()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

} // namespace ConfigurazioneMenu
