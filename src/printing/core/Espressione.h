#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

/// What an expression asks of the report while it is evaluated.
class ContestoEspressione {
public:
    virtual ~ContestoEspressione() = default;
    /// The field of a data set; dati is empty for the data set of the band
    /// being printed. False, with a message, when there is no such field.
    virtual bool campo(const QString& dati, const QString& nome, QVariant& valore, QString& errore) = 0;
    /// Built-in values (page number…) and the program's variables.
    virtual bool variabile(const QString& nome, QVariant& valore, QString& errore) = 0;
    /// The running value of a SUM or COUNT node.
    virtual QVariant aggregato(const void* nodo) = 0;
};

/// A parsed expression of a template: fields `sqlStampa."SCOGNOME"` or
/// `"SCOGNOME"`, variables (`Sede`, `PAGE`, `PAGES`), numbers, 'texts',
/// the operators + - * / = <> < > <= >= and or not, and the functions
/// SUM COUNT IF FORMATDATE FORMATNUMBER UPPER LOWER TRIM.
class Espressione {
public:
    struct Nodo {
        enum class Tipo { Costante, Campo, Variabile, Unario, Binario, Funzione };
        Tipo tipo = Tipo::Costante;
        QVariant valore;
        QString dati; ///< field: the data set as written
        QString nome; ///< field, variable, operator or function (upper case)
        std::vector<std::unique_ptr<Nodo>> figli;
        int altezza = 1; ///< levels of the subtree, bounded by the parser
    };

    /// Parses; nullptr and a message when the text is not an expression.
    static std::unique_ptr<Espressione> analizza(const QString& testo, QString& errore);

    /// Evaluates; an invalid value and a message on failure.
    QVariant valuta(ContestoEspressione& contesto, QString& errore) const;

    /// The SUM and COUNT nodes, for the engine to accumulate.
    std::vector<const Nodo*> aggregati() const;

    /// Evaluates one node: for the engine, which accumulates the argument of
    /// an aggregate row by row.
    static QVariant valutaNodo(const Nodo& nodo, ContestoEspressione& contesto, QString& errore);

    /// The text a value shows in a report (dates as dd/MM/yyyy).
    static QString testoDi(const QVariant& valore);
    /// Whether a value counts as "yes": true, non-zero, "S".
    static bool vero(const QVariant& valore);
    static bool numerico(const QVariant& valore);

    const QString& sorgente() const { return m_testo; }

private:
    QString m_testo;
    std::unique_ptr<Nodo> m_radice;
};
