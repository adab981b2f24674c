#pragma once

#include <QDate>
#include <QLineEdit>
#include <QVariant>

/// An entry field for a date column, typed and shown as dd/mm/yyyy; an empty
/// field is an empty date. A text that is no date is not stored: the field
/// says so when left and shows the stored date again.
class CampoData : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant data READ data WRITE impostaData USER true)
    /// False while the text is neither empty nor a date: the screen's field
    /// mapping then keeps the stored value.
    Q_PROPERTY(bool testoLeggibile READ testoLeggibile)
public:
    explicit CampoData(QWidget* parent = nullptr);

    QVariant data() const;
    void impostaData(const QVariant& valore);
    bool testoLeggibile() const;

private:
    void lasciato();

    QDate m_memorizzata;
};
