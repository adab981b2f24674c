#pragma once

#include <QStringList>
#include <QSyntaxHighlighter>

#include <memory>

/// Italian spelling checked as the operator types: unknown words get a red
/// wavy underline; suggerimenti() offers the dictionary's corrections. Uses
/// Hunspell with the system's Italian dictionary; without one it marks
/// nothing and disponibile() is false.
class ControlloOrtografico : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit ControlloOrtografico(QTextDocument* documento);
    ~ControlloOrtografico() override;

    bool disponibile() const;
    bool corretta(const QString& parola) const;
    QStringList suggerimenti(const QString& parola) const;
    void attiva(bool attivo);
    bool attivo() const { return m_attivo; }

    /// Where the Italian dictionary was looked for.
    static QStringList CartelleDizionari();

protected:
    void highlightBlock(const QString& testo) override;

private:
    struct Dizionario;
    std::unique_ptr<Dizionario> m_dizionario;
    bool m_attivo = true;
};
