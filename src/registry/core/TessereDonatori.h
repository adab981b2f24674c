#pragma once

#include <QSqlDatabase>
#include <QString>

/// A card number offered to a new donor.
struct PropostaTessera {
    int tessera = 0;    ///< 0 when the database could not be read
    int recuperata = 0; ///< the freed number taken from TB_RECUP_TESS, 0 when none
    QString errore;
};

/// Card numbers (ITESSERA): the proposal for a new donor from the generator
/// or from the freed numbers, and the generator kept one below the next
/// free number.
class TessereDonatori {
public:
    explicit TessereDonatori(QSqlDatabase db);

    /// The number for a new donor: the lowest freed number still unused when
    /// reclaiming is on and there is one, otherwise the generator's next value.
    PropostaTessera Proponi(bool recupero);

    /// Whether a donor holds the number.
    bool Esiste(int tessera);
    /// Whether the number is among the freed ones.
    bool Recuperabile(int tessera);

    /// Sets GEN_TB_DONATORI_ID to the highest card number in use, so the next
    /// proposal is one above it whatever number the last save took.
    [[nodiscard]] bool RipristinaNTessera(QString* errore = nullptr);

private:
    int primaRecuperabile();
    int prossimaDalGeneratore();

    QSqlDatabase m_db;
};
