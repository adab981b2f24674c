// The floor under a list printout: the same rows as "luma stampa donazioni"
// written into a PDF by the plainest hand-made loop (a fixed number of rows
// a page, each text drawn in its column, no template, no groups, no
// page count). Usage: pdf_a_mano DATABASE DAL AL FILE.pdf
#include <QDate>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Offscreen is used only when the caller has not chosen a platform, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 5) {
        err << "pdf_a_mano DATABASE DAL AL FILE.pdf" << Qt::endl;
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open()) {
        err << db.lastError().text() << Qt::endl;
        return 1;
    }
    QSqlQuery q(db);
    // Rows are read once, in order, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT Z.SDATA, T.SDESCRIZIONE, D.ITESSERA, D.ICODICE, D.SCOGNOME, D.SNOME, D.IDSGRUPPO, D.SRH "
        "FROM TB_DONAZIONI Z INNER JOIN TB_DONATORI D ON Z.ITESSERA = D.ITESSERA "
        "INNER JOIN TB_TIPODONAZIONI T ON Z.IDTIPO = T.IDTIPODONAZ "
        "WHERE Z.SDATA >= :DAL AND Z.SDATA <= :AL ORDER BY Z.SDATA, T.SDESCRIZIONE, D.ITESSERA"));
    // Both dates are read as ISO yyyy-MM-dd text.
    q.bindValue(QStringLiteral(":DAL"), QDate::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate));
    q.bindValue(QStringLiteral(":AL"), QDate::fromString(QString::fromLocal8Bit(argv[3]), Qt::ISODate));
    if (!q.exec()) {
        err << q.lastError().text() << Qt::endl;
        return 1;
    }
    QPdfWriter pdf(QString::fromLocal8Bit(argv[4]));
    // At 600 dpi one device unit is one dot, so mm converts millimetres to dots, about 23.62 per
    // millimetre.
    pdf.setResolution(600);
    // A4 landscape is 297 mm wide; less two 10 mm margins, that leaves the 277 mm used as the last
    // column edge and the header width, and painting starts at the margin corner.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter p(&pdf);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(8.5);
    p.setFont(f);
    const double mm = 600 / 25.4;
    // Eight edges in millimetres bound seven columns: column c runs from colonne[c] to colonne[c +
    // 1], so the type column spans 22 to 57, which is 35 mm.
    const double colonne[] = {0, 22, 57, 73, 91, 141, 186, 277};
    constexpr int kRighePerPagina = 30;
    int riga = 0;
    int pagina = 1;
    while (q.next()) {
        // The break is checked before drawing the next row, so a last page of exactly 30 rows is
        // not followed by an empty one.
        if (riga == kRighePerPagina) {
            pdf.newPage();
            riga = 0;
            ++pagina;
        }
        if (riga == 0)
            p.drawText(QRectF(0, 0, 277 * mm, 6 * mm), Qt::AlignRight,
                       QStringLiteral("Pagina %1").arg(pagina));
        // Rows start 12 mm down, below the page number, and are 5.5 mm apart: row 29, the last on
        // a page, spans 171.5 to 177 mm, inside the 190 mm printable height.
        const double y = (12 + riga * 5.5) * mm;
        // There is one text per column; the last joins IDSGRUPPO and SRH with " Rh " between them.
        const QString testi[] = {q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                 q.value(1).toString(),
                                 q.value(2).toString(),
                                 q.value(3).toString(),
                                 q.value(4).toString(),
                                 q.value(5).toString(),
                                 q.value(6).toString() + QStringLiteral(" Rh ") + q.value(7).toString()};
        for (int c = 0; c < 7; ++c)
            p.drawText(QRectF(colonne[c] * mm, y, (colonne[c + 1] - colonne[c]) * mm, 5.5 * mm),
                       Qt::AlignLeft | Qt::AlignVCenter, testi[c]);
        ++riga;
    }
    // end() finishes the PDF, and a failure there gives exit status 1.
    return p.end() ? 0 : 1;
}
