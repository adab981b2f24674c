/*
 * Builds a demo database through genera, which turns the change history off, then writes the
 * reference tables, the donors with their donation histories, the awards and deliveries, the
 * supporters and the export journal, and turns history back on. The chain stops at the first step
 * that fails. Every random choice comes from the one m_caso engine seeded from the options,
 * through tra, caso and scegli, so the same seed and the same day replay the same draws in the
 * same order. Adding, removing or reordering a draw changes every later value. riferimenti must
 * run first, because it sets m_idSezione and m_sottogruppi1, which the later steps read.
 */
#include "GeneratoreDemo.h"

#include "Benemerenze.h"
#include "ErroreSql.h"
#include "EseguiSql.h"
#include "GiornaleEsportazioni.h"
#include "HashPassword.h"
#include "NomiDemo.h"
#include "StoricoModifiche.h"
#include "Transazione.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

// Draft of one donor, shared by nuovoDonatore, the family step in donatori and storiaDonazioni.
// iniziali is the count of donations before the register window. annuali is the yearly whole-blood
// allowance (2 for women, 4 for men once nuovoDonatore sets it). famiglia is the head's card
// number, or 0 for none. comune points into the static NomiDemo::kComuni list.
struct GeneratoreDemo::Donatore {
    int tessera = 0;
    bool donna = false;
    QDate nascita;
    QDate iscrizione;
    int iniziali = 0;
    int annuali = 4;
    bool plasma = false;
    int famiglia = 0;
    QString cognome;
    QString indirizzo;
    const NomiDemo::Comune* comune = nullptr;
};

namespace {

// A null QVariant that still carries the QString type, bound wherever a text column is left empty
// so the bound value has a definite type.
QVariant nullo() {
    return QVariant(QMetaType::fromType<QString>());
}

// Keeps only lowercase ASCII letters, for the made-up email addresses. NFD splits an accented
// letter into its base letter plus a combining mark, and the loop drops anything that is not a
// letter below 128. So "Niccolò" becomes "niccolo", "D'Angelo" becomes "dangelo" and "Maria Pia"
// becomes "mariapia".
QString senzaSegni(QString testo) {
    testo = testo.normalized(QString::NormalizationForm_D);
    QString pulito;
    for (const QChar c : std::as_const(testo)) {
        if (c.isLetter() && c.unicode() < 128)
            pulito += c.toLower();
    }
    return pulito;
}

// Minimum days between two counting donations, as the day-one intervals
// give them; for women whole blood after whole blood also the margin, so
// that no donation would have needed the operator's confirmation.
int intervallo(char prima, char dopo, bool donna) {
    // Only D and P ever reach here, because storiaDonazioni calls this only between counted
    // donations. For example, a woman's D after D needs 180 days and a man's 90, D then P needs
    // 30, and any other pair, P then D included, needs 14.
    if (prima == 'D' && dopo == 'D')
        return donna ? 180 : 90;
    if (prima == 'D' && dopo == 'P')
        return 30;
    return 14;
}

} // namespace

// The engine is seeded once here; every later draw advances the same m_caso.
GeneratoreDemo::GeneratoreDemo(QSqlDatabase db, const Opzioni& opzioni)
    : m_db(db), m_opzioni(opzioni), m_caso(opzioni.seme) {}

// Returns an integer in [minimo, massimo], taken from the engine's 32-bit output modulo the width
// of the range. For example, tra(18, 70) adds 18 to m_caso() % 53. An empty or single-value range
// returns minimo without drawing, so it does not advance the engine.
int GeneratoreDemo::tra(int minimo, int massimo) {
    if (massimo <= minimo)
        return minimo;
    return minimo + int(m_caso() % quint32(massimo - minimo + 1));
}

// True with the given chance in percent: tra(1, 100) <= 38 holds for 38 of the 100 values. caso(0)
// is never true and caso(100) always is.
bool GeneratoreDemo::caso(int percentuale) {
    return tra(1, 100) <= percentuale;
}

// The progress callback is optional; when suAvanzamento is unset, the line is dropped.
void GeneratoreDemo::avanza(const QString& riga) {
    if (suAvanzamento)
        suAvanzamento(riga);
}

// The && chain stops at the first step that returns false, with errore set by that step. History
// then stays off, and the steps already done are not undone here.
bool GeneratoreDemo::genera(QString* errore) {
    // Made-up people filling a new database: nobody's changes, no history.
    return StoricoModifiche::Attiva(m_db, false, errore) && riferimenti(errore) && donatori(errore) &&
           dopoIDonatori(errore) && simpatizzanti(errore) && giornale(errore) &&
           StoricoModifiche::Attiva(m_db, true, errore);
}

// The section, its groups, the operator, milestones, sub-groups, deliveries.
bool GeneratoreDemo::riferimenti(QString* errore) {
    // The section row is inserted on its own and first, because its IDSEZIONE, read back through
    // RETURNING, is bound into the company and group rows below. The remaining rows are collected
    // into one list and run in one call at the end.
    avanza(QStringLiteral("Sezione, operatore e tabelle"));
    {
        QSqlQuery sezione(m_db);
        if (!sezione.exec(QStringLiteral("INSERT INTO TB_SEZIONI (SCITTA, SSEZIONE) VALUES ('Cassino', "
                                         "'Cassino') RETURNING IDSEZIONE")) ||
            !sezione.next()) {
            *errore = TestoErrore(sezione.lastError());
            return false;
        }
        // Kept in a member because giornale also needs it for the journal and for the file name.
        m_idSezione = sezione.value(0).toInt();
    }
    QList<IstruzioneSql> istruzioni{
        {QStringLiteral(
             "INSERT INTO TB_AZIENDA (SRAGSOCIALE, SINDIRIZZO, SCITTA, SPROV, SCAP, STELEFONO1, SEMAIL, "
             "SPRESIDENTE, SCELLULARE, IDSEZIONE) VALUES ('LUMA Sezione di Cassino', 'Via Sant''Angelo "
             "12', 'Cassino', 'FR', '03043', '0776 312456', 'cassino@luma.example', 'Giuseppe D''Angelo', "
             "'3471234567', ?)"),
         {m_idSezione}},
        {QStringLiteral("INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, ILIVELLOUTE) VALUES (?, ?, 0)"),
         {kOperatore, HashPassword::calcola(kPassword)}},
    };
    // Group 0, "Tutti", is the whole section: the login that reaches every donor.
    istruzioni << IstruzioneSql{
        QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (?, 0, ?)"),
        {m_idSezione, QStringLiteral("Tutti")}};
    // These rows leave IDGRUPPO out, unlike group 0 above.
    for (const char* gruppo : {"Cassino Centro", "San Vittore del Lazio", "Cervaro"})
        istruzioni << IstruzioneSql{
            QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, SGRUPPOSEZIONE) VALUES (?, ?)"),
            {m_idSezione, QString::fromUtf8(gruppo)}};
    // Milestones by donation count. dopoIDonatori later marks an award delivered only when the
    // donor's IDONAZIONI_TOT reaches its INUMDONAZIONI.
    const QList<QPair<int, QString>> traguardi{{8, "Diploma di benemerenza"}, {16, "Medaglia di bronzo"},
                                               {24, "Medaglia d'argento"},    {36, "Medaglia d'oro"},
                                               {50, "Croce d'oro"},           {75, "Goccia d'oro"}};
    for (const auto& [numero, descrizione] : traguardi)
        istruzioni << IstruzioneSql{
            QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES (?, ?)"),
            {descrizione, numero}};
    const QList<QStringList> posizioni{{"CC", "Cc", "cc"},
                                       {"DD", "Dd", "dd"},
                                       {"EE", "Ee", "ee"},
                                       {"K+", "K-"},
                                       {"Cw-", "Cw+", "Fya+", "Fyb+"}};
    // Ids are assigned here, 1 to 15 across the five positions (3+3+3+2+4). Each id is remembered
    // under its position in m_sottogruppi1, so a typed donor gets one value per position.
    // IPOSIZIONE is stored 1-based.
    int id = 0;
    for (int posizione = 0; posizione < 5; ++posizione) {
        for (const QString& valore : posizioni.at(posizione)) {
            istruzioni << IstruzioneSql{
                QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, "
                               "IPOSIZIONE) VALUES (?, ?, ?)"),
                {++id, valore, posizione + 1}};
            m_sottogruppi1[posizione] << id;
        }
    }
    // The generator is moved to the last explicit id (15), so that generated ids start after the
    // ones written here.
    istruzioni << IstruzioneSql{QStringLiteral("SET GENERATOR GEN_TB_SOTTOGRUPPI1_ID TO %1").arg(id), {}};
    for (const char* valore : {"AGGL. > 1/200", "AGGL. > 1/400"})
        istruzioni << IstruzioneSql{QStringLiteral("INSERT INTO TB_SOTTOGRUPPI3 (SSOTTOGRUPPO3) VALUES (?)"),
                                    {QString::fromUtf8(valore)}};
    for (const char* valore : {"HLA A2", "HLA B7"})
        istruzioni << IstruzioneSql{QStringLiteral("INSERT INTO TB_SOTTOGRUPPI4 (SSOTTOGRUPPO4) VALUES (?)"),
                                    {QString::fromUtf8(valore)}};
    // Delivery dates are taken relative to the run's day. dopoIDonatori pairs a donor with a
    // delivery only if the donor joined by that date.
    const QDate oggi = m_opzioni.oggi;
    const QList<QPair<QString, QDate>> consegne{{"Tessera associativa", oggi.addYears(-2)},
                                                {"Calendario della sezione", oggi.addYears(-1)},
                                                {"Kit del donatore", oggi.addMonths(-3)}};
    for (int k = 0; k < consegne.size(); ++k)
        istruzioni << IstruzioneSql{
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, DDATA, SDESCRIZIONE) VALUES (?, ?, ?)"),
            {k + 1, consegne.at(k).second, consegne.at(k).first}};
    // Same reason as for the sub-groups: the three deliveries used explicit ids 1 to 3.
    istruzioni << IstruzioneSql{QStringLiteral("SET GENERATOR GEN_TB_CONSEGNE_ID TO %1").arg(consegne.size()),
                                {}};
    return EseguiTutteONessuna(m_db, istruzioni, errore);
}

GeneratoreDemo::Donatore GeneratoreDemo::nuovoDonatore(int tessera) {
    const QDate oggi = m_opzioni.oggi;
    Donatore d;
    d.tessera = tessera;
    // 38% of donors are women.
    d.donna = caso(38);
    // Born 18 to 70 years and up to 364 days before today, so every donor is already of age.
    d.nascita = oggi.addYears(-tra(18, 70)).addDays(-tra(0, 364));
    const QDate maggiorenne = d.nascita.addYears(18);
    // The register window starts at the later of the 18th birthday and anni years ago. With anni
    // 10, a donor born 25 years ago starts 10 years ago, while one born 20 years ago starts 2
    // years ago.
    const QDate inizio = std::max(maggiorenne, oggi.addYears(-m_opzioni.anni));
    // Some donors gave blood before the register began: their initial count.
    if (maggiorenne < inizio && caso(25)) {
        // Only donors who were adults before the window can have an initial count. They joined 30
        // to 2000 days before the window, clamped to their 18th birthday, with 1 to 30 earlier
        // donations.
        d.iscrizione = inizio.addDays(-tra(30, 2000));
        d.iscrizione = std::max(d.iscrizione, maggiorenne);
        d.iniziali = tra(1, 30);
    } else {
        // Otherwise the donor joined between the window start and ten days ago. If the window
        // starts later than that, daysTo is negative, tra returns 0, and the donor joins on the
        // window start.
        d.iscrizione = inizio.addDays(tra(0, int(inizio.daysTo(oggi.addDays(-10)))));
    }
    d.annuali = d.donna ? 2 : 4;
    // 20% of donors are also enabled for plasma.
    d.plasma = caso(20);
    d.cognome = scegli(NomiDemo::kCognomi);
    d.comune = &scegli(NomiDemo::kComuni);
    d.indirizzo = QStringLiteral("%1 %2").arg(scegli(NomiDemo::kVie)).arg(tra(1, 180));
    return d;
}

// Builds a strictly date-ordered history starting 0 to 60 days after the later of joining and the
// window start. Counted donations (D, P) keep intervallo plus 0 to 120 extra days from the
// previous counted one, and respect the yearly D allowance. E and S come 10 to 90 days after the
// previous event.
QList<GeneratoreDemo::Evento> GeneratoreDemo::storiaDonazioni(const Donatore& d) {
    QList<Evento> storia;
    const QDate oggi = m_opzioni.oggi;
    QDate giorno = std::max(d.iscrizione, oggi.addYears(-m_opzioni.anni)).addDays(tra(0, 60));
    Evento ultimaContata{QDate(), 0};
    QHash<int, int> interePerAnno;
    // tra(0, 100) < 30 holds for 30 of 101 values, so a little under a third of donors stop after
    // 1 to 25 events; the rest get 1000 as their limit.
    const int smette = tra(0, 100) < 30 ? tra(1, 25) : 1000;
    while (true) {
        // Plasma donors give P 35% of the time, otherwise the event is D. Then 6% turn into E and,
        // of the rest, 1% into S, overriding D or P.
        char tipo = d.plasma && caso(35) ? 'P' : 'D';
        if (caso(6))
            tipo = 'E';
        else if (caso(1))
            tipo = 'S';
        QDate data;
        if (tipo == 'E' || tipo == 'S') {
            data = giorno.addDays(tra(10, 90));
        } else {
            data = giorno.addDays(tra(0, 150));
            // After a counted donation the date is pushed to at least the minimum interval plus 0
            // to 120 days. For example, a man's D on 1 March followed by a D lands no earlier than
            // 30 May (90 days).
            if (ultimaContata.tipo)
                data = std::max(data, ultimaContata.data.addDays(
                                          intervallo(ultimaContata.tipo, tipo, d.donna) + tra(0, 120)));
            // The yearly allowance of whole-blood donations.
            if (tipo == 'D' && interePerAnno.value(data.year()) >= d.annuali)
                data = QDate(data.year() + 1, 1, tra(2, 28));
        }
        // Keeps dates strictly increasing: a date not after the last event is moved 1 to 20 days
        // past it.
        if (!storia.isEmpty() && data <= storia.last().data)
            data = storia.last().data.addDays(tra(1, 20));
        // Only dates up to yesterday are kept. The event that ends the loop, whether by date or by
        // limit, is discarded.
        if (data > oggi.addDays(-1) || storia.size() >= smette)
            break;
        storia << Evento{data, tipo};
        // Only D and P set the interval base, and only D counts toward the year. E and S move
        // giorno but not ultimaContata.
        if (tipo == 'D' || tipo == 'P') {
            ultimaContata = storia.last();
            if (tipo == 'D')
                interePerAnno[data.year()] += 1;
        }
        giorno = data;
    }
    return storia;
}

// Writes cards 1 to donatori in blocks of 2000, one transaction per block, reusing three prepared
// inserts. For each donor it writes the donor row, two enablement rows, then every history event,
// counting the events in m_donazioni.
bool GeneratoreDemo::donatori(QString* errore) {
    const QDate oggi = m_opzioni.oggi;
    // Every donor lands in exactly one of these: capi for those without a head, membri for those
    // with one. Because only a card in capi can be chosen as head, families stay one level deep.
    QSet<int> membri;
    QHash<int, Donatore> capi;
    constexpr int kBlocco = 2000;
    for (int primo = 1; primo <= m_opzioni.donatori; primo += kBlocco) {
        // The last block may be short: 4500 donors give blocks 1-2000, 2001-4000 and 4001-4500.
        const int ultimo = std::min(primo + kBlocco - 1, m_opzioni.donatori);
        avanza(QStringLiteral("Donatori %1-%2 di %3").arg(primo).arg(ultimo).arg(m_opzioni.donatori));
        Transazione transazione(m_db);
        QSqlQuery donatore(m_db);
        donatore.prepare(QStringLiteral(
            "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCAP, SCITTA, "
            "SPROVINCIA, "
            "SSESSO, DNATO_IL, SNATO_A, STELEFONO, STELEFONO2, SEMAIL, SPROFESSIONE, IDSGRUPPO, SRH, "
            "IDSOTTOGR1_1, "
            "IDSOTTOGR1_2, IDSOTTOGR1_3, IDSOTTOGR1_4, IDSOTTOGR1_5, SSOTTOGR3, IINDDONAZIONI, "
            "IDONAZIONI_INI, "
            "IDSTATO, DSTATODATA, BABILITAZIONE_SI, BABILITAZIONE_P, BABILITAZIONE_E, ID_FAMIGLIA, "
            "BVERIFICATO, "
            "IDGRUPPOSEZIONE, BERRESPORT, DISCRIZIONE, SSEDEISCRIZIONE, BBENEMERENZE, DSOLLECITO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 'FR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "'S', ?, 'N', "
            "?, ?, ?, 'N', ?, 'Cassino', ?, ?)"));
        QSqlQuery donazione(m_db);
        donazione.prepare(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)"));
        QSqlQuery abilitazione(m_db);
        abilitazione.prepare(QStringLiteral(
            "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (?, ?, ?)"));
        for (int tessera = primo; tessera <= ultimo; ++tessera) {
            Donatore d = nuovoDonatore(tessera);
            // A few donors live with a head of family who donates too.
            if (tessera > 10 && caso(5)) {
                const int capo = tra(1, tessera - 1);
                if (!membri.contains(capo) && capi.contains(capo)) {
                    d.famiglia = capo;
                    d.comune = capi.value(capo).comune;
                    d.indirizzo = capi.value(capo).indirizzo;
                    if (caso(60))
                        d.cognome = capi.value(capo).cognome;
                }
            }
            if (d.famiglia)
                membri.insert(tessera);
            else
                capi.insert(tessera, d);
            const QList<Evento> storia = storiaDonazioni(d);
            const QString nome = d.donna ? scegli(NomiDemo::kNomiFemminili) : scegli(NomiDemo::kNomiMaschili);
            const int gruppo = tra(1, 100);
            // Over 1 to 100: 0 for 1-40 (40%), A for 41-76 (36%), B for 77-93 (17%), AB for 94-100
            // (7%).
            const QString sangue = gruppo <= 40 ? "0" : gruppo <= 76 ? "A" : gruppo <= 93 ? "B" : "AB";
            QVariantList sottogruppi;
            // 35% of donors are typed, with one value per position drawn from m_sottogruppi1; the
            // others get five null ints.
            const bool tipizzato = caso(35);
            for (int p = 0; p < 5; ++p)
                sottogruppi << (tipizzato ? QVariant(scegli(m_sottogruppi1[p]))
                                          : QVariant(QMetaType::fromType<int>()));
            // The state follows the latest donation; those who stopped long ago
            // went inactive, left or, when old, to the pensioners' archive.
            QString stato = storia.isEmpty() ? QStringLiteral("C") : QStringLiteral("A");
            // An empty history gives C. Otherwise the state is A, or E or S when the last event is
            // one of those. Two or more 365-day years since the last event override that: P for
            // donors past 65 today, otherwise I 70% of the time and X the rest.
            QDate dataStato = d.iscrizione;
            if (!storia.isEmpty()) {
                dataStato = storia.last().data;
                if (storia.last().tipo == 'E' || storia.last().tipo == 'S')
                    stato = QString(QLatin1Char(storia.last().tipo));
                const int anniFermo = int(storia.last().data.daysTo(oggi) / 365);
                if (anniFermo >= 2)
                    stato = d.nascita.addYears(65) < oggi ? QStringLiteral("P") : caso(70) ? "I" : "X";
            }
            // 1% of donors with any history become D, overriding the state chosen above.
            if (caso(1) && stato != QLatin1String("C"))
                stato = QStringLiteral("D");
            const bool cellulare = caso(85);
            const QVariant mobile =
                cellulare ? QVariant(QStringLiteral("3%1").arg(tra(100000000, 499999999))) : nullo();
            const QVariant fisso =
                caso(35) ? QVariant(QStringLiteral("0776 %1").arg(tra(200000, 999999))) : nullo();
            // Values bound in the order of the placeholders in the prepared INSERT. The literal
            // 'FR', 'S' and 'N' columns have no entry here, so a new column needs both a
            // placeholder and a value at the matching position.
            const QVariantList valori{
                tessera,
                tessera,
                d.cognome,
                nome,
                d.indirizzo,
                QString::fromUtf8(d.comune->cap),
                QString::fromUtf8(d.comune->nome),
                d.donna ? "F" : "M",
                d.nascita,
                QString::fromUtf8(scegli(NomiDemo::kComuni).nome),
                fisso,  // STELEFONO: the landline
                mobile, // STELEFONO2: the mobile, where the SMS go
                caso(60)
                    ? QVariant(
                          QStringLiteral("%1.%2@example.it").arg(senzaSegni(nome), senzaSegni(d.cognome)))
                    : nullo(),
                scegli(NomiDemo::kProfessioni),
                caso(97) ? QVariant(sangue) : nullo(),
                caso(85) ? "+" : "-",
                sottogruppi.at(0),
                sottogruppi.at(1),
                sottogruppi.at(2),
                sottogruppi.at(3),
                sottogruppi.at(4),
                caso(5) ? QVariant(QStringLiteral("AGGL. > 1/200")) : nullo(),
                d.annuali,
                d.iniziali,
                stato,
                dataStato,
                d.plasma ? "S" : "N",
                d.famiglia ? QVariant(d.famiglia) : QVariant(QMetaType::fromType<int>()),
                caso(97) ? "S" : "N",
                tra(0, 3),
                d.iscrizione,
                caso(95) ? "S" : "N",
                caso(10) ? QVariant(oggi.addDays(-tra(1, 200))) : QVariant(QMetaType::fromType<QDate>()),
            };
            for (const QVariant& valore : valori)
                donatore.addBindValue(valore);
            // Any failure returns at once, without calling conferma on this block's transaction.
            if (!donatore.exec()) {
                *errore =
                    QStringLiteral("Donatore %1: %2").arg(tessera).arg(TestoErrore(donatore.lastError()));
                return false;
            }
            // Every donor is enabled for D; P is enabled only for plasma donors.
            for (const auto& [tipo, abilitato] : {std::pair{"D", true}, std::pair{"P", d.plasma}}) {
                abilitazione.addBindValue(tessera);
                abilitazione.addBindValue(QString::fromLatin1(tipo));
                abilitazione.addBindValue(abilitato ? "S" : "N");
                if (!abilitazione.exec()) {
                    *errore = TestoErrore(abilitazione.lastError());
                    return false;
                }
            }
            for (const Evento& evento : storia) {
                donazione.addBindValue(tessera);
                donazione.addBindValue(evento.data);
                donazione.addBindValue(QString(QLatin1Char(evento.tipo)));
                if (!donazione.exec()) {
                    *errore = QStringLiteral("Donazione del donatore %1: %2")
                                  .arg(tessera)
                                  .arg(TestoErrore(donazione.lastError()));
                    return false;
                }
                // Counts every event written, E and S included, for donazioniScritte.
                ++m_donazioni;
            }
        }
        // The three prepared queries are released before the block is confirmed.
        donatore.finish();
        donazione.finish();
        abilitazione.finish();
        if (!transazione.conferma()) {
            *errore = TestoErrore(transazione.errore());
            return false;
        }
    }
    // Moves the generator to the highest card written, so generated ids start after the demo
    // cards.
    return EseguiEConferma(
        m_db, QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO %1").arg(m_opzioni.donatori), {}, errore);
}

// Awards for every donor, handed over to most of those who reached them;
// deliveries to about a third of the donors.
bool GeneratoreDemo::dopoIDonatori(QString* errore) {
    avanza(QStringLiteral("Benemerenze e consegne"));
    if (!Benemerenze::CreaBenemerenzePerTutti(m_db, 0, errore))
        return false;
    // One delivery date, two months ago, for every award marked delivered.
    const QDate consegna = m_opzioni.oggi.addMonths(-2);
    // Awards are marked delivered except on cards that are multiples of 5, and only where the
    // donor's total reaches the milestone. Deliveries go to donor–delivery pairs whose card plus
    // delivery number is divisible by 3 and whose donor joined by that date; for example, card 2
    // gets delivery 1 and card 4 gets delivery 2.
    return EseguiTutteONessuna(
        m_db,
        {{QStringLiteral(
              "UPDATE TB_BENEMERENZE B SET BCONSEGNATA = 'S', DCONSEGNA = ? WHERE MOD(B.ITESSERA, 5) <> 0 "
              "AND EXISTS (SELECT 1 FROM TB_DONATORI D JOIN TB_TRAGUARDI T ON T.ID_TRAGUARDO = "
              "B.IDTRAGUARDO WHERE D.ITESSERA = B.ITESSERA AND D.IDONAZIONI_TOT >= T.INUMDONAZIONI)"),
          {consegna}},
         {QStringLiteral(
              "INSERT INTO TB_CONSEGNATI (ITESSERA, ICONSEGNA, BCONSEGNATO, DDATA, SOPERATORE) "
              "SELECT D.ITESSERA, C.ICONSEGNA, 'S', C.DDATA, ? FROM TB_DONATORI D CROSS JOIN TB_CONSEGNE C "
              "WHERE MOD(D.ITESSERA + C.ICONSEGNA, 3) = 0 AND D.DISCRIZIONE <= C.DDATA"),
          {kOperatore}}},
        errore);
}

bool GeneratoreDemo::simpatizzanti(QString* errore) {
    avanza(QStringLiteral("Simpatizzanti"));
    // At least 3 supporters, otherwise one per 25 donors: 1000 donors give 40.
    const int quanti = std::max(3, m_opzioni.donatori / 25);
    Transazione transazione(m_db);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCAP, SCITTA, "
        "SPROVINCIA, STELEFONO, IDSTATO, BSEDELUMA) VALUES (?, ?, ?, ?, ?, ?, 'FR', ?, 'A', ?)"));
    // Codes run from 0 to quanti - 1.
    for (int codice = 0; codice < quanti; ++codice) {
        const NomiDemo::Comune& comune = scegli(NomiDemo::kComuni);
        for (const QVariant& valore :
             QVariantList{codice, scegli(NomiDemo::kCognomi),
                          caso(50) ? scegli(NomiDemo::kNomiMaschili) : scegli(NomiDemo::kNomiFemminili),
                          QStringLiteral("%1 %2").arg(scegli(NomiDemo::kVie)).arg(tra(1, 90)),
                          QString::fromUtf8(comune.cap), QString::fromUtf8(comune.nome),
                          QStringLiteral("3%1").arg(tra(100000000, 499999999)), caso(10) ? "S" : "N"})
            q.addBindValue(valore);
        if (!q.exec()) {
            *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    q.finish();
    if (!transazione.conferma()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    // Codes started at 0, so the last code used is quanti - 1, and the generator is set to it.
    return EseguiEConferma(
        m_db, QStringLiteral("SET GENERATOR GEN_TB_SIMPATIZZANTI_ID TO %1").arg(quanti - 1), {}, errore);
}

// The whole register announced a year ago and sent; the donations of the
// last month still waiting to be sent.
bool GeneratoreDemo::giornale(QString* errore) {
    avanza(QStringLiteral("Giornale per la sede provinciale"));
    const QDate annuncio = m_opzioni.oggi.addYears(-1);
    // The journal for the whole register is written dated a year ago; a negative result means it
    // failed.
    GiornaleEsportazioni registro(m_db, {m_idSezione, 0, annuncio});
    if (registro.EsportaTuttiIDonatori() < 0) {
        *errore = QStringLiteral("Giornale non scritto.");
        return false;
    }
    // The file name is the announcement date, a fixed 093000 time and the section id padded to
    // three digits; section 7 gives yyyyMMdd093000_007.avs.
    const QString file = annuncio.toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral("093000_%1.avs").arg(m_idSezione, 3, 10, QLatin1Char('0'));
    // Without a WHERE, every journal row written so far, which is the full export above, is marked
    // sent in that file with IDESPORTAZIONE 1.
    if (!EseguiEConferma(m_db, QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = ?, IDESPORTAZIONE = 1"),
                         {file}, errore))
        return false;
    // A second journal with no date is left unsent and registers the donations of the last 30
    // days.
    GiornaleEsportazioni pendenti(m_db, {m_idSezione, 0, {}});
    if (pendenti.RegistraDonazioniDal(m_opzioni.oggi.addDays(-30)) < 0) {
        *errore = QStringLiteral("Giornale delle donazioni recenti non scritto.");
        return false;
    }
    return true;
}
