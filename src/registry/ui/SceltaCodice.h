#pragma once

#include <QComboBox>
#include <QVariant>

/// A drop-down bound to a code column: shows descriptions, gives back the
/// code of the one chosen; the first, empty entry is no code.
class SceltaCodice : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant codice READ codice WRITE impostaCodice USER true)
public:
    explicit SceltaCodice(QWidget* parent = nullptr);

    void aggiungi(const QVariant& codice, const QString& descrizione);
    QVariant codice() const;
    void impostaCodice(const QVariant& codice);
};
