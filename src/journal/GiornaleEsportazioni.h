#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

/// Operation carried by a journal row, as the provincial office reads it.
enum class Operazione {
    Inserimento,  ///< "I"
    Modifica,     ///< "E"
    Cancellazione ///< "D"
};

/// Kind of a donor-registry journal row.
enum class TipoRiga {
    Donatore, ///< "T", identified by INUMDONATORE
    Donazione ///< "Z", identified by INUMDONAZIONE
};

/// Who writes the rows and when: the section code and the operator's group
/// (both from the session in the program), and the date of writing.
struct ContestoGiornale {
    int idSezione = 0;
    int idGruppo = 0;
    QDate oggi; ///< date of writing; empty = the workstation's date at the moment of writing

    /// The section and group of the running session.
    static ContestoGiornale dallaSessione();
};

/// The export journal TB_ESPORTAZIONI: one row for every change the
/// provincial office must learn of. Donor and donation values are read from
/// the stored rows by the very statement that writes the journal row, so a
/// pending edit on a screen never reaches the office. New rows keep the
/// column default of SINVIATO (pending).
class GiornaleEsportazioni {
public:
    /// SINVIATO of a row not yet sent.
    static const QString kNonInviato;
    /// SINVIATO of a row taken into a sending that has not finished.
    static const QString kInInvio;

    GiornaleEsportazioni(QSqlDatabase db, const ContestoGiornale& contesto);

    /// Writes a donor row ("T", id = INUMDONATORE) or a donation row ("Z",
    /// id = INUMDONAZIONE) dated with the date of writing. A "T"/"D" row needs
    /// no stored donor (it follows the delete); a "Z"/"D" row must be written
    /// before the donation is deleted, as it carries the donation's type.
    /// When the row cannot be written the donor or donation gets BERRESPORT =
    /// "S" and the operator is told through Messaggio; the change that caused
    /// the row stays. Returns whether the row was written.
    bool RegistraEsportazione(TipoRiga tipo, int id, Operazione operazione);

    /// Batch entry: a "Z"/"I" row for the donation, dated with the donation's
    /// own date. Failure handled as in RegistraEsportazione().
    bool ScriviTabEsportazioni(int numDonazione);

    /// A "Z"/"I" row for every donation dated from the day given, each
    /// dated with its donation, in one statement. Returns the rows written,
    /// or -1 when the statement failed (nothing written).
    int RegistraDonazioniDal(const QDate& dal);

    /// "Esp. Web": a "T"/"I" row for every donor, in one statement, so a
    /// failure writes nothing; then every donor is marked and the operator
    /// told once. Returns the number of rows written, or -1 on failure.
    int EsportaTuttiIDonatori();

    /// The section row "P" with the president's name and mobile number,
    /// replacing the section's earlier one whether sent or not. Delete and
    /// insert share one transaction, so a refused insert keeps the earlier
    /// row; the caller must have no transaction open. On failure returns
    /// false with the engine's message in errore.
    [[nodiscard]] bool ScriviRigaSezione(const QString& presidente, const QString& cellulare, QString* errore);

private:
    QDate dataScrittura() const;
    [[nodiscard]] bool scriviDonatore(int numDonatore, Operazione operazione, QString* errore);
    [[nodiscard]] bool scriviDonazione(int numDonazione, Operazione operazione, bool dataDellaDonazione, QString* errore);
    void segnalaErrore(TipoRiga tipo, int id, const QString& errore);

    QSqlDatabase m_db;
    ContestoGiornale m_contesto;
};
