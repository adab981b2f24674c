#pragma once

#include "TfrSysDBForm.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QTextEdit;

/// "Scheda Simpatizzante": one supporter at a time, with two boxes that find
/// a supporter by surname or by name as the operator types.
class TfrSimpatizzanti : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrSimpatizzanti(QWidget* parent = nullptr, QSqlDatabase db = {});

    /// The entry fields by column name.
    QHash<QString, QWidget*> campi;
    QCheckBox* ckSedeLuma;
    QTextEdit* edNote;
    QLineEdit* edCercaCognome;
    QLineEdit* edCercaNome;

    void FormShow() override;
    /// Asks what to print: this supporter's sheet, the sheets or the list of
    /// the supporters chosen in the print filter.
    void Stampa(ModoStampa modo) override;
    void tbSysFormNewRecord() override;
    bool tbSysFormBeforeEdit() override;
    /// The tax code typed anew is checked: a wrong one is refused, one that
    /// disagrees with the names is saved only if the operator says so.
    std::optional<Rifiuto> tbSysFormBeforePost() override;

private:
    QLineEdit* aggiungiCampo(class QGridLayout* griglia, int riga, int colonna, const QString& etichetta,
                             const QString& campo, int lunghezza);
    void adattaAlloStato();
    void cerca(const QString& campo, const QString& testo);

    QVariant m_codiceFiscalePrima; ///< the stored code when the edit began; null for a new row
};
