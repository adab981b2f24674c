#pragma once

#include "DatabaseDiProva.h"

#include <QStringList>

/// Three donors and their donations, milestones and awards, shared by the
/// list suites:
/// - 1 Rossi, group A Rh + Cc K-, active, Cassino, section group 1, enrolled 10/2/2024;
///   D 1/3/2024, P 10/4/2024, D 20/6/2024 (progressive 1, 2, 3);
/// - 2 Bianchi, no blood group, on exams, Aquino, section group 2, enrolled 2023;
///   D 1/3/2024, D 1/7/2024, E 1/8/2024 (1, 2, not counted);
/// - 3 Verdi, group 0, suspended, Pignataro, section group 1, enrolled 30/11/2024;
///   D 1/12/2023, P 1/3/2024 (1, 2).
/// Milestones "Bronzo" 2, "Argento" 3, "Oro" 10; awards handed over: Rossi
/// "Bronzo" on 1/5/2024, Bianchi "Bronzo" on 1/9/2024 (Rossi's "Argento" is not).
/// Section 7 has groups 1 "Centro" and 2 "Valle".
namespace FixtureElenchi {

inline bool Riempi(DatabaseDiProva& db) {
    const QStringList sql{
        "INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) VALUES (1, 'C', 1)",
        "INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) VALUES (2, 'c', 2)",
        "INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (7, 1, 'Centro')",
        "INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (7, 2, 'Valle')",
        "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCITTA, IDSGRUPPO, SRH, "
        "IDSOTTOGR1_1, IDSOTTOGR1_2, SSOTTOGR2, IDSTATO, DISCRIZIONE, IDGRUPPOSEZIONE) VALUES "
        "(1, 101, 'ROSSI', 'MARIO', 'VIA ROMA 1', 'CASSINO', 'A', '+', 1, 2, 'K-', 'A', '2024-02-10', 1)",
        "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCITTA, IDSTATO, "
        "DISCRIZIONE, IDGRUPPOSEZIONE) VALUES (2, 102, 'BIANCHI', 'ANNA', 'VIA PO 2', 'AQUINO', 'E', "
        "'2023-05-01', 2)",
        "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCITTA, IDSGRUPPO, "
        "IDSTATO, "
        "DISCRIZIONE, IDGRUPPOSEZIONE) VALUES (3, 103, 'VERDI', 'LUCA', 'VIA PIAVE 3', 'PIGNATARO', '0', "
        "'S', '2024-11-30', 1)",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-03-01', 'D')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-04-10', 'P')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-06-20', 'D')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (2, '2024-03-01', 'D')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (2, '2024-07-01', 'D')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (2, '2024-08-01', 'E')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (3, '2023-12-01', 'D')",
        "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (3, '2024-03-01', 'P')",
        "INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, INUMDONAZIONI) VALUES (1, 'Bronzo', 2)",
        "INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, INUMDONAZIONI) VALUES (2, 'Argento', 3)",
        "INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, INUMDONAZIONI) VALUES (3, 'Oro', 10)",
        "INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, SBENEMERENZA) VALUES "
        "(1, 1, 'S', '2024-05-01', 'Bronzo')",
        "INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, SBENEMERENZA) VALUES "
        "(1, 2, 'N', 'Argento')",
        "INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, SBENEMERENZA) VALUES "
        "(2, 1, 'S', '2024-09-01', 'Bronzo')",
    };
    for (const QString& istruzione : sql)
        if (!db.esegui(istruzione))
            return false;
    return true;
}

} // namespace FixtureElenchi
