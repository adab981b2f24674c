#pragma once

#include "TfrSysDBForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTimer;

/// "Nuclei Famigliari": the heads of family one at a time, their members,
/// and the donors that can be added to the family.
class TfrNucleiFamigl : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrNucleiFamigl(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* grdFamigliari;
    QComboBox* cbTessera;
    QComboBox* cbCodice;
    QComboBox* cbCognome;
    QLabel* lblNome;
    QPushButton* btAggiungi;
    QPushButton* btRimuovi;
    QLineEdit* edCercaTessera;
    QLineEdit* edCercaCodice;
    QLineEdit* edCercaCognome;
    QLineEdit* edCercaFamigliare;

    /// The donor chosen in the drop-downs (card number), 0 when none.
    int donatoreScelto() const;
    /// Chooses a donor offered for adding; any other card clears the choice.
    void scegliDonatore(int tessera);
    /// "Aggiungi ": the chosen donor joins the current head's family.
    void Aggiungi();
    /// "Rimuovi": the member selected in the grid leaves the family.
    void Rimuovi();
    /// Moves to the head of the family the donor belongs to (or to him).
    bool vaiAlCapoDi(int tessera);

    void FormShow() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* campoCapo(class QGridLayout* griglia, int riga, int colonna, const QString& etichetta,
                         const QString& campo);
    QLineEdit* casellaRicerca(const QString& segnaposto, const QString& campo);
    QString condizioneGruppo() const;
    void leggiCandidati();
    void aggiornaFamigliari();
    void rileggi();
    void tesseraDigitata();

    QSqlQueryModel* m_famigliari;
    QSqlQueryModel* m_candidati;
    int m_ordineCandidati = 2; // by surname until a drop-down is entered
    /// A card typed that is not among the donors offered (a member of
    /// another family): chosen, so that "Aggiungi " tells why he cannot join.
    int m_tesseraFuoriElenco = 0;
};
