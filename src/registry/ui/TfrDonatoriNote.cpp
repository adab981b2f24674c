// The donor's notes: shown read-only on the tab "Note", edited in the
// "Note Donatore" editor and written back into the donor being edited.
#include "EseguiDialogo.h"
#include "StatoDonatore.h"
#include "TestoRtf.h"
#include "TfrDonatori.h"
#include "TfrEditorTesto.h"

#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Notes come back as UTF-8 bytes: RTF from the old program, HTML or plain text from us.
QByteArray byteNote(const QVariant& note) {
    return note.typeId() == QMetaType::QByteArray ? note.toByteArray() : note.toString().toUtf8();
}

} // namespace

void TfrDonatori::mostraNote(const QVariant& note) {
    const QByteArray byte = byteNote(note);
    const QString testo = QString::fromUtf8(byte);
    if (TestoRtf::ERtf(byte))
        edNote->setHtml(TestoRtf::InHtml(byte));
    else if (Qt::mightBeRichText(testo))
        edNote->setHtml(testo);
    else
        edNote->setPlainText(testo);
}

// The edited note is kept as HTML, as the sympathisers' notes are; it is
// saved with the donor, so a donor being browsed is put in edit first.
void TfrDonatori::modificaNoteClick() {
    if (tbSysForm->riga() < 0 || solaConsultazione())
        return;
    const bool perLeNote = !tbSysForm->inModifica();
    if (perLeNote && !tbSysForm->Edit())
        return;
    TfrEditorTesto editor(QStringLiteral("Note Donatore"), this);
    editor.caricaTesto(byteNote(tbSysForm->valore(QStringLiteral("MNOTE"))));
    if (EseguiDialogo(editor) != QDialog::Accepted) {
        if (perLeNote)
            Annulla();
        return;
    }
    const QVariant nuove = editor.reTesto->document()->isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                                 : QVariant(editor.testoHtml());
    tbSysForm->impostaValore(QStringLiteral("MNOTE"), nuove);
    mostraNote(nuove);
}
