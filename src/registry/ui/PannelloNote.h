#pragma once

#include <QVariant>
#include <QWidget>

#include <optional>

class QPushButton;
class QTextEdit;

/// The tab "Note" of the donor screen: the donor's notes, read-only, and
/// "Modifica Note", which opens them in the "Note Donatore" editor.
class PannelloNote : public QWidget {
    Q_OBJECT
public:
    explicit PannelloNote(QWidget* parent = nullptr);

    /// Shows the notes as stored: RTF from the old program, HTML or plain text.
    void mostra(const QVariant& note);
    /// Opens the editor on the notes shown. The notes to store when the
    /// operator confirms (kept as HTML, a null text for none); nothing when
    /// he cancels.
    std::optional<QVariant> modifica();

    QTextEdit* edNote;
    QPushButton* btModificaNote;

signals:
    /// "Modifica Note" was clicked: the screen puts the donor in edit first.
    void modificaChiesta();

private:
    QVariant m_note;
};
