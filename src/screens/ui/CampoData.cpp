#include "CampoData.h"

#include "Messaggio.h"

CampoData::CampoData(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    setMaxLength(10);
    connect(this, &QLineEdit::editingFinished, this, &CampoData::lasciato);
}

// Besides dd/mm/yyyy the day may be typed short, with dots or dashes, or as
// eight digits in a row (15031980), as on the office's forms.
QVariant CampoData::data() const {
    const QString testo = text().trimmed();
    for (const QString& forma :
         {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("d.M.yyyy"),
          QStringLiteral("d-M-yyyy"), QStringLiteral("ddMMyyyy")}) {
        const QDate data = QDate::fromString(testo, forma);
        if (data.isValid())
            return data;
    }
    return QVariant(QMetaType::fromType<QDate>());
}

void CampoData::impostaData(const QVariant& valore) {
    m_memorizzata = valore.toDate();
    setText(m_memorizzata.isValid() ? m_memorizzata.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool CampoData::testoLeggibile() const {
    return text().trimmed().isEmpty() || !data().isNull();
}

// The field shows the date as it is kept: a date typed another way is
// written again as dd/mm/yyyy; a text that is no date is refused with a
// word and the stored date comes back.
void CampoData::lasciato() {
    if (isReadOnly())
        return;
    if (!testoLeggibile()) {
        impostaData(m_memorizzata);
        Messaggio(QStringLiteral("Data non valida: scrivere la data come gg/mm/aaaa."),
                  window()->windowTitle(), Pulsanti::Ok, Icona::Errore);
        setFocus();
        return;
    }
    const QVariant giorno = data();
    if (!giorno.isNull() && text() != giorno.toDate().toString(QStringLiteral("dd/MM/yyyy")))
        setText(giorno.toDate().toString(QStringLiteral("dd/MM/yyyy")));
}
