#pragma once

#include <QLineEdit>
#include <QVariant>

/// An entry field for a date column, typed and shown as dd/mm/yyyy; an empty
/// field is an empty date.
class CampoData : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant data READ data WRITE impostaData USER true)
public:
    explicit CampoData(QWidget* parent = nullptr);

    QVariant data() const;
    void impostaData(const QVariant& valore);
};
