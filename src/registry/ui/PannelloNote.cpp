/*
 * Shows a donor's notes read-only and edits them in a separate editor dialog. mostra keeps the raw
 * value in m_note, so modifica hands the editor the stored bytes rather than the rendered display.
 */
#include "PannelloNote.h"

#include "EseguiDialogo.h"
#include "TestoRtf.h"
#include "TfrEditorTesto.h"

#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Notes come back as UTF-8 bytes: RTF from the old program, HTML or plain text from us.
QByteArray byteNote(const QVariant& note) {
    // A byte array is used as it is; any other value is taken through its string form.
    return note.typeId() == QMetaType::QByteArray ? note.toByteArray() : note.toString().toUtf8();
}

} // namespace

PannelloNote::PannelloNote(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnNote"));
    auto* layout = new QVBoxLayout(this);
    edNote = new QTextEdit;
    edNote->setObjectName(QStringLiteral("MNOTE"));
    edNote->setReadOnly(true);
    layout->addWidget(edNote);
    btModificaNote = new QPushButton(QStringLiteral("Modifica Note"));
    btModificaNote->setObjectName(QStringLiteral("btModificaNote"));
    connect(btModificaNote, &QPushButton::clicked, this, &PannelloNote::modificaChiesta);
    layout->addWidget(btModificaNote, 0, Qt::AlignRight);
}

void PannelloNote::mostra(const QVariant& note) {
    m_note = note;
    const QByteArray byte = byteNote(note);
    const QString testo = QString::fromUtf8(byte);
    // RTF is tested first, on the bytes; after that, Qt's rich-text guess picks HTML, and anything
    // else is shown as plain text.
    if (TestoRtf::ERtf(byte))
        edNote->setHtml(TestoRtf::InHtml(byte));
    else if (Qt::mightBeRichText(testo))
        edNote->setHtml(testo);
    else
        edNote->setPlainText(testo);
}

// The edited note is kept as HTML, as the sympathisers' notes are.
std::optional<QVariant> PannelloNote::modifica() {
    TfrEditorTesto editor(QStringLiteral("Note Donatore"), this);
    editor.caricaTesto(byteNote(m_note));
    // Cancel gives nullopt, so the caller can tell it apart from a cleared note, which comes back
    // as a null QString.
    if (EseguiDialogo(editor) != QDialog::Accepted)
        return std::nullopt;
    return editor.reTesto->document()->isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                 : QVariant(editor.testoHtml());
}
