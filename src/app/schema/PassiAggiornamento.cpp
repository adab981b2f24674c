/*
 * Holds the fixed list of built-in schema steps 1 to 67 and hands them out by number through
 * trova. costruisci builds the list in step order; each entry pairs a number with its schema
 * version, its description and the statement lines that PassoAggiornamento::istruzione joins with
 * newlines. trova keeps the built list in a function-local static and maps a number to a list
 * position, so the number written in each entry has to equal its place. Nothing here runs a step
 * or checks whether one is needed.
 */
#include "PassiAggiornamento.h"

// The built-in steps that take a version-2.0 database to the current layout.
// Steps 14, 18, 50 and 57 also do data work while being prepared
// (PreparaAggiornamento); step 37 binds the scrambled FTP password.
// Steps 28, 32 and 40 change a column's domain with ALTER COLUMN ... TYPE:
// the engine refuses direct updates of its system tables.

namespace PassiAggiornamento {

namespace {

// Returns steps 1 to 67 in order, with entry k at index k - 1 as trova requires. Steps 2–3, 6–7,
// 12–13, 16–17 and 21–22 each pair a generator with a BEFORE INSERT trigger; the trigger fills the
// id from that generator when the id is NULL. Steps 14 and 18 carry no statement lines because
// LavoriPassi does their numbering. Step 9 drops VW_STAMPATUTTI so step 10 can create it again
// with IDGRUPPOSEZIONE; the view gives sympathisers 0 there and in ID_FAMIGLIA. Step 27 renames
// SPARTIVA to SPRESIDENTE, which step 28 then retypes.
QList<PassoAggiornamento> costruisci() {
    // Step 37 alone has a ? placeholder, so its value must be bound before it runs. Step 36 writes
    // back the thirty-zero SINVIATO default from step 19. Steps 35, 38, 39 and 67 store in
    // TB_SYSDB the version their own entry carries. Step 48 drops the TB_TRAGUARDI key and step 49
    // adds ID_TRAGUARDO with default 0, so step 50's data work must leave distinct ids before step
    // 53 can make that column the key. Steps 62–64 give TB_INTERVALLI a three-column key that
    // includes the new ITESSERA.
    return {
        {1, {2, 0, 0}, QStringLiteral("Aggiunta Tabella Sezioni"), {QStringLiteral("CREATE TABLE TB_SEZIONI (IDSEZIONE AUTOINCREMENTALE NOT NULL,"), QStringLiteral("SCITTA STRINGA100, SSEZIONE STRINGA100)")}},
        {2, {2, 0, 0}, QStringLiteral("Aggiunta Generatore Tabella Sezioni"), {QStringLiteral("CREATE GENERATOR GEN_TB_SEZIONI_ID")}},
        {3, {2, 0, 0}, QStringLiteral("Aggiunta Trigger Tabella Sezioni"), {QStringLiteral("CREATE TRIGGER TB_SEZIONI_BI FOR TB_SEZIONI "), QStringLiteral("ACTIVE BEFORE INSERT POSITION 0 AS "), QStringLiteral("BEGIN  "), QStringLiteral("  IF (NEW.IDSEZIONE IS NULL) THEN "), QStringLiteral("    NEW.IDSEZIONE = GEN_ID(GEN_TB_SEZIONI_ID,1);"), QStringLiteral("END")}},
        {4, {2, 0, 0}, QStringLiteral("Aggiunta campo IDSezione a TB_AZIENDA"), {QStringLiteral("ALTER TABLE TB_AZIENDA ADD IDSEZIONE INTERO")}},
        {5, {2, 0, 0}, QStringLiteral("Aggiunta Tabella Gruppi Sezioni"), {QStringLiteral("CREATE TABLE TB_SEZ_GRUPPI (IDSEZIONE INTERO,"), QStringLiteral("IDGRUPPO AUTOINCREMENTALE NOT NULL,SGRUPPOSEZIONE STRINGA100)")}},
        {6, {2, 0, 0}, QStringLiteral("Aggiunta Generatore Tabella Gruppi Sezioni"), {QStringLiteral("CREATE GENERATOR GEN_TB_SEZ_GRUPPI_ID")}},
        {7, {2, 0, 0}, QStringLiteral("Aggiunta Trigger Tabella Gruppi Sezioni"), {QStringLiteral("CREATE TRIGGER TB_SEZ_GRUPPI_BI FOR TB_SEZ_GRUPPI "), QStringLiteral("ACTIVE BEFORE INSERT POSITION 0  AS "), QStringLiteral("BEGIN "), QStringLiteral("  IF (NEW.IDGRUPPO IS NULL) THEN "), QStringLiteral("    NEW.IDGRUPPO = GEN_ID(GEN_TB_SEZ_GRUPPI_ID,1);"), QStringLiteral("END")}},
        {8, {2, 0, 0}, QStringLiteral("Aggiunta Campo Gruppo Sezione Al Donatore"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD IDGRUPPOSEZIONE INTERO")}},
        {9, {2, 0, 0}, QStringLiteral("Eliminazione vista stampatutti"), {QStringLiteral("DROP VIEW VW_STAMPATUTTI")}},
        {10, {2, 0, 0}, QStringLiteral("Creazione vista stampatutti"), {QStringLiteral("CREATE VIEW VW_STAMPATUTTI("), QStringLiteral("SCITTA,SCOGNOME,SNOME,SIN,SINDIRIZZO,SCAP,SPROVINCIA,"), QStringLiteral("ITESSERA,ID_FAMIGLIA,IDSTATO,IDGRUPPOSEZIONE)"), QStringLiteral("AS "), QStringLiteral("SELECT  SCITTA,SCOGNOME, SNOME, SIN, SINDIRIZZO, SCAP,  SPROVINCIA,ITESSERA,ID_FAMIGLIA,IDSTATO,IDGRUPPOSEZIONE from tb_donatori "), QStringLiteral("union "), QStringLiteral("SELECT  SCITTA,SCOGNOME, SNOME, SIN, SINDIRIZZO, SCAP,  SPROVINCIA,ITESSERA,0,IDSTATO,0 AS IDGRUPPOSEZIONE from tb_simpatizzanti")}},
        {11, {2, 0, 0}, QStringLiteral("Aggiunta campo incrementale a tabella Donazioni"), {QStringLiteral("ALTER TABLE TB_DONAZIONI ADD INUMDONAZIONE AUTOINCREMENTALE")}},
        {12, {2, 0, 0}, QStringLiteral("Aggiunta generatore per campo incrementale a tabella Donazioni"), {QStringLiteral("CREATE GENERATOR GEN_TB_DONAZIONI_ID")}},
        {13, {2, 0, 0}, QStringLiteral("Aggiunta trigger per campo incrementale a tabella Donazioni"), {QStringLiteral("CREATE TRIGGER TB_DONAZIONI_BI FOR TB_DONAZIONI "), QStringLiteral("ACTIVE BEFORE INSERT POSITION 0 "), QStringLiteral("AS "), QStringLiteral("BEGIN  "), QStringLiteral("  IF (NEW.INUMDONAZIONE IS NULL) THEN  "), QStringLiteral("    NEW.INUMDONAZIONE = GEN_ID(GEN_TB_DONAZIONI_ID,1); "), QStringLiteral("END")}},
        {14, {2, 0, 0}, QStringLiteral("Aggiornamento campo INUMDONAZIONE per donazioni esisitenti"), {}},
        {15, {2, 0, 0}, QStringLiteral("Aggiunta campo incrementale a tabella Donatori"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD INUMDONATORE AUTOINCREMENTALE")}},
        {16, {2, 0, 0}, QStringLiteral("Aggiunta generatore per campo incrementale a tabella Donatori"), {QStringLiteral("CREATE GENERATOR GEN_TB_DONATORI_ID1")}},
        {17, {2, 0, 0}, QStringLiteral("Aggiunta trigger per campo incrementale a tabella Donatori"), {QStringLiteral("CREATE TRIGGER TB_DONATORI_BI1 FOR TB_DONATORI "), QStringLiteral("ACTIVE BEFORE INSERT POSITION 1 "), QStringLiteral("AS "), QStringLiteral("BEGIN  "), QStringLiteral("  IF (NEW.INUMDONATORE IS NULL) THEN  "), QStringLiteral("    NEW.INUMDONATORE = GEN_ID(GEN_TB_DONATORI_ID1,1); "), QStringLiteral("END")}},
        {18, {2, 0, 0}, QStringLiteral("Aggiornamento campo INUMDONATORE per donazioni esisitenti"), {}},
        {19, {2, 0, 0}, QStringLiteral("Aggiunta Tabella TB_ESPORTAZIONI"), {QStringLiteral("CREATE TABLE TB_ESPORTAZIONI ( "), QStringLiteral("IPROGESPORTAZIONE AUTOINCREMENTALE NOT NULL,"), QStringLiteral("IDSEZIONE INTERO NOT NULL,"), QStringLiteral("IDGRUPPO INTERO NOT NULL,"), QStringLiteral("STIPO STRINGA1 NOT NULL,"), QStringLiteral("IDDON INTERO NOT NULL,"), QStringLiteral("IDESPORTAZIONE INTERO,"), QStringLiteral("SDATA DATA,"), QStringLiteral("STIPODONAZIONE STRINGA1,"), QStringLiteral("SSESSO STRINGA1,"), QStringLiteral("SSTATO STRINGA1,"), QStringLiteral("SDATANASCITA DATA,"), QStringLiteral("SGRUPPO STRINGA5,"), QStringLiteral("SRH STRINGA1,"), QStringLiteral("DDATAULTIMA DATA,"), QStringLiteral("DDATAPRIMA DATA,"), QStringLiteral("SOPERAZ STRINGA1 DEFAULT 'N',"), QStringLiteral("SINVIATO STRINGA30 DEFAULT '000000000000000000000000000000')")}},
        {20, {2, 0, 0}, QStringLiteral("Aggiunta Tabella TB_ESPORTAZIONI"), {QStringLiteral("alter table TB_ESPORTAZIONI "), QStringLiteral("add constraint PK_TB_ESPORTAZIONI "), QStringLiteral("primary key (IPROGESPORTAZIONE,IDSEZIONE,IDGRUPPO,STIPO,IDDON)")}},
        {21, {2, 0, 0}, QStringLiteral("Aggiunta Generatore ID per Tabella TB_ESPORTAZIONI"), {QStringLiteral("CREATE GENERATOR GEN_TB_ESPORTAZIONI_ID")}},
        {22, {2, 0, 0}, QStringLiteral("Aggiunta Trigger ID per Tabella TB_ESPORTAZIONI"), {QStringLiteral("CREATE TRIGGER TB_ESPORTAZIONI_BI FOR TB_ESPORTAZIONI "), QStringLiteral("ACTIVE BEFORE INSERT POSITION 0 "), QStringLiteral("AS BEGIN "), QStringLiteral("  IF (NEW.IPROGESPORTAZIONE IS NULL) THEN "), QStringLiteral("    NEW.IPROGESPORTAZIONE = GEN_ID(GEN_TB_ESPORTAZIONI_ID,1);"), QStringLiteral("END")}},
        {23, {2, 0, 0}, QStringLiteral("Aggiunta campo incrementale a tabella Donazioni"), {QStringLiteral("ALTER TABLE TB_DONAZIONI ADD BERRESPORT STRINGA1 DEFAULT 'N'")}},
        {24, {2, 0, 0}, QStringLiteral("Aggiunta campo incrementale a tabella Donazioni"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD BERRESPORT STRINGA1 DEFAULT 'N'")}},
        {25, {2, 0, 0}, QStringLiteral("Aggiornamento campo incrementale a tabella Donazioni"), {QStringLiteral("UPDATE TB_DONAZIONI SET BERRESPORT = 'N'")}},
        {26, {2, 0, 0}, QStringLiteral("Aggiornamento campo incrementale a tabella Donazioni"), {QStringLiteral("UPDATE TB_DONATORI SET BERRESPORT = 'N'")}},
        {27, {2, 0, 0}, QStringLiteral("Aggiunta campo PRESIDENTE Sede"), {QStringLiteral("ALTER TABLE TB_AZIENDA ALTER SPARTIVA TO SPRESIDENTE")}},
        {28, {2, 0, 0}, QStringLiteral("Aggiunta campo PRESIDENTE Sede"), {QStringLiteral("ALTER TABLE TB_AZIENDA ALTER COLUMN SPRESIDENTE TYPE STRINGA100")}},
        {29, {2, 0, 0}, QStringLiteral("Aggiunta campo Cellulare Presidente"), {QStringLiteral("ALTER TABLE TB_AZIENDA ALTER SCODFISC TO SCELLULARE")}},
        {30, {2, 0, 0}, QStringLiteral("Aggiunta campo  Presidente  in TBExport"), {QStringLiteral("ALTER TABLE TB_ESPORTAZIONI ADD SPRESIDENTE STRINGA100")}},
        {31, {2, 0, 0}, QStringLiteral("Aggiunta campo  Cellulare  in TBExport"), {QStringLiteral("ALTER TABLE TB_ESPORTAZIONI ADD SCELLULARE STRINGA30")}},
        {32, {2, 0, 0}, QStringLiteral("Aggiunta campo  Cellulare  in TBExport"), {QStringLiteral("ALTER TABLE TB_PASSWORD ALTER COLUMN SPASSWORD TYPE STRINGA100")}},
        {33, {2, 0, 0}, QStringLiteral("Aggiunta Tabella livelli accesso"), {QStringLiteral("CREATE TABLE TB_FORMS (SNOMEFORM STRINGA100,ILIVELLOMIN INTEGER)")}},
        {34, {2, 0, 0}, QStringLiteral("Aggiunta Tabella FTP"), {QStringLiteral("CREATE TABLE TB_SYS_F (U STRINGA100,P STRINGA100,H STRINGA100,CD STRINGA100)")}},
        {35, {2, 0, 1}, QStringLiteral("Aggiornamento Release"), {QStringLiteral("UPDATE TB_SYSDB SET DB_RELEASE = 1")}},
        {36, {2, 0, 2}, QStringLiteral("Correzione problema Invio dati: azzeramento Inviati"), {QStringLiteral("UPDATE TB_ESPORTAZIONI "), QStringLiteral("SET SINVIATO = '000000000000000000000000000000'")}},
        {37, {2, 0, 2}, QStringLiteral("Correzione problema Invio dati: agg. FTP"), {QStringLiteral("UPDATE TB_SYS_F "), QStringLiteral("SET P = ?")}},
        {38, {2, 0, 2}, QStringLiteral("Aggiornamento Release 2"), {QStringLiteral("UPDATE TB_SYSDB SET DB_RELEASE = 2")}},
        {39, {2, 0, 3}, QStringLiteral("Aggiornamento Release"), {QStringLiteral("UPDATE TB_SYSDB SET DB_RELEASE = 3")}},
        {40, {2, 0, 4}, QStringLiteral("Allungato campo EMail"), {QStringLiteral("ALTER TABLE TB_AZIENDA ALTER COLUMN SEMAIL TYPE STRINGA100")}},
        {41, {3, 0, 0}, QStringLiteral("Aggiunta tabella opzioni"), {QStringLiteral("CREATE TABLE TB_SYSOPZ (IDOPZ INTERONONNULLO)")}},
        {42, {3, 0, 0}, QStringLiteral("Aggiunta data Sollecito"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD DSOLLECITO DATA")}},
        {43, {3, 0, 0}, QStringLiteral("Tabella memorizzazione Lettera di sollecito"), {QStringLiteral("CREATE TABLE TB_SYSLETT (MTESTO MEMO)")}},
        {44, {3, 0, 0}, QStringLiteral("Aggiunta campo Differenza Intervallo Donne"), {QStringLiteral("ALTER TABLE TB_INTERVALLI ADD NDIFFDONNE INTERO")}},
        {45, {3, 1, 0}, QStringLiteral("Aggiunta campo Data Iscrizione Donatore"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD DISCRIZIONE DATA")}},
        {46, {3, 1, 0}, QStringLiteral("Aggiunta campo Sede Iscrizione Donatore"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD SSEDEISCRIZIONE STRINGA100")}},
        {47, {3, 1, 0}, QStringLiteral("Aggiunta campo Note Donatore"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD MNOTE MEMO")}},
        {48, {3, 1, 0}, QStringLiteral("Cancelalzione PrimaryKey su TB_TRAGUARDI"), {QStringLiteral("ALTER TABLE TB_TRAGUARDI DROP CONSTRAINT PK_TB_TRAGUARDI ")}},
        {49, {3, 1, 0}, QStringLiteral("Aggiunta campo id Traguardo"), {QStringLiteral("ALTER TABLE TB_TRAGUARDI ADD ID_TRAGUARDO AUTOINCREMENTALE DEFAULT 0 NOT NULL")}},
        {50, {3, 1, 0}, QStringLiteral("Aggiunta campo id Traguardo"), {QStringLiteral("SELECT current_timestamp FROM rdb$database ")}},
        {51, {3, 1, 0}, QStringLiteral("Annullato -Creazione PK su  TB_TRAGUARDI"), {QStringLiteral("SELECT current_timestamp FROM rdb$database")}},
        {52, {3, 1, 0}, QStringLiteral("Annullato -Creazione PK su  TB_TRAGUARDI"), {QStringLiteral("SELECT current_timestamp FROM rdb$database")}},
        {53, {3, 1, 0}, QStringLiteral("Creazione PK su  TB_TRAGUARDI"), {QStringLiteral("ALTER TABLE TB_TRAGUARDI ADD CONSTRAINT PK_TB_TRAGUARDI PRIMARY KEY (ID_TRAGUARDO) ")}},
        {54, {3, 1, 0}, QStringLiteral("Creazione Tabella Benemerenze"), {QStringLiteral("CREATE TABLE TB_BENEMERENZE (ITESSERA INTERO,"), QStringLiteral("IDTRAGUARDO INTERO,"), QStringLiteral("BCONSEGNATA BOOLEANO,"), QStringLiteral("DCONSEGNA DATA, "), QStringLiteral("SBENEMERENZA STRINGA100) ")}},
        {55, {3, 1, 0}, QStringLiteral("Creazione Indice Benemerenze"), {QStringLiteral("CREATE INDEX TB_BENEMERENZE_IDX1"), QStringLiteral("ON TB_BENEMERENZE (ITESSERA)")}},
        {56, {3, 1, 0}, QStringLiteral("Aggiunto campo descrizione Benemerenza"), {QStringLiteral("UPDATE TB_BENEMERENZE SET SBENEMERENZA = (SELECT SDESCTRAGUARDO FROM TB_TRAGUARDI WHERE ID_TRAGUARDO = IDTRAGUARDO)")}},
        {57, {3, 1, 0}, QStringLiteral("Popolamento Tabella Benemerenze"), {QStringLiteral("SELECT * FROM TB_BENEMERENZE")}},
        {58, {3, 1, 0}, QStringLiteral("Creazione Indice descrizione Benemerenza"), {QStringLiteral("CREATE INDEX TB_BENEMERENZE_IDXDES ON TB_BENEMERENZE(SBENEMERENZA)")}},
        {59, {3, 1, 0}, QStringLiteral("Campo Non vuole benemerenze"), {QStringLiteral("ALTER TABLE TB_DONATORI ADD BBENEMERENZE BOOLEANO DEFAULT 'S'")}},
        {60, {3, 1, 0}, QStringLiteral("Aggiorna Campo Non vuole benemerenze"), {QStringLiteral("UPDATE TB_DONATORI SET BBENEMERENZE = 'S'")}},
        {61, {3, 1, 0}, QStringLiteral("Aggiunta campo \"sede LUMA\" in anagrafica Simpatizzanti"), {QStringLiteral("ALTER TABLE TB_SIMPATIZZANTI ADD BSEDELUMA STRINGA1 DEFAULT 'N'")}},
        {62, {3, 1, 0}, QStringLiteral("Aggiunta campo ITESSERA in Intervalli Donazioni"), {QStringLiteral("ALTER TABLE TB_INTERVALLI ADD ITESSERA INTERO DEFAULT 0 NOT NULL")}},
        {63, {3, 1, 0}, QStringLiteral("Modifica PK in Intervalli Donazioni"), {QStringLiteral("ALTER TABLE TB_INTERVALLI DROP CONSTRAINT PK_TB_INTERVALLI")}},
        {64, {3, 1, 0}, QStringLiteral("Modifica PK in Intervalli Donazioni"), {QStringLiteral("ALTER TABLE TB_INTERVALLI ADD CONSTRAINT PK_TB_INTERVALLI PRIMARY KEY (IDTIPODONAZOLD,IDTIPODONAZNEW,ITESSERA)")}},
        {65, {3, 1, 0}, QStringLiteral("Abilitazione Invio Solleciti"), {QStringLiteral("INSERT INTO TB_SYSOPZ (IDOPZ) VALUES ('20071102')")}},
        {66, {3, 1, 0}, QStringLiteral("Abilitazione Inserimento data sollecito manuale"), {QStringLiteral("INSERT INTO TB_SYSOPZ (IDOPZ) VALUES ('20071109')")}},
        {67, {3, 3, 0}, QStringLiteral("Passaggio Versione 3.3"), {QStringLiteral("UPDATE TB_SYSDB SET DB_MAJOR = 3,DB_MINOR = 3, DB_RELEASE = 0")}},
    };
}

} // namespace

// Builds the list on the first call and returns a pointer into it that stays valid for the rest of
// the program. Initialising a function-local static happens once, even when the first calls come
// from several threads at the same moment.
const PassoAggiornamento* trova(int numero) {
    static const QList<PassoAggiornamento> passi = costruisci();
    // Numbers below 1 or above the list size give nullptr. With the 67 entries built here,
    // trova(0) and any number from 68 up to kUltimo give nullptr, while trova(14) returns
    // passi.at(13).
    if (numero < 1 || numero > passi.size())
        return nullptr;
    // The list is const and is never rebuilt, so the returned address remains valid; callers must
    // not free it.
    return &passi.at(numero - 1);
}

} // namespace PassiAggiornamento
