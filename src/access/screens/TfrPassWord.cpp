/*
 * Operator maintenance screen on TB_PASSWORD, built on TfrSysDBForm's table and hooks. A typed
 * password reaches m_passwordNuova through the grid delegate or digitaPassword, and is reset when
 * an edit or insert starts and after a post or cancel. Before posting, the row is checked by
 * RegoleOperatori::Controlla, and only a newly typed password is hashed into SPASSWORD, so a row
 * saved without one keeps its stored hash. Deletion is refused unless another level-0 operator
 * remains.
 */
#include "TfrPassWord.h"

#include "Accesso.h"
#include "DelegatoPassword.h"
#include "EseguiDialogo.h"
#include "HashPassword.h"
#include "Messaggio.h"
#include "RegoleOperatori.h"
#include "Sessione.h"
#include "TCodiceServizioDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QLabel>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitolo = QStringLiteral("Gestione Utenti");

// Levels are whole numbers from 0 (every right) to 9.
class DelegatoLivello : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* livello = new QSpinBox(genitore);
        livello->setRange(0, 9);
        return livello;
    }
};

} // namespace

TfrPassWord::TfrPassWord(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frPassWord"), parent, db) {
    setWindowTitle(kTitolo);
    pnSysDbForm->setText(QStringLiteral("GESTIONE UTENTI"));
    btnLevel->hide();
    tbSysForm->setTable(QStringLiteral("TB_PASSWORD"));
    const QList<CampoMaschera> colonne{{QStringLiteral("SCODOPERATORE"), QStringLiteral("Cod. Operatore")},
                                       {QStringLiteral("SPASSWORDHIDE"), QStringLiteral("Password")},
                                       {QStringLiteral("ILIVELLOUTE"), QStringLiteral("Livello Utente")}};
    for (const CampoMaschera& colonna : colonne)
        tbSysForm->setHeaderData(tbSysForm->fieldIndex(colonna.nome), Qt::Horizontal, colonna.etichetta);
    // Only the code and level columns are passed; the password column is left out.
    impostaCampi({colonne.first(), colonne.last()});
    impostaOrdini({{QStringLiteral("Codice"), QStringLiteral("SCODOPERATORE")},
                   {QStringLiteral("Livello"), QStringLiteral("ILIVELLOUTE")}});

    Griglia = new QTableView;
    Griglia->setObjectName(QStringLiteral("Griglia"));
    layoutCorpo()->addWidget(Griglia);
    collegaGriglia(Griglia);
    // SPASSWORD holds the hash and is never shown. The grid shows SPASSWORDHIDE instead, moved to
    // the second visual position.
    Griglia->hideColumn(tbSysForm->fieldIndex(QStringLiteral("SPASSWORD")));
    Griglia->horizontalHeader()->moveSection(tbSysForm->fieldIndex(QStringLiteral("SPASSWORDHIDE")), 1);
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("SCODOPERATORE")), 220);
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("SPASSWORDHIDE")), 160);
    delegatoPassword = new DelegatoPassword(this);
    Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QStringLiteral("SPASSWORDHIDE")),
                                      delegatoPassword);
    Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QStringLiteral("ILIVELLOUTE")),
                                      new DelegatoLivello(this));
    // The row number is ignored: the password belongs to the row being edited and stays only in
    // memory until the post hashes it.
    connect(delegatoPassword, &DelegatoPassword::passwordDigitata, this,
            [this](int, const QString& password) { m_passwordNuova = password; });

    btCodiceServizio = new QPushButton(QStringLiteral("Codice di servizio..."));
    btCodiceServizio->setObjectName(QStringLiteral("btCodiceServizio"));
    btCodiceServizio->setToolTip(QStringLiteral("Sceglie il codice di servizio della sezione"));
    connect(btCodiceServizio, &QPushButton::clicked, this, [this] {
        TCodiceServizioDlg dialogo(this->db(), this);
        EseguiDialogo(dialogo);
    });
    auto* riga = new QHBoxLayout;
    riga->addWidget(btCodiceServizio);
    riga->addStretch();
    layoutCorpo()->addLayout(riga);
    resize(620, 420);
}

void TfrPassWord::FormCreate() {
    TfrSysDBForm::FormCreate();
    // For an operator without administration rights, the minimum level is brought down to at most
    // 0 and the service code button is disabled.
    const bool amministratore = Accesso::AmministrazioneConsentita(sessione().LivelloOperatore);
    if (!amministratore)
        impostaLivelloMinimo(qMin(livelloMinimo(), 0));
    btCodiceServizio->setEnabled(amministratore);
}

void TfrPassWord::digitaPassword(const QString& password) {
    tbSysForm->impostaValore(QStringLiteral("SPASSWORDHIDE"), RegoleOperatori::Asterischi(password));
    m_passwordNuova = password;
}

bool TfrPassWord::tbSysFormBeforeEdit() {
    if (!TfrSysDBForm::tbSysFormBeforeEdit())
        return false;
    // Kept from before the edit so the duplicate check can exclude the row's own code even if the
    // operator changes it.
    m_codiceVecchio = tbSysForm->valore(QStringLiteral("SCODOPERATORE")).toString();
    m_passwordNuova.reset();
    Griglia->setFocus();
    return true;
}

bool TfrPassWord::tbSysFormBeforeInsert() {
    if (!TfrSysDBForm::tbSysFormBeforeInsert())
        return false;
    // A new row has no former code, so every existing code counts as a duplicate.
    m_codiceVecchio.clear();
    m_passwordNuova.reset();
    Griglia->setFocus();
    return true;
}

std::optional<Rifiuto> TfrPassWord::tbSysFormBeforePost() {
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    RegoleOperatori::DatiOperatore dati;
    dati.codice = tbSysForm->valore(QStringLiteral("SCODOPERATORE")).toString();
    dati.codiceVecchio = m_codiceVecchio;
    dati.passwordNuova = m_passwordNuova;
    // The row counts as having a password when eUnHash accepts the stored SPASSWORD value.
    dati.passwordSalvata = HashPassword::eUnHash(tbSysForm->valore(QStringLiteral("SPASSWORD")).toString());
    dati.livello = tbSysForm->valore(QStringLiteral("ILIVELLOUTE"));
    if (const auto rifiuto = RegoleOperatori::Controlla(db(), dati)) {
        // Focus goes to the refused column. The refusal handed back keeps the message but carries
        // the screen title in place of the column.
        vaiAllaColonna(rifiuto->colonna);
        return Rifiuto{rifiuto->testo, kTitolo};
    }
    // The code is saved trimmed, as it was checked.
    tbSysForm->impostaValore(QStringLiteral("SCODOPERATORE"), dati.codice.trimmed());
    if (m_passwordNuova) {
        const QString hash = HashPassword::calcola(*m_passwordNuova);
        // An empty hash stops the save instead of writing an empty SPASSWORD.
        if (hash.isEmpty())
            return Rifiuto{QStringLiteral("Impossibile proseguire. Password non registrabile!"), kTitolo};
        tbSysForm->impostaValore(QStringLiteral("SPASSWORD"), hash);
        tbSysForm->impostaValore(QStringLiteral("SPASSWORDHIDE"),
                                 RegoleOperatori::Asterischi(*m_passwordNuova));
    }
    return std::nullopt;
}

void TfrPassWord::tbSysFormAfterPost() {
    TfrSysDBForm::tbSysFormAfterPost();
    // Clearing after a post or cancel keeps a typed password from carrying over to the next row.
    m_passwordNuova.reset();
}

void TfrPassWord::tbSysFormAfterCancel() {
    TfrSysDBForm::tbSysFormAfterCancel();
    m_passwordNuova.reset();
}

bool TfrPassWord::tbSysFormBeforeDelete() {
    if (!TfrSysDBForm::tbSysFormBeforeDelete())
        return false;
    // The row being deleted is excluded, so it may go only when some other level-0 operator
    // exists.
    if (RegoleOperatori::PuoEssereEliminato(db(),
                                            tbSysForm->valore(QStringLiteral("SCODOPERATORE")).toString()))
        return true;
    Messaggio(QStringLiteral("Impossibile proseguire. Deve rimanere almeno un'utente con livello 0!"),
              kTitolo, Pulsanti::Ok, Icona::Errore);
    return false;
}

void TfrPassWord::vaiAllaColonna(const QString& colonna) {
    // With no current row, the index falls back to row 0.
    const int riga = qMax(tbSysForm->riga(), 0);
    Griglia->setCurrentIndex(tbSysForm->index(riga, tbSysForm->fieldIndex(colonna)));
    Griglia->setFocus();
}
