#pragma once

#include "Intervalli.h"
#include "TfrSysDBForm.h"

class QTableView;

/// "Tabella Intervallo Minimo fraTipo Donazioni": the general intervals;
/// every change reaches the donors who have personalised intervals.
class TfrIntervalli : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrIntervalli(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;

    void Stampa(ModoStampa modo) override;

    void FormCreate() override;
    bool tbSysFormBeforeEdit() override;
    bool tbSysFormBeforeInsert() override;
    void tbSysFormNewRecord() override;
    void tbSysFormAfterPost() override;
    bool tbSysFormBeforeDelete() override;

private:
    Intervalli::Coppia coppiaCorrente() const;
    void avvisaErrore(const QString& errore);

    bool m_inserimento = false;
};
