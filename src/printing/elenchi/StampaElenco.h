#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

/// One list printout, ready to run: its template, the statements its bands
/// read (values only as bound parameters), the texts of its heading and the
/// template objects it shows or hides.
struct StampaElenco {
    /// A statement read by the template as "finestra.nome".
    struct Dati {
        QString nome;
        QString sql;
        QVariantMap valori;
        bool colonneGruppo = false; ///< adds StaStGruppo1 and StaGruppo
        bool colonnaStato = false;  ///< adds StaStato
    };

    QString modello;    ///< catalogue name, "ElencoDonazioni"
    QString finestra;   ///< the window the data sets belong to
    QString didascalia; ///< the dialog's caption, for its messages
    QList<Dati> dati;
    std::optional<QString> titolo; ///< unset: the template's own
    QString sottotitolo;
    QMap<QString, bool> visibili;    ///< objects shown or hidden by an option
    bool intestazione = true;        ///< the heading band "BandIntesta"
    std::optional<bool> orizzontale; ///< unset: the template's orientation

    /// A statement that must give at least one row; otherwise messaggioVuoto
    /// is shown and nothing is printed.
    QString controllo;
    QVariantMap valoriControllo;
    QString messaggioVuoto;

    /// The statement of a data set by its name, or nullptr.
    const Dati* trova(const QString& nome) const {
        for (const Dati& d : dati)
            if (d.nome == nome)
                return &d;
        return nullptr;
    }
};
