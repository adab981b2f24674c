/*
 * Opens a dBASE file through shapelib, with open hooks that hand shapelib the paths already found
 * on disk. The hooks are plain functions with no context, so those paths and the last error go in
 * thread-local variables that apri sets before opening. Once apri succeeds, records are read
 * through shapelib and text is decoded with CodificaDbf; before that every reader returns 0, -1,
 * false or nothing.
 */
#include "FileDbf.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <shapefil.h>

namespace {

// shapelib looks for "name.dbf" and "name.DBF" (and the same for ".cpg"): on
// a case-sensitive disk the file may be spelt either way, so while a file
// opens the hooks hand over the paths already found.
thread_local QByteArray tlPercorsoDbf;
thread_local QByteArray tlPercorsoCpg;
thread_local QString tlErrore;

// Case-insensitive suffix test.
bool finisceCon(const char* nome, const char* estensione) {
    const QByteArray testo = QByteArray(nome).toLower();
    return testo.endsWith(estensione);
}

// Every name shapelib tries for ".dbf" opens the one path found; ".cpg" opens the given file, or
// none when it is empty, so shapelib then sees no code page file. Other names open as given.
SAFile apriFile(const char* nome, const char* modo) {
    const char* percorso = nome;
    if (finisceCon(nome, ".dbf"))
        percorso = tlPercorsoDbf.constData();
    else if (finisceCon(nome, ".cpg"))
        percorso = tlPercorsoCpg.isEmpty() ? nullptr : tlPercorsoCpg.constData();
    if (!percorso)
        return nullptr;
    return reinterpret_cast<SAFile>(std::fopen(percorso, modo));
}

// Keeps the last message, so apri can add it to its error.
void registraErrore(const char* messaggio) {
    tlErrore = QString::fromLocal8Bit(messaggio).trimmed();
}

DBFHandle maniglia(void* dbf) {
    return static_cast<DBFHandle>(dbf);
}

} // namespace

FileDbf::FileDbf() = default;

FileDbf::~FileDbf() {
    if (m_dbf)
        DBFClose(maniglia(m_dbf));
}

bool FileDbf::apri(const QString& percorso, const QString& percorsoCpg) {
    const QFileInfo info(percorso);
    m_nome = info.fileName();
    // Set before DBFOpenLL, because the hooks read them during that call.
    tlPercorsoDbf = QFile::encodeName(percorso);
    tlPercorsoCpg = QFile::encodeName(percorsoCpg);
    tlErrore.clear();
    SAHooks ganci;
    SASetupDefaultHooks(&ganci);
    ganci.FOpen = apriFile;
    ganci.Error = registraErrore;
    m_dbf = DBFOpenLL(tlPercorsoDbf.constData(), "rb", &ganci);
    if (!m_dbf) {
        m_errore = QStringLiteral("Il file %1 non è un archivio dBASE leggibile").arg(m_nome) +
                   (tlErrore.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(tlErrore));
        return false;
    }
    m_codifica = std::make_unique<CodificaDbf>(QString::fromLatin1(DBFGetCodePage(maniglia(m_dbf))));
    const DBFHandle dbf = maniglia(m_dbf);
    // Example: header 130 bytes, record length 50, file size 281: dati 151 leaves remainder 1, the
    // end mark, so 150 gives 3 records. At size 250 the floor gives 2.
    qint64 dati = info.size() - dbf->nHeaderLength;
    // The end-of-file mark is no record.
    if (dbf->nRecordLength > 0 && dati % dbf->nRecordLength == 1)
        --dati;
    m_recordNelFile = dbf->nRecordLength > 0 ? qMax<qint64>(0, dati / dbf->nRecordLength) : 0;
    return true;
}

int FileDbf::righe() const {
    return m_dbf ? DBFGetRecordCount(maniglia(m_dbf)) : 0;
}

int FileDbf::campo(const QString& nome) const {
    if (!m_dbf)
        return -1;
    return DBFGetFieldIndex(maniglia(m_dbf), nome.toLatin1().constData());
}

bool FileDbf::cancellata(int riga) const {
    return m_dbf && DBFIsRecordDeleted(maniglia(m_dbf), riga);
}

std::optional<QString> FileDbf::testo(int riga, int campo, QString* alterazione) const {
    if (alterazione)
        alterazione->clear();
    // Rows are checked against the header's count, not recordNelFile.
    if (!m_dbf || riga < 0 || riga >= righe() || campo < 0)
        return std::nullopt;
    const DBFHandle dbf = maniglia(m_dbf);
    const char* record = DBFReadTuple(dbf, riga);
    if (!record)
        return std::nullopt;
    int larghezza = 0;
    const bool testuale = DBFGetFieldInfo(dbf, campo, nullptr, &larghezza, nullptr) == FTString;
    // The raw bytes are kept because decoding stops at the first NUL, so the text after it is
    // visible only here.
    const QByteArray grezzo(record + dbf->panFieldOffset[campo], larghezza);
    const char* valore = DBFReadStringAttribute(dbf, riga, campo);
    if (!valore)
        return std::nullopt;
    // An empty number or date is written as asterisks or zeros: no value.
    if (DBFIsAttributeNULL(dbf, riga, campo))
        return QString();
    int indefiniti = 0;
    QString testo = m_codifica->decodifica(valore, &indefiniti).trimmed();
    // Number and date fields are returned without cleaning or a report.
    if (!testuale)
        return testo;
    QStringList cambi;
    const qsizetype nul = grezzo.indexOf('\0');
    QByteArray dopoNul = nul >= 0 ? grezzo.mid(nul) : QByteArray();
    // "ROSSI" followed only by NULs or blanks reports nothing; "ROSSI\0MARIO" reports a cut at 5.
    // The position counts bytes of the field, not characters.
    if (!dopoNul.replace('\0', ' ').trimmed().isEmpty())
        cambi << QStringLiteral("un byte NUL tronca il testo dopo %1 caratteri").arg(nul);
    qsizetype controllo = 0;
    for (QChar carattere : std::as_const(testo))
        controllo += carattere.unicode() < 0x20 || carattere.unicode() == 0x7F;
    if (controllo > 0) {
        testo.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
        testo = testo.trimmed();
        cambi << QStringLiteral("%1 caratteri di controllo tolti").arg(controllo);
    }
    if (indefiniti > 0)
        cambi << QStringLiteral("%1 byte non definiti nella codifica %2 (letti come «\uFFFD»)")
                     .arg(indefiniti)
                     .arg(QString::fromLatin1(m_codifica->nome()));
    if (alterazione)
        *alterazione = cambi.join(QStringLiteral("; "));
    return testo;
}
