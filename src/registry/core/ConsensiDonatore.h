#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

/// The privacy notice and the consent to each channel of a donor: "S" yes,
/// "N" no, empty or NULL not asked (what an import leaves).
struct ConsensiDonatore {
    QDate informativa; ///< the day the notice was signed; empty: not signed
    QString sms;
    QString email;
    QString posta;

    /// "sì", "no" or "non chiesto".
    static QString Testo(const QString& valore);

    /// The donor's consents; nullopt with the reason when he is not there.
    static std::optional<ConsensiDonatore> Leggi(QSqlDatabase db, int tessera, QString* errore);
};

/// Changes asked for some consents: the others stay as they are.
struct ModificaConsensi {
    std::optional<QDate> informativa;
    std::optional<QString> sms;
    std::optional<QString> email;
    std::optional<QString> posta;

    /// Writes them in one statement (the history records each change);
    /// false with the reason when the donor is not there or the write failed.
    bool Scrivi(QSqlDatabase db, int tessera, QString* errore) const;
};
