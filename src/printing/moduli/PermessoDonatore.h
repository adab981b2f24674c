#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <array>

/// The leave permit of a donor: the identity documents kept in his record
/// and the times the permit proposes.
class PermessoDonatore {
public:
    enum Tipo { Parziale = 0, Totale = 1 };

    /// One identity document: 0 identity card, 1 passport, 2 driving licence.
    struct Documento {
        QString numero;
        QString rilasciatoDa;
        QDate rilasciatoIl; ///< invalid when not stored
    };

    struct Documenti {
        int tipo = 0; ///< ITIPODOC, the kind last used
        std::array<Documento, 3> documenti;
    };

    /// The day, start and end of a permit opened at `adesso`: the end is
    /// four hours later; past midnight it is the hour less 20 and the day
    /// becomes tomorrow.
    struct Orari {
        QDate data;
        QTime dalle;
        QTime alle;
    };
    static Orari proposti(const QDateTime& adesso);

    /// The donor's stored documents; false, with the reason, on failure.
    [[nodiscard]] static bool leggi(QSqlDatabase db, int tessera, Documenti* documenti, QString* errore);

    /// Stores one document as the donor's kind in use, in one statement; an
    /// empty number stores nothing and succeeds.
    [[nodiscard]] static bool memorizza(QSqlDatabase db, int tessera, int tipo, const Documento& documento,
                          QString* errore);
};
