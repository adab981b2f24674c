#pragma once

#include "ControlliDonatore.h"
#include "GiornaleEsportazioni.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

/// A group of the section a donor can be moved to.
struct GruppoSezione {
    int id = 0;
    QString nome;
};

/// What happens to a stored donor outside the save: delete, verification, the moves between the archives and
/// between section groups. Each action is one transaction; the journal rows
/// it writes keep their own failure handling.
class ArchivioDonatori {
public:
    ArchivioDonatori(QSqlDatabase db, const ContestoGiornale& contesto);

    /// Deletes the donor with his enablement, delivery and award rows and
    /// writes his "T"/"D" journal row. His donations stay until a new donor
    /// takes the number.
    [[nodiscard]] bool Elimina(int tessera, QString* errore);

    /// An insert given up: the generator goes back to the highest number in
    /// use and the number's enablement rows go.
    [[nodiscard]] bool AnnullaInserimento(int tessera, QString* errore);

    /// "Verificato" ticked or cleared: the flag and its journal row, "I" when
    /// verified, "D" when not.
    [[nodiscard]] bool Verifica(int tessera, bool verificato, QString* errore);

    /// Only the journal row of the verification, for a screen that saves the
    /// flag with the record. False when the row could not be written: the
    /// journal has then marked the donor and told the operator, and the
    /// change stands, as for every journal row.
    bool RegistraVerifica(int tessera, bool verificato);

    /// "-> Pensionati" / "-> Donatori". The journal row goes first, so a
    /// pensioner moved back is announced with the state "P"; he comes back
    /// active and unverified.
    [[nodiscard]] bool Sposta(int tessera, Archivio verso, QString* errore);

    /// The other real groups of the section: neither the operator's own nor 0.
    QList<GruppoSezione> GruppiSezione(int idSezione, int gruppoOperatore);

    /// Moves the donor to another group of the section and writes his journal
    /// row with the operation given (the last one the screen set).
    [[nodiscard]] bool CambiaGruppo(int tessera, int gruppo, Operazione operazione, QString* errore);

    /// The donor's INUMDONATORE, 0 when there is no such donor.
    int NumeroDonatore(int tessera);

    /// The refusal for an action on a card number no donor holds.
    static RifiutoDonatore NonTrovato(int tessera);

private:
    QSqlDatabase m_db;
    ContestoGiornale m_contesto;
};
