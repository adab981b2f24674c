#pragma once

#include <QSqlDatabase>
#include <QString>

class Report;

/// The pre-printed forms of a donor (leave permit, donation sheet, exams
/// sheet): the memos shifted and filled as the form in the printer asks.
/// A missing memo stops the placing of the rest silently; the form still
/// prints with what was placed.
class ModuliPrestampati {
public:
    struct Permesso {
        bool totale = true;
        QString cognome;
        QString nome;
        QString data;
        QString dalle;
        QString alle;
        QString medico;
        double margineSx = 5;  ///< millimetres
        double margineSup = 5; ///< millimetres
    };

    /// "PermessoTot" or "Permesso" loaded, titled and filled.
    static void PreparaPermesso(Report& report, const Permesso& permesso);

    /// "Donazione": "Memo2" at margineSx millimetres from the paper's left
    /// edge, "Memo3" one unit to its right, the top margin.
    static void PreparaDonazione(Report& report, const QString& cognome, const QString& nome, int margineSx,
                                 int margineSup);

    /// "Esami": every memo from "Memo1" to "Memo18" shifted right, the top margin.
    static void PreparaEsami(Report& report, const QString& cognome, const QString& nome, int margineSx,
                             int margineSup);
    /// The exams sheet's shifts and top margin on a template already loaded.
    static void SpostaEsami(Report& report, int margineSx, int margineSup);

    /// The donor as the form templates read him: frDonatori.sqlStampa, with
    /// his blood group in words.
    static void RegistraDonatore(Report& report, QSqlDatabase db, int tessera);

    /// The print job's name of each form.
    static inline const QString kLavoroPermesso = QStringLiteral("Stampa permesso");
    static inline const QString kLavoroDonazione = QStringLiteral("Stampa Foglio Donazione");
    static inline const QString kLavoroEsami = QStringLiteral("Stampa Foglio Esami");
};
