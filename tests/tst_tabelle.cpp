// Donation types and intervals: the screens' rules and the propagation of the
// general intervals to the donors who have personalised ones.
#include "DatabaseDiProva.h"
#include "Intervalli.h"
#include "RisponditoreProva.h"
#include "TfrIntervalli.h"
#include "TfrTipoDonazioni.h"

#include <QTableView>
#include <QtTest>

namespace {

const QString kDomandaModifica = QStringLiteral(
    "Aggiornare anche i Donatori con 'Intervalli Donazioni' Personallizzati?\n(scegliendo 'Si' i dati "
    "dell'intervallo correttto verranno applicati a tutti i donatori)");

void fotografa(QWidget* finestra, const QString& nome) {
    const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
    if (!cartella.isEmpty() && QDir().mkpath(cartella))
        finestra->grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

} // namespace

class TstTabelle : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Every row of a pair, as "card:days/extra".
    QStringList righe(const QString& precedente, const QString& successiva) {
        QSqlQuery q(m_db->db());
        q.prepare(
            QStringLiteral("SELECT ITESSERA, IGIORNI, NDIFFDONNE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? "
                           "AND IDTIPODONAZNEW = ? ORDER BY ITESSERA"));
        q.addBindValue(precedente);
        q.addBindValue(successiva);
        QStringList elenco;
        if (q.exec()) {
            while (q.next())
                elenco << QStringLiteral("%1:%2/%3")
                              .arg(q.value(0).toInt())
                              .arg(q.value(1).toInt())
                              .arg(q.value(2).toInt());
        }
        return elenco;
    }

private slots:
    void init() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Three donors with personalised intervals: copies of the general rows.
        for (int tessera : {11, 12, 13})
            QVERIFY(m_db->esegui(
                QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                               "NDIFFDONNE, ITESSERA) SELECT IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                               "NDIFFDONNE, %1 FROM TB_INTERVALLI WHERE ITESSERA = 0")
                    .arg(tessera)));
    }
    void cleanup() { m_db.reset(); }

    void propagazioneDelleRegole() {
        QString errore;
        QVERIFY2(Intervalli::PropagaInserimento(m_db->db(), {"E", "D", 7, 0}, &errore), qPrintable(errore));
        QCOMPARE(righe("E", "D"), QStringList({"11:7/0", "12:7/0", "13:7/0"}));

        // An edit reaches every donor; a donor who had lost the pair gets it back.
        QVERIFY(m_db->esegui(
            QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA = 12 AND IDTIPODONAZOLD = 'D' "
                           "AND IDTIPODONAZNEW = 'D'")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_INTERVALLI SET IGIORNI = 120 WHERE ITESSERA = 0 AND "
                                            "IDTIPODONAZOLD = 'D' AND IDTIPODONAZNEW = 'D'")));
        QVERIFY(Intervalli::PropagaModifica(m_db->db(), {"D", "D", 120, 90}, &errore));
        QCOMPARE(righe("D", "D"), QStringList({"0:120/90", "11:120/90", "12:120/90", "13:120/90"}));

        QVERIFY(Intervalli::EliminaCoppia(m_db->db(), "D", "P", &errore));
        QVERIFY(righe("D", "P").isEmpty());
        QCOMPARE(righe("P", "P").size(), 4);
    }

    // A refusal half-way leaves every donor as he was.
    void propagazioneFallitaNonCambiaNulla() {
        QVERIFY(m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(m_db->esegui(QStringLiteral("CREATE TRIGGER T_PROVA FOR TB_INTERVALLI BEFORE INSERT AS BEGIN "
                                            "IF (NEW.ITESSERA = 13) THEN EXCEPTION E_PROVA; END")));
        QString errore;
        QVERIFY(!Intervalli::PropagaInserimento(m_db->db(), {"E", "D", 7, 0}, &errore));
        QVERIFY2(errore.contains(QLatin1String("rifiutato")), qPrintable(errore));
        QVERIFY(righe("E", "D").isEmpty());
        QVERIFY(!Intervalli::PropagaModifica(m_db->db(), {"D", "D", 120, 0}, &errore));
        QCOMPARE(righe("D", "D"), QStringList({"0:90/90", "11:90/90", "12:90/90", "13:90/90"}));
    }

    void schermataIntervalli() {
        QVERIFY(m_db->esegui(
            QStringLiteral("UPDATE TB_INTERVALLI SET NDIFFDONNE = NULL WHERE IDTIPODONAZOLD = 'P'")));
        RisponditoreProva risposte;
        TfrIntervalli schermata(nullptr, m_db->db());
        schermata.show();
        // Opening turns empty extra days into 0 and shows the general rows only.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE NDIFFDONNE IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(schermata.tbSysForm->numeroRighe(), 4);
        fotografa(&schermata, QStringLiteral("intervalli"));

        // Insert: the general row and one per donor, no question asked.
        QVERIFY(schermata.tbSysForm->Insert());
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E"));
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZNEW"), QStringLiteral("P"));
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 10);
        QVERIFY(schermata.tbSysForm->Post());
        QVERIFY(risposte.richieste().isEmpty());
        QCOMPARE(righe("E", "P"), QStringList({"0:10/0", "11:10/0", "12:10/0", "13:10/0"}));

        // Edit answered No: the general row only.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("D")));
        const QString successiva = schermata.tbSysForm->valore(QStringLiteral("IDTIPODONAZNEW")).toString();
        risposte.accoda(Risposta::No);
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 100);
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(risposte.testi(), QStringList{kDomandaModifica});
        QCOMPARE(righe("D", successiva).first(), QStringLiteral("0:100/%1").arg(successiva == "D" ? 90 : 0));
        QVERIFY(!righe("D", successiva).at(1).startsWith(QLatin1String("11:100/")));
        // Answered Yes: every donor.
        risposte.accoda(Risposta::Yes);
        schermata.tbSysForm->impostaValore(QStringLiteral("IGIORNI"), 101);
        QVERIFY(schermata.tbSysForm->Post());
        for (const QString& riga : righe("D", successiva))
            QVERIFY2(riga.contains(QLatin1String(":101/")), qPrintable(riga));

        // Delete answered No removes nothing; Yes the general row and every donor's.
        risposte.azzera();
        risposte.accoda(Risposta::No);
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E")));
        schermata.tbSysForm->Delete();
        QCOMPARE(righe("E", "P").size(), 4);
        QVERIFY(risposte.testi().contains(
            QStringLiteral("L'Intervallo Donazioni verrà eliminato per tutti i donatori: confermi?")));
        risposte.accoda(Risposta::Yes);
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("E")));
        schermata.tbSysForm->Delete();
        QVERIFY(righe("E", "P").isEmpty());
        QCOMPARE(schermata.tbSysForm->numeroRighe(), 4);
    }

    void schermataTipiDonazione() {
        RisponditoreProva risposte;
        TfrTipoDonazioni schermata(nullptr, m_db->db());
        schermata.show();
        fotografa(&schermata, QStringLiteral("tipi-donazione"));
        QVERIFY(!schermata.DBNav->visibile(NavigatoreDB::Nuovo));
        QVERIFY(!schermata.DBNav->visibile(NavigatoreDB::Cancella));

        // A changed code is refused and comes back.
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("IDTIPODONAZ"), QStringLiteral("E")));
        schermata.tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZ"), QStringLiteral("X"));
        QVERIFY(!schermata.tbSysForm->Post());
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("Impossibile modificare il codice Tipo Donazione primario")});
        QCOMPARE(schermata.tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString(), QStringLiteral("E"));
        QVERIFY(schermata.tbSysForm->inModifica());

        // A description change asks first; Cancel keeps the edit, OK saves it.
        risposte.azzera();
        schermata.tbSysForm->impostaValore(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Esami d'accesso"));
        risposte.accoda(Risposta::Cancel);
        QVERIFY(!schermata.tbSysForm->Post());
        QVERIFY(schermata.tbSysForm->inModifica());
        risposte.accoda(Risposta::Ok);
        QVERIFY(schermata.tbSysForm->Post());
        QCOMPARE(risposte.richieste().size(), 2);
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("ATTENZIONE!"));
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SDESCRIZIONE FROM TB_TIPODONAZIONI WHERE IDTIPODONAZ = 'E'"))
                .toString(),
            QStringLiteral("Esami d'accesso"));
    }
};

QTEST_MAIN(TstTabelle)
#include "tst_tabelle.moc"
