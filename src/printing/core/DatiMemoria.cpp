/*
 * Copies the field names, then keeps only the rows whose fields equal every parameter of the same
 * name, comparing both sides as text through Espressione::testoDi, so 5 and "5" match.
 */
#include "DatiMemoria.h"

#include "Espressione.h"

bool DatiMemoria::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    righe.campi = m_righe.campi;
    righe.righe.clear();
    QList<QPair<int, QString>> filtri;
    // Every parameter must name an existing field; an unknown one fails the whole read instead of
    // being ignored.
    for (auto it = parametri.cbegin(); it != parametri.cend(); ++it) {
        const int colonna = m_righe.indice(it.key());
        if (colonna < 0) {
            errore = QStringLiteral("Campo sconosciuto \"%1\" nei parametri").arg(it.key());
            return false;
        }
        filtri.append({colonna, Espressione::testoDi(it.value())});
    }
    for (const QVariantList& riga : m_righe.righe) {
        bool tiene = true;
        for (const auto& [colonna, valore] : filtri)
            tiene = tiene && Espressione::testoDi(riga.value(colonna)) == valore;
        if (tiene)
            righe.righe << riga;
    }
    return true;
}
