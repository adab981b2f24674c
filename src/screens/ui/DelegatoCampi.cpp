/*
 * Passes values between a record screen's bound fields and the table's edit role. Note fields
 * (QTextEdit) take HTML or plain text and write back only when their document was modified. Every
 * other field goes through its Qt user property, with byte-array values turned into text first,
 * and a field whose testoLeggibile is false writes nothing back.
 */
#include "DelegatoCampi.h"

#include <QMetaProperty>
#include <QTextDocument>
#include <QTextEdit>

namespace {

QString testo(const QVariant& valore) {
    // Text BLOBs come back as UTF-8 bytes.
    return valore.typeId() == QMetaType::QByteArray ? QString::fromUtf8(valore.toByteArray())
                                                    : valore.toString();
}

} // namespace

void DelegatoCampi::setEditorData(QWidget* campo, const QModelIndex& indice) const {
    const QVariant valore = indice.data(Qt::EditRole);
    if (auto* note = qobject_cast<QTextEdit*>(campo)) {
        const QString contenuto = testo(valore);
        if (Qt::mightBeRichText(contenuto))
            note->setHtml(contenuto);
        else
            note->setPlainText(contenuto);
        // Clearing the modified flag after loading makes the document itself the change marker
        // that setModelData checks, so leaving an untouched note writes nothing.
        note->document()->setModified(false);
        return;
    }
    const QMetaProperty proprieta = campo->metaObject()->userProperty();
    if (!proprieta.isValid())
        return;
    // A null column writes a default value of the property's own type: an invalid QDate empties a
    // CampoData, and an empty string selects "non chiesto" in a SceltaConsenso.
    if (valore.isNull())
        proprieta.write(campo, QVariant(proprieta.metaType()));
    else if (valore.typeId() == QMetaType::QByteArray)
        proprieta.write(campo, testo(valore));
    else
        proprieta.write(campo, valore);
}

void DelegatoCampi::setModelData(QWidget* campo, QAbstractItemModel* modello,
                                 const QModelIndex& indice) const {
    if (auto* note = qobject_cast<QTextEdit*>(campo)) {
        if (note->document()->isModified())
            modello->setData(indice, note->toHtml());
        return;
    }
    // A field that cannot read what was typed (a date that is no date)
    // keeps the stored value; the field itself tells the operator.
    const QVariant leggibile = campo->property("testoLeggibile");
    if (leggibile.isValid() && !leggibile.toBool())
        return;
    const QMetaProperty proprieta = campo->metaObject()->userProperty();
    if (proprieta.isValid())
        modello->setData(indice, proprieta.read(campo));
}
