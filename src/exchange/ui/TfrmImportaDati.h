#pragma once

#include "ImportazioneDati.h"

#include <QSqlDatabase>
#include <QWidget>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

/// "Importa Dati": copies donors, donations and supporters from the old
/// program's dBASE files, once, replacing what the tables hold. The folder
/// of the registers is remembered on this workstation.
class TfrmImportaDati : public QWidget {
    Q_OBJECT
public:
    explicit TfrmImportaDati(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* edCartella;
    QPushButton* butCartella;
    QTableView* dbgDonatori;
    QPushButton* butDonatori;
    QProgressBar* pbDonatori;
    QLineEdit* edDonazioni;
    QPushButton* butCartellaDonazioni;
    QPushButton* butDonazioni;
    QProgressBar* pbDonazioni;
    QPushButton* butSimpatizzanti;
    QProgressBar* pbSimpatizzanti;
    QLineEdit* edFileDati;
    QPushButton* butImportaDati;

    /// Reads the legacy donors of the folder into the grid.
    void caricaDonatori();

    /// Chooses a folder; the program asks with a dialog, tests replace it.
    std::function<QString(const QString& titolo, const QString& attuale)> sceltaCartella;

    inline static const QString kDonazioniIniziale = QStringLiteral("C:\\LUMA\\DONAZIONI\\");

private:
    void importa(ImportazioneDati::Registro registro);
    void importaDati();
    bool confermaSostituzione(ImportazioneDati& importazione, ImportazioneDati::Registro registro);
    void mostraEsito(const QString& nome, const EsitoImportazione& esito);
    void ricordaCartelle();

    QSqlDatabase m_db;
    QStandardItemModel* m_donatori;
};
