/*
 * Splits isql-style script text into statements line by line, then runs them one at a time through
 * EseguiEConferma, stopping at the first failure.
 */
#include "ScriptSql.h"

#include "EseguiSql.h"

#include <QFile>
#include <QRegularExpression>

namespace ScriptSql {

QStringList dividi(const QString& testo) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList istruzioni;
    QString terminatore = QStringLiteral(";");
    QString corrente;
    // Works on whole lines: a terminator counts only at the end of a trimmed line, so two
    // statements on one line stay a single one.
    for (const QString& riga : testo.split(QLatin1Char('\n'))) {
        const QString pulita = riga.trimmed();
        // Blank and "--" lines are dropped only between statements; inside a statement they are
        // kept.
        if (corrente.isEmpty() && (pulita.isEmpty() || pulita.startsWith(QLatin1String("--"))))
            continue;
        // "SET TERM ^ ;" switches to "^"; the line itself ends with the old terminator.
        const QRegularExpressionMatch cambio = setTerm.match(pulita);
        // The switch applies only when the line ends with the current terminator: with ";" active,
        // "SET TERM ^ ;" switches to "^", and "SET TERM ; ^" later switches back.
        if (corrente.isEmpty() && cambio.hasMatch() && cambio.captured(2) == terminatore) {
            terminatore = cambio.captured(1);
            continue;
        }
        const auto termina = [&](const QString& parte) {
            const QString istruzione = parte.trimmed();
            if (!istruzione.isEmpty())
                istruzioni << istruzione;
        };
        if (pulita.endsWith(terminatore)) {
            // The trimmed line ends with the terminator, so cutting at its last occurrence drops
            // the terminator and only trailing whitespace.
            corrente += riga.left(riga.lastIndexOf(terminatore));
            termina(corrente);
            corrente.clear();
        } else {
            corrente += riga + QLatin1Char('\n');
        }
    }
    // Text left without a terminator at the end still becomes a statement.
    if (!corrente.trimmed().isEmpty())
        istruzioni << corrente.trimmed();
    return istruzioni;
}

bool esegui(QSqlDatabase db, const QStringList& istruzioni, QString* errore) {
    for (const QString& istruzione : istruzioni) {
        QString messaggio;
        if (!EseguiEConferma(db, istruzione, {}, &messaggio)) {
            if (errore)
                *errore = QStringLiteral("%1\nIstruzione: %2").arg(messaggio, istruzione.left(200));
            return false;
        }
    }
    return true;
}

QString leggi(const QString& percorso) {
    QFile file(percorso);
    // An unreadable file gives an empty string, which dividi turns into no statements and esegui
    // into success.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace ScriptSql
