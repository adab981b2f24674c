#pragma once

#include "TfrSysDBForm.h"

#include <optional>

class DelegatoPassword;
class QPushButton;
class QTableView;

/// "Gestione Utenti": the operators, their passwords and levels. Passwords
/// are stored as one-way hashes; a row saved without a new password keeps
/// the one it had. Only a level-0 operator may change them: for anybody
/// else the screen is for consultation, whatever code opened it.
class TfrPassWord : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrPassWord(QWidget* parent = nullptr, QSqlDatabase db = {});

    QTableView* Griglia;
    DelegatoPassword* delegatoPassword;
    /// "Codice di servizio...": the section's own service code (level 0 only).
    QPushButton* btCodiceServizio;

    /// The password typed for the row being edited, as if typed in the grid.
    void digitaPassword(const QString& password);

    void FormCreate() override;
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
