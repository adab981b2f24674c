#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

/// The tax code of a donor or supporter about to be saved, against the
/// person's other data and the other donors.
struct EsitoControlloCf {
    QString rifiuto;    ///< a code that cannot be right (form, check character): not saved
    QStringList avvisi; ///< disagreements and codes held by others: the operator may go on
    QString codice;     ///< a valid code typed anew, as it is stored: upper case, no spaces
};

/// A stored code that fails, for the list of "luma donatori verifica-cf".
struct CodiceErrato {
    QString archivio; ///< "donatore", "pensionato", "simpatizzante"
    int numero = 0;   ///< card number, or the supporter's code
    QString nominativo;
    QString codice;
    QString motivo;
};

namespace ControlloCodiceFiscale {

/// The donor's SCODFISC against SCOGNOME, SNOME, SSESSO, DNATO_IL and the
/// codes of the other donors and pensioners (not the one with card number
/// tesseraPropria). Only a code that was typed anew is checked: with
/// `originale` equal to the code nothing is said, so a stored code is never
/// questioned by a save that did not touch it.
EsitoControlloCf Donatore(QSqlDatabase db, const QVariantMap& valori, const QVariant& originale,
                          int tesseraPropria);

/// A supporter's code: form and check character only (the register holds
/// no sex or birth date), and his names.
EsitoControlloCf Simpatizzante(const QVariantMap& valori, const QVariant& originale);

/// The donors and pensioners other than tesseraPropria holding the code,
/// as "12 Rossi Mario (donatore)".
QStringList Titolari(QSqlDatabase db, const QString& codice, int tesseraPropria);

/// Every stored code of donors, pensioners and supporters that fails its
/// form or check character, disagrees with the person's data or is held by
/// more than one donor. Reads only: nothing stored is changed. False with
/// the engine's text when the registers cannot be read.
bool VerificaArchivio(QSqlDatabase db, QList<CodiceErrato>* errati, QString* errore);

/// The question after the warnings.
QString Domanda(const QStringList& avvisi);

} // namespace ControlloCodiceFiscale
