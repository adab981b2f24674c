#pragma once

#include "FoglioEtichette.h"
#include "RigheDati.h"

#include <QDate>
#include <QSqlDatabase>

class Report;

/// The tube labels of one donation: the work table TB_ETICHETTE filled with
/// the blank positions of the sheet and the donation's labels, and the
/// report that prints them on the sheet or on a single-label printer.
class EtichetteDonazione {
public:
    /// The data set the label templates read.
    static inline const QString kDati = QStringLiteral("frStampaEtichette.sqlEtichette");

    struct Esito {
        int tessera = 0;
        int righe = 0;          ///< rows written, blanks included
        QString ultimoDonatore; ///< SDONATORE of the last label, for the report's title
    };

    /// Whether the donation is dated `oggi` and its type prints labels, so
    /// the operator is offered them. False also when it does not exist.
    [[nodiscard]] static bool DaOffrire(QSqlDatabase db, int numeroDonazione, const QDate& oggi, QString* errore);

    /// Empties TB_ETICHETTE and refills it, in one transaction: on a sheet
    /// first one blank row per used position, then impostazioni.etichette
    /// rows of the donation numeroDonazione. False, with the reason, when
    /// the donation or its donor cannot be found or the database refuses.
    [[nodiscard]] static bool Riempi(QSqlDatabase db, int numeroDonazione, const ImpostazioniEtichette& impostazioni,
                       bool singola, Esito* esito, QString* errore);

    /// The rows of TB_ETICHETTE in the table's order, blanks first, with
    /// the code line as printed (SRIGACODICE: nothing on a blank, the code
    /// when above 0, "1ª DONAZIONE" otherwise) and the card number for the
    /// barcode (STESSERA, empty on blanks) and the date as printed
    /// (SDATASTAMPA). For a sheet the rows come in the
    /// order the report fills them (see FoglioEtichette::ordineDiStampa).
    [[nodiscard]] static bool Leggi(QSqlDatabase db, int tessera, const FoglioEtichette* foglio, RigheDati* righe,
                      QString* errore);

    /// The report of a sheet: page and label band from the sheet, on each
    /// label the date, the code, the donor, the group and the card's barcode.
    static void PreparaFoglio(Report& report, const FoglioEtichette& foglio, RigheDati righe,
                              const QString& ultimoDonatore);

    /// The report of a single-label printer, from the template "Etichetta".
    static void PreparaSingola(Report& report, RigheDati righe, const QString& ultimoDonatore);
};
