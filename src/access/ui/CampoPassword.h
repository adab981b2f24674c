#pragma once

#include <QLineEdit>

/// A masked entry for passwords and codes: Enter presses the dialog's button
/// like any line edit, the text never shows.
class CampoPassword : public QLineEdit {
public:
    explicit CampoPassword(int lunghezzaMassima, QWidget* parent = nullptr) : QLineEdit(parent) {
        setEchoMode(QLineEdit::Password);
        setMaxLength(lunghezzaMassima);
        setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
};
