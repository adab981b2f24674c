#pragma once

#include "DatiMemoria.h"
#include "FornitoreVariabili.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// Helpers shared by the report suites: templates written from text, rows
/// in memory, the program's variables, and the text of a PDF.
namespace ModelliProva {

/// Writes a template into the folder and returns its path.
inline QString scrivi(const QTemporaryDir& cartella, const QString& nome, const QString& xml) {
    const QString percorso = QDir(cartella.path()).filePath(nome + QStringLiteral(".lrx"));
    QFile file(percorso);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(xml.toUtf8());
    return percorso;
}

/// A template on A4 with 10 mm margins around the given bands.
inline QString pagina(const QString& bande, const QString& titolo = QStringLiteral("Prova")) {
    return QStringLiteral("<report version=\"1\" title=\"%1\" ppi=\"96\">"
                          "<page size=\"A4\" orientation=\"portrait\" left=\"10\" top=\"10\" right=\"10\" "
                          "bottom=\"10\"/>"
                          "%2</report>")
        .arg(titolo, bande);
}

/// Rows NUMERO 1..n with NOME "Riga n", GRUPPO n/10 and IMPORTO n.
inline std::shared_ptr<DatiMemoria> righe(int quante) {
    RigheDati r;
    r.campi = {QStringLiteral("NUMERO"), QStringLiteral("NOME"), QStringLiteral("GRUPPO"),
               QStringLiteral("IMPORTO")};
    for (int i = 1; i <= quante; ++i)
        r.righe << QVariantList{i, QStringLiteral("Riga %1").arg(i), (i - 1) / 10, i * 1.5};
    return std::make_shared<DatiMemoria>(r);
}

/// The program's variables as the main window answers them.
class VariabiliProva : public FornitoreVariabili {
public:
    QString logo;
    std::optional<QVariant> variabile(const QString& nome) const override {
        if (nome == QLatin1String("Sede"))
            return QStringLiteral("LUMA Sant'Elia");
        if (nome == QLatin1String("Dati"))
            return QStringLiteral("Via Roma 1\nTel. 0123 456789");
        if (nome == QLatin1String("Data"))
            return QStringLiteral("07/03/2024");
        return std::nullopt;
    }
    QString fileLogo() const override { return logo; }
};

/// The text pdftotext finds in a PDF (layout kept).
inline QString testoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The number of pages of a PDF, by pdfinfo.
inline int paginePdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QString& riga : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (riga.startsWith(QLatin1String("Pages:")))
            return riga.mid(6).trimmed().toInt();
    return -1;
}

} // namespace ModelliProva
