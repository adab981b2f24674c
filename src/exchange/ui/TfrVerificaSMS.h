#pragma once

#include <QWidget>

#include <functional>

class GatewaySms;
class QPlainTextEdit;
class QPushButton;

/// "Verifica funzionalità Invio SMS": the account's credit and the messages
/// of the last 30 days, as the gateway tells them.
class TfrVerificaSMS : public QWidget {
    Q_OBJECT
public:
    explicit TfrVerificaSMS(QWidget* parent = nullptr);

    QPushButton* butVerifica;
    QPlainTextEdit* reVerifica;

    /// The gateway with the section's account; tests give their own.
    std::function<GatewaySms()> gateway;

    /// The text of the box shown when the gateway cannot be reached.
    static QString AvvisoIrraggiungibile();

private:
    void verifica();
};
