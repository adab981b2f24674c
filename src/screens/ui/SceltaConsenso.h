#pragma once

#include <QComboBox>

/// A consent on the screen: "non chiesto", "sì", "no", stored as empty,
/// "S" and "N". The stored value is the widget's user property, so the
/// screen's field mapping reads and writes it like any other field.
class SceltaConsenso : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString valore READ valore WRITE impostaValore USER true)
public:
    explicit SceltaConsenso(QWidget* parent = nullptr);

    QString valore() const;
    void impostaValore(const QString& valore);
};
