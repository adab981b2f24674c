#pragma once

#include <QWidget>

class QTextEdit;

/// A centimetre ruler over a text editor, from the left edge of its text.
class RigheloTesto : public QWidget {
    Q_OBJECT
public:
    explicit RigheloTesto(QTextEdit* testo, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {200, 22}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QTextEdit* m_testo;
};
