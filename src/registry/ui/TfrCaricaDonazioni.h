#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QPushButton;
class QStandardItemModel;
class QTableWidget;

/// "Caricamento Donazioni": the donations of a collection day, one donor
/// after the other, with the date and the type chosen once and the reduced
/// checks of batch entry (ProfiloDonazione::Lotto).
class TfrCaricaDonazioni : public QWidget {
    Q_OBJECT
public:
    explicit TfrCaricaDonazioni(QSqlDatabase db, QWidget* parent = nullptr);

    QDateEdit* dtpDataDon;
    QComboBox* dblcTipoDonaz;
    QTableWidget* dbgrDonazioni;
    QComboBox* dblcCodice;
    QComboBox* dblcTessera;
    QComboBox* dblcNominativo;
    QPushButton* btInserisci;

    /// Chooses the donor by card number, as picking him in a drop-down does.
    bool ScegliTessera(int tessera);
    /// "Inserisci": records the donation of the chosen donor; a refusal
    /// keeps him chosen. False when nothing was written.
    bool Inserisci();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void caricaDonatori();
    void aggiornaElenco();
    void donatoreScelto(int riga);
    void scegliDaTesto(QComboBox* elenco, const QString& scritto);
    int tesseraScelta() const;

    QSqlDatabase m_db;
    QStandardItemModel* m_donatori;
    bool m_scegliendo = false;
};
