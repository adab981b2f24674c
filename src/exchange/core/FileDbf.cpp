#include "FileDbf.h"

#include <QFileInfo>

#include <cstdio>
#include <shapefil.h>

namespace {

// shapelib looks for "name.dbf" and "name.DBF" (and the same for ".cpg"): on
// a case-sensitive disk the file may be spelt either way, so while a file
// opens the hooks hand over the paths already found.
thread_local QByteArray tlPercorsoDbf;
thread_local QByteArray tlPercorsoCpg;
thread_local QString tlErrore;

bool finisceCon(const char* nome, const char* estensione) {
    const QByteArray testo = QByteArray(nome).toLower();
    return testo.endsWith(estensione);
}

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

std::optional<QString> FileDbf::testo(int riga, int campo) const {
    if (!m_dbf || riga < 0 || riga >= righe() || campo < 0)
        return std::nullopt;
    const char* valore = DBFReadStringAttribute(maniglia(m_dbf), riga, campo);
    if (!valore)
        return std::nullopt;
    // An empty number or date is written as asterisks or zeros: no value.
    if (DBFIsAttributeNULL(maniglia(m_dbf), riga, campo))
        return QString();
    return m_codifica->decodifica(DBFReadStringAttribute(maniglia(m_dbf), riga, campo)).trimmed();
}
