/*
 * Edits the password column with a masked field, writes only asterisks into the model, and hands
 * the typed text to the screen through passwordDigitata.
 */
#include "DelegatoPassword.h"

#include "CampoPassword.h"
#include "RegoleOperatori.h"

QWidget* DelegatoPassword::createEditor(QWidget* genitore, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    // One more than allowed, so that a password too long is told apart.
    return new CampoPassword(RegoleOperatori::kLunghezzaMassima + 1, genitore);
}

void DelegatoPassword::setEditorData(QWidget* editor, const QModelIndex&) const {
    // The model holds asterisks, not the password, so editing always starts from an empty field.
    static_cast<CampoPassword*>(editor)->clear();
}

void DelegatoPassword::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                    const QModelIndex& indice) const {
    const QString password = static_cast<CampoPassword*>(editor)->text();
    if (password.isEmpty())
        return;
    modello->setData(indice, RegoleOperatori::Asterischi(password));
    emit passwordDigitata(indice.row(), password);
}
