#pragma once

#include <QDialog>
#include <QPrinter>

class ControlloOrtografico;
class QAction;
class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class RigheloTesto;

/// The rich-text editor of donors' notes and reminder letters: open, save,
/// print and page set-up, font, size, bold/italic/underline, alignment and
/// colour, a ruler, and Italian spelling. Reads RTF (the old program's
/// notes and letters), HTML and plain text; writes RTF to files.
class TfrEditorTesto : public QDialog {
    Q_OBJECT
public:
    explicit TfrEditorTesto(const QString& titolo, QWidget* parent = nullptr);
    ~TfrEditorTesto() override;

    /// The title of the letter editor, which lists the tags.
    static QString TitoloLettera();

    QTextEdit* reTesto;
    QFontComboBox* cbFont;
    QComboBox* cbDimensione;
    QAction* actApri;
    QAction* actSalva;
    QAction* actStampa;
    QAction* actImpostaPagina;
    QAction* actGrassetto;
    QAction* actCorsivo;
    QAction* actSottolineato;
    QAction* actColore;
    QAction* actOrtografia;
    QList<QAction*> actAllineamento; ///< left, centre, right, justified
    ControlloOrtografico* ortografia;

    /// Shows text read from a file or a column: RTF, HTML or plain.
    void caricaTesto(const QByteArray& contenuto);
    QByteArray testoRtf() const;
    QString testoHtml() const;

    bool apriFile(const QString& percorso, QString* errore);
    bool salvaFile(const QString& percorso, QString* errore);
    /// Edits a file in place: loaded, shown, written back on OK when the text
    /// was changed (left byte for byte as it was otherwise). False when
    /// the operator cancelled or the file could not be read or written.
    bool modificaFile(const QString& percorso);

private:
    void costruisciBarra();
    void formatoCambiato(const QTextCharFormat& formato);
    void applica(const QTextCharFormat& formato);
    void apriConDialogo();
    void salvaConDialogo();
    void stampa();
    void impostaPagina();
    void scegliColore();
    void menuContestuale(const QPoint& punto);

    QPrinter m_stampante;
    RigheloTesto* m_righello;
    QString m_file;
};
