#pragma once

#include "TfrSysDBForm.h"

#include <optional>

class DelegatoPassword;
class QTableView;

/// "Gestione Utenti": the operators, their passwords and levels. Passwords
/// are stored as one-way hashes; a row saved without a new password keeps
/// the one it had.
class TfrPassWord : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrPassWord(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;
    DelegatoPassword* delegatoPassword;

    /// The password typed for the row being edited, as if typed in the grid.
    void digitaPassword(const QString& password);

    bool tbSysFormBeforeEdit() override;
    bool tbSysFormBeforeInsert() override;
    std::optional<Rifiuto> tbSysFormBeforePost() override;
    void tbSysFormAfterPost() override;
    void tbSysFormAfterCancel() override;
    bool tbSysFormBeforeDelete() override;

private:
    void vaiAllaColonna(const QString& colonna);

    QString m_codiceVecchio;
    std::optional<QString> m_passwordNuova;
};
