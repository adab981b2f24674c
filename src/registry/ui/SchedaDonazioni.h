#pragma once

#include "ControlliDonazione.h"
#include "RegoleDonazione.h"

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

class NavigatoreDB;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

/// The tab "Donazioni" of the donor screen: the donor's donations in date
/// order, entered, changed and deleted one at a time through its own
/// navigator, with every check of the donation rules (SalvataggioDonazione),
/// and the next date each counting type may be given.
class SchedaDonazioni : public QWidget {
    Q_OBJECT
public:
    explicit SchedaDonazioni(QSqlDatabase db, QWidget* parent = nullptr);

    QTableWidget* grdDonazioni;
    NavigatoreDB* dbNavDettagli;

    /// Shows the donations of the donor (0: none), back to browsing.
    void carica(int tessera);
    /// The donor whose donations are shown: the buttons follow the donation
    /// rules (RegoleDonazione); nothing while the donor himself is being
    /// edited, so that a refresh after a save loses none of his changes.
    void impostaDonatore(const DonatoreDonazioni& donatore, bool donatoreInModifica);

    bool inModifica() const { return m_riga >= 0; }
    QDateEdit* editorData() const { return m_data; }
    QComboBox* editorTipo() const { return m_tipo; }
    QLineEdit* editorNote() const { return m_note; }
    /// INUMDONAZIONE of the current row, 0 for none or a new one.
    int numeroCorrente() const;

    void Nuova();
    void Modifica();
    /// Checks and writes the donation; false leaves it in edit.
    bool Salva();
    void Annulla();
    /// After the confirmation; false when nothing was deleted.
    bool Elimina();

signals:
    /// A donation was saved: the one place where what follows a save (the
    /// labels of a donation of today) is hooked.
    void donazioneSalvata(int numero, const QDate& data, const QString& tipo);
    /// Totals and state of the donor changed in the database.
    void donatoreCambiato();
    /// The next eligible dates and the year's donations, read again.
    void prossimeLette(const QString& testo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QList<QWidget*> editori() const;
    void posizionaEditori();
    void premuto(int pulsante);
    void tipoScelto();
    void abilitaPulsanti();
    void mostraProssime();
    void apriEditori(int riga, const QDate& data, const QString& tipo, const QString& note);
    void chiudiEditori();

    QSqlDatabase m_db;
    int m_tessera = 0;
    int m_riga = -1;  ///< row in insert or edit, -1 while browsing
    int m_numero = 0; ///< INUMDONAZIONE of the row in edit, 0 for a new one
    DonatoreDonazioni m_donatore;
    bool m_bloccata = false;
    QDateEdit* m_data = nullptr;
    QComboBox* m_tipo = nullptr;
    QLineEdit* m_note = nullptr;
};
