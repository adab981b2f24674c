/*
 * Login dialog for the program. The constructor reads the section, records its id in the session
 * at once, and shows the group combo only when the id is non-zero and the section has groups. The
 * operator confirms with Entra or by leaving a filled field. entra checks code and password
 * through Accesso::VerificaOperatore. On success it fills the session with operator, level and
 * group, applies the operator context to the connection and builds the main title; on failure it
 * clears the operator from both.
 */
#include "TPasswordDlg.h"

#include "CampoPassword.h"
#include "ContestoOperatore.h"
#include "Messaggio.h"
#include "Sessione.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QSqlDatabase db, QWidget* parent)
    : QDialog(parent), m_db(db), m_sezione(Accesso::LeggiSezione(db)) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Accesso al Programma"));
    sessione().IdSezione = m_sezione.idSezione;

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("imgLogo"));
    // The logo is read from the current working directory, and the label is hidden when no image
    // was loaded.
    const QString percorsoLogo = QDir::current().filePath(QStringLiteral("LogoStart.bmp"));
    if (QFile::exists(percorsoLogo))
        logo->setPixmap(
            QPixmap(percorsoLogo).scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setVisible(!logo->pixmap().isNull());

    lblSezione = new QLabel(m_sezione.nome);
    lblSezione->setObjectName(QStringLiteral("lblSezione"));
    QFont titolo = lblSezione->font();
    titolo.setBold(true);
    titolo.setPointSizeF(titolo.pointSizeF() * 1.3);
    lblSezione->setFont(titolo);
    lblSezione->setAlignment(Qt::AlignCenter);
    lblSezione->setWordWrap(true);

    lblGruppo = new QLabel(QStringLiteral("GRUPPO :"));
    cbGruppo = new QComboBox;
    cbGruppo->setObjectName(QStringLiteral("cbGruppo"));
    auto* elencoGruppi = new QTreeWidget;
    elencoGruppi->setHeaderLabels({QStringLiteral("Gruppo")});
    elencoGruppi->setRootIsDecorated(false);
    for (const Accesso::GruppoSezione& gruppo : std::as_const(m_sezione.gruppi)) {
        auto* voce = new QTreeWidgetItem(elencoGruppi, {gruppo.nome});
        voce->setData(0, Qt::UserRole, gruppo.id);
    }
    // The combo shows its items through a one-column tree view with a header. Each group's id sits
    // in Qt::UserRole, which currentData reads by default.
    cbGruppo->setModel(elencoGruppi->model());
    cbGruppo->setView(elencoGruppi);
    m_conGruppi = m_sezione.idSezione != 0 && !m_sezione.gruppi.isEmpty();
    lblGruppo->setVisible(m_conGruppi);
    cbGruppo->setVisible(m_conGruppi);
    if (m_conGruppi)
        cbGruppo->setCurrentIndex(0);

    edUtente = new QLineEdit;
    edUtente->setObjectName(QStringLiteral("edUtente"));
    // The code is limited to 20 characters and the password to 33.
    edUtente->setMaxLength(20);
    edPassword = new CampoPassword(33);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edUtente->installEventFilter(this);
    edPassword->installEventFilter(this);

    btEntra = new QPushButton(QStringLiteral("Entra"));
    btEntra->setObjectName(QStringLiteral("btEntra"));
    btEntra->setDefault(true);
    btEsci = new QPushButton(QStringLiteral("Esci"));
    btEsci->setObjectName(QStringLiteral("btEsci"));
    connect(btEntra, &QPushButton::clicked, this, &TPasswordDlg::entra);
    connect(btEsci, &QPushButton::clicked, this, &QDialog::reject);

    auto* campi = new QFormLayout;
    campi->setLabelAlignment(Qt::AlignRight);
    campi->addRow(lblGruppo, cbGruppo);
    campi->addRow(QStringLiteral("UTENTE :"), edUtente);
    campi->addRow(QStringLiteral("PASSWORD :"), edPassword);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btEntra);
    pulsanti->addWidget(btEsci);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(logo);
    layout->addWidget(lblSezione);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    setMinimumWidth(380);
    edUtente->setFocus();
}

bool TPasswordDlg::eventFilter(QObject* oggetto, QEvent* evento) {
    // Leaving a field with both filled in is taken as "Entra".
    // Checked again when the queued call runs: a click on "Entra" or "Esci"
    // may have been handled in between.
    if (evento->type() == QEvent::FocusOut && (oggetto == edUtente || oggetto == edPassword))
        QMetaObject::invokeMethod(this, &TPasswordDlg::entraSeCompilato, Qt::QueuedConnection);
    return QDialog::eventFilter(oggetto, evento);
}

void TPasswordDlg::entraSeCompilato() {
    // The code is trimmed as in entra, so a code of only spaces counts as empty. Nothing happens
    // once the dialog is hidden or accepted, or when focus has gone to Esci.
    if (isVisible() && result() != QDialog::Accepted && !edUtente->text().trimmed().isEmpty() &&
        !edPassword->text().isEmpty() && !btEsci->hasFocus())
        entra();
}

void TPasswordDlg::entra() {
    // Stops a second login when both a click on Entra and a queued focus-out arrive.
    if (result() == QDialog::Accepted)
        return;
    const QString codice = edUtente->text().trimmed();
    const std::optional<int> livello = Accesso::VerificaOperatore(m_db, codice, edPassword->text());
    Sessione& s = sessione();
    if (!livello) {
        s.OperatoreCorrente.clear();
        // A failed attempt also resets the operator context and applies it to the connection, so
        // no earlier operator keeps signing changes.
        ContestoOperatore::Imposta(QString());
        ContestoOperatore::Applica(m_db);
        edUtente->clear();
        edPassword->clear();
        Messaggio(QStringLiteral("Impossibile proseguire. Password non corretta!"),
                  QStringLiteral("Abilitazione programma"), Pulsanti::Ok, Icona::Errore);
        edUtente->setFocus();
        return;
    }
    s.OperatoreCorrente = codice;
    s.LivelloOperatore = *livello;
    // From here on the history signs this connection's changes with the operator.
    ContestoOperatore::Imposta(codice);
    ContestoOperatore::Applica(m_db);
    m_titolo = QStringLiteral("LUMA - ") + m_sezione.nome;
    // Without groups, or with no group selected, the session's group is reset to id 0 and an empty
    // name.
    if (m_conGruppi && cbGruppo->currentIndex() >= 0) {
        s.IdGruppoSezione = cbGruppo->currentData().toInt();
        s.NomeGruppoSezione = cbGruppo->currentText();
        m_titolo += QStringLiteral(" - Gruppo : ") + s.NomeGruppoSezione;
    } else {
        s.IdGruppoSezione = 0;
        s.NomeGruppoSezione.clear();
    }
    accept();
}
