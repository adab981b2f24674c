/*
 * Registers the "db backup", "db restore" and "db compatta" commands and the handlers behind them.
 * Each handler reads the connection parameters from the command line and picks a backup folder
 * through cartella. Plain backup, restore and compaction go to ManutenzioneDatabase, while backup
 * --automatico goes to BackupAutomatico. Progress lines from either class are echoed to the
 * command's output stream. esito turns a success flag and an error text into the exit code.
 */
#include "ComandiManutenzione.h"

#include "BackupAutomatico.h"
#include "CartellaProgramma.h"
#include "LumaIni.h"
#include "ManutenzioneDatabase.h"
#include "ParametriDaRiga.h"


namespace {

// The folder of backups: --cartella, else LUMA.ini's; for a compaction or an
// automatic copy the database's own folder will do.
QString cartella(const Contesto& c, const ParametriConnessione& parametri, bool perCompattare) {
    // --cartella always wins. Otherwise the setting is read from the LUMA.ini in the program's
    // folder. Only the cartellaBackup lookup is given the database path, so only that branch can
    // answer with something other than the bare PercorsoBackup value.
    if (c.ha(QStringLiteral("cartella")))
        return c.valore(QStringLiteral("cartella"));
    const LumaIni ini(CartellaProgramma::Percorso());
    return perCompattare ? ini.cartellaBackup(parametri.percorsoDB) : ini.percorsoBackup();
}

// Builds the maintenance object for one call and routes each of its progress lines to c.out.
ManutenzioneDatabase manutenzione(Contesto& c, const ParametriConnessione& parametri,
                                  const QString& cartella) {
    ManutenzioneDatabase m(parametri, cartella);
    // The lambda keeps a reference to c, so the object is usable only while c lives. Every caller
    // here calls its one method on the returned temporary at once.
    m.suRiga = [&c](const QString& riga) { c.out << riga << Qt::endl; };
    return m;
}

// Shared tail of the handlers: kRiuscito on success, otherwise the error text goes to c.err and
// the result is kFallito.
int esito(Contesto& c, bool riuscito, const QString& errore) {
    if (riuscito)
        return kRiuscito;
    c.err << errore << Qt::endl;
    return kFallito;
}

// The automatic copy for a cron job or a timer: made only when due, verified,
// the old ones thinned out.
int backupAutomatico(Contesto& c) {
    // Starts from the configured interval. A --giorni value replaces it only if NumeroPositivo
    // accepts it; otherwise the command stops with kUsoErrato before anything is read from the
    // database.
    int giorni = BackupAutomatico::GiorniImpostati();
    if (c.ha(QStringLiteral("giorni")) && !NumeroPositivo(c, QStringLiteral("giorni"), &giorni))
        return kUsoErrato;
    const ParametriConnessione parametri = ParametriDaRiga(c);
    BackupAutomatico automatico(parametri, cartella(c, parametri, true));
    // Unlike the plain maintenance callback, blank or whitespace-only progress lines are dropped
    // here.
    automatico.suRiga = [&c](const QString& riga) {
        if (!riga.trimmed().isEmpty())
            c.out << riga << Qt::endl;
    };
    QString file;
    QString errore;
    // NonServe and Fatto both succeed. Fallito breaks out to the error report after the switch,
    // and so would any value not listed.
    switch (automatico.Esegui(giorni, &file, &errore)) {
    case BackupAutomatico::Esito::NonServe:
        c.out << "Backup automatico non necessario: l'ultimo verificato è del "
              << automatico.ultimo().toString(QStringLiteral("dd/MM/yyyy HH:mm")) << "." << Qt::endl;
        return kRiuscito;
    case BackupAutomatico::Esito::Fatto:
        c.out << "Backup automatico verificato: " << file << Qt::endl;
        return kRiuscito;
    case BackupAutomatico::Esito::Fallito:
        break;
    }
    c.err << "Backup automatico NON riuscito: " << errore << Qt::endl;
    return kFallito;
}

int backup(Contesto& c) {
    // --automatico hands the whole command over, with its own folder choice and its own --giorni.
    if (c.ha(QStringLiteral("automatico")))
        return backupAutomatico(c);
    const ParametriConnessione parametri = ParametriDaRiga(c);
    // With perCompattare false there is no fallback beyond the ini value. An empty setting without
    // --cartella is therefore a usage error, raised before any connection.
    const QString dove = cartella(c, parametri, false);
    if (dove.trimmed().isEmpty()) {
        c.err << "Cartella dei backup non impostata: indicarla con --cartella (o PercorsoBackup in LUMA.ini)."
              << Qt::endl;
        return kUsoErrato;
    }
    QString file;
    QString errore;
    // The new file's name is printed only on success; esito handles the error text.
    const bool riuscito = manutenzione(c, parametri, dove).Backup(&file, &errore);
    if (riuscito)
        c.out << "File: " << file << Qt::endl;
    return esito(c, riuscito, errore);
}

int ripristina(Contesto& c) {
    // The source file is required and checked before connecting, since a blank --da has nothing to
    // restore.
    if (c.valore(QStringLiteral("da")).trimmed().isEmpty()) {
        c.err << "Indicare con --da il file .gbk da ripristinare." << Qt::endl;
        return kUsoErrato;
    }
    const ParametriConnessione parametri = ParametriDaRiga(c);
    QString errore;
    const bool riuscito = manutenzione(c, parametri, cartella(c, parametri, true))
                              .Ripristina(c.valore(QStringLiteral("da")), &errore);
    return esito(c, riuscito, errore);
}

int compatta(Contesto& c) {
    const ParametriConnessione parametri = ParametriDaRiga(c);
    QString errore;
    // Compaction takes the same folder choice as restore and the automatic copy.
    const bool riuscito = manutenzione(c, parametri, cartella(c, parametri, true)).Compatta(&errore);
    return esito(c, riuscito, errore);
}

} // namespace

QList<Comando> ComandiManutenzione() {
    // Shared by backup and compatta; restore takes only --da. The boolean is true for options read
    // with valore and false for those only tested with ha, such as automatico.
    const OpzioneComando cartellaBackup{
        QStringLiteral("cartella"), true,
        QStringLiteral("cartella dei backup (predefinita: PercorsoBackup di LUMA.ini)")};
    return {
        {{QStringLiteral("db"), QStringLiteral("backup")},
         QStringLiteral("copia di sicurezza del database in un nuovo file .gbk (non sovrascrive mai)"),
         {cartellaBackup,
          {QStringLiteral("automatico"), false,
           QStringLiteral("solo se l'ultimo backup automatico è più vecchio dell'intervallo: copia in "
                          "Automatici/, verificata con un restore di prova, le vecchie sfoltite (7 giorni, "
                          "4 settimane)")},
          {QStringLiteral("giorni"), true,
           QStringLiteral("intervallo del backup automatico in giorni (predefinito quello delle opzioni, 1)")}},
         backup},
        {{QStringLiteral("db"), QStringLiteral("restore")},
         QStringLiteral("ripristina il database da un file .gbk (rifiutato se altri sono collegati)"),
         {{QStringLiteral("da"), true, QStringLiteral("file .gbk da ripristinare")}},
         ripristina},
        {{QStringLiteral("db"), QStringLiteral("compatta")},
         QStringLiteral(
             "compatta il database con un backup e un restore (rifiutato se altri sono collegati)"),
         {cartellaBackup},
         compatta},
    };
}
