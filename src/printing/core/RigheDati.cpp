/*
 * Looks up a field's column in a data set's rows.
 */
#include "RigheDati.h"

int RigheDati::indice(const QString& campo) const {
    for (int i = 0; i < campi.size(); ++i)
        if (campi[i].compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
