#pragma once

#include "TfrSysDBForm.h"

class QTableView;

/// A list of admissible values of a donor's field (sub-groups 3 and 4): the
/// values are added freely; changing or removing one is confirmed first,
/// since donors carry the value's text.
class TfrElencoValori : public TfrSysDBForm {
    Q_OBJECT
public:
    TfrElencoValori(const QString& nomeMaschera, const QString& titolo, const QString& tabella,
                    const QString& colonna, const QString& modelloStampa, QWidget* parent, QSqlDatabase db);

    QTableView* Griglia;

    void Stampa(ModoStampa modo) override;

    std::optional<Rifiuto> tbSysFormBeforePost() override;
    bool tbSysFormBeforeDelete() override;

private:
    QString m_modelloStampa;
};

class TfrStGruppi3 : public TfrElencoValori {
    Q_OBJECT
public:
    explicit TfrStGruppi3(QWidget* parent = nullptr, QSqlDatabase db = {})
        : TfrElencoValori(QStringLiteral("frStGruppi3"), QStringLiteral("Tabella SottoGruppi Tipo 3"),
                          QStringLiteral("TB_SOTTOGRUPPI3"), QStringLiteral("SSOTTOGRUPPO3"),
                          QStringLiteral("SottoGruppo_3"), parent, db) {}
};

class TfrStGruppi4 : public TfrElencoValori {
    Q_OBJECT
public:
    explicit TfrStGruppi4(QWidget* parent = nullptr, QSqlDatabase db = {})
        : TfrElencoValori(QStringLiteral("frStGruppi4"), QStringLiteral("Tabella SottoGruppi Tipo 4"),
                          QStringLiteral("TB_SOTTOGRUPPI4"), QStringLiteral("SSOTTOGRUPPO4"),
                          QStringLiteral("SottoGruppo_4"), parent, db) {}
};
