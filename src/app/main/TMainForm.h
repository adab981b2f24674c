#pragma once

#include "MenuPrincipale.h"
#include "ModoStampa.h"

#include <QHash>
#include <QMainWindow>
#include <QSqlDatabase>

#include <functional>

class BarraLaterale;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

/// The main window: holds one child window per screen, the menus, the side
/// bar, the print toolbar and the status bar. Its first showing completes the
/// session: login, settings, menus, start-up warnings.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// Builds a screen; the main window shows it as a child window.
    using Fabbrica = std::function<QWidget*()>;

    explicit TMainForm(QWidget* parent = nullptr);

    MenuPrincipale menu;
    BarraLaterale* OBMain;
    QToolBar* tbStandard;
    QAction* actAnteprima;
    QAction* actStampa;

    QMdiArea* areaFinestre() const { return m_area; }

    /// Makes the menu entry (and side-bar shortcut) with that screen name open it.
    void registraSchermata(const QString& nome, Fabbrica fabbrica);
    /// Brings the screen's one instance to the front, or creates and shows it;
    /// nullptr when no such screen is registered.
    QWidget* apriSchermata(const QString& nome);
    /// The names of the registered screens, in alphabetical order.
    QStringList schermateRegistrate() const;
    /// The open screen with that name, or nullptr.
    QWidget* schermataAperta(const QString& nome) const;
    /// True when the window is one of the open child windows.
    bool MDIExist(const QWidget* finestra) const;

    /// "D" donors or "P" pensioners: the archive the donor screen shows.
    QString modoArchivio() const { return m_modoArchivio; }
    /// Opens the donor screen in that archive, closing it first (with its
    /// save question) when it shows the other one.
    void apriDonatori(const QString& modo);

    /// The first showing's work, run once when the window first shows.
    void FormShow();
    /// Shows the window where it was when the program last closed, kept on
    /// the screen; maximised the first time.
    void mostraComeUltimaVolta();
    /// The system asked the program to end: every screen closes dropping its
    /// edit in progress, without a question, and the main window closes.
    void chiudiSenzaDomande();
    /// The automatic backups' line on the status bar, in red when it warns.
    void mostraStatoBackup(const QString& testo, bool avviso);

    /// Print or preview of the active screen.
    void stampaAttiva(ModoStampa modo);

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void creaBarraLaterale();
    void creaBarraStrumenti();
    void creaBarraStato();
    void collegaComandi();
    bool login();
    void abilitaMenuDopoLogin();
    void avvisaMovimentiDaInviare();
    void aggiornaBarraStato();
    void riempiMenuFinestra();
    void disponiIcone();
    void mostraInformazioni();
    void mettiUtentiDavanti();
    void gestioneUtenti();
    QSqlDatabase db() const;

    QMdiArea* m_area;
    QHash<QString, Fabbrica> m_fabbriche;
    QString m_modoArchivio = QStringLiteral("D");
    QLabel* m_statoOperatore;
    QLabel* m_statoGruppo;
    QLabel* m_statoData;
    QLabel* m_statoBackup;
    bool m_primaVolta = true;
};
