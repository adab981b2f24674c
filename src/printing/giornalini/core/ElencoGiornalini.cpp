/*
 * Builds the donor lists of the giornalini screen. It picks one of two stored templates by the
 * selection's mode, fills the header, title, contact expression and subtitle from the criteria,
 * then registers the rows under kDati. DescrizioneTipo and Sottotitolo turn the criteria into
 * readable text, while Recapito turns the chosen contact into the memo's expression.
 */
#include "ElencoGiornalini.h"

#include "DatiMemoria.h"
#include "Report.h"
#include "VariabiliSessione.h"

#include <QSqlQuery>

using S = SelezioneDonatori;

QString ElencoGiornalini::DescrizioneTipo(QSqlDatabase db, const QString& tipo) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SDESCRIZIONE FROM TB_TIPODONAZIONI WHERE IDTIPODONAZ = ?"));
    q.addBindValue(tipo);
    // A failed query, an unknown type or an empty description all give back the code itself.
    if (q.exec() && q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    return tipo;
}

QString ElencoGiornalini::Recapito(S::Recapito recapito) {
    switch (recapito) {
    case S::Recapito::Telefono:
        return QStringLiteral("[sqlSysForm.\"STELEFONO\"]");
    case S::Recapito::Cellulare:
        return QStringLiteral("[sqlSysForm.\"STELEFONO2\"]");
    case S::Recapito::EMail:
        return QStringLiteral("[sqlSysForm.\"SEMAIL\"]");
    // Any other value prints all three contacts, separated by spaces.
    default:
        return QStringLiteral(
            "[sqlSysForm.\"STELEFONO\"] [sqlSysForm.\"STELEFONO2\"] [sqlSysForm.\"SEMAIL\"]");
    }
}

QString ElencoGiornalini::Sottotitolo(const S::Criteri& c, const QString& descrizioneTipo) {
    QString testo;
    if (c.modo == S::Modo::Disponibilita) {
        // Type, date and blood group appear only for an availability, and Rh only together with a
        // group.
        testo = QStringLiteral("di tipo ") + descrizioneTipo + QStringLiteral(" alla data ") +
                c.allaData.toString(QStringLiteral("dd/MM/yyyy"));
        if (!c.gruppoSanguigno.isEmpty()) {
            testo += QStringLiteral(" - Gr. sangue : ") + c.gruppoSanguigno;
            if (!c.rh.isEmpty())
                testo += QStringLiteral(" Rh") + c.rh;
        }
    }
    if (!c.citta.trimmed().isEmpty())
        testo += QStringLiteral(" per la Città di ") + c.citta.trimmed();
    static const QList<QPair<QChar, QString>> kStati{
        {u'A', QStringLiteral(" Attivi")},   {u'E', QStringLiteral(" Esami")},
        {u'S', QStringLiteral(" Sospesi")},  {u'C', QStringLiteral(" Candidati")},
        {u'I', QStringLiteral(" Inattivi")}, {u'X', QStringLiteral(" Ex")}};
    // States are listed in kStati's order whatever their order in c.stati: "SA" gives " Attivi
    // Sospesi".
    QString stati;
    for (const auto& [codice, nome] : kStati)
        if (c.stati.contains(codice))
            stati += nome;
    if (!stati.isEmpty())
        testo += QStringLiteral(" - In Stato ") + stati;
    switch (c.ordine) {
    case S::Ordine::CittaIndirizzo:
        testo += QStringLiteral(" - Ordinati per Città+Indirizzo");
        break;
    case S::Ordine::CittaDonatore:
        testo += QStringLiteral(" - Ordinati per Città + Donatore");
        break;
    case S::Ordine::Donatore:
        testo += QStringLiteral(" - Ordinati per Donatore");
        break;
    // Ordering by last donation adds no text.
    case S::Ordine::UltimaDonazione:
        break;
    }
    // Trimming drops the leading space left when the availability part is empty.
    return testo.trimmed();
}

void ElencoGiornalini::Prepara(Report& report, const S::Criteri& c, const RigheDati& righe,
                               const QString& descrizioneTipo, const QString& gruppoSezione,
                               bool intestazione) {
    report.carica(c.modo == S::Modo::Disponibilita ? QStringLiteral("ElencoDonatoriDispoSoll")
                                                   : QStringLiteral("ElencoDonatoriDispo"));
    report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    report.impostaVisibile(QStringLiteral("BandIntesta"), intestazione);
    // The group is appended only when the template has a Titolo object, with each "[" of the name
    // doubled before it joins the expression.
    if (!gruppoSezione.isEmpty())
        if (OggettoModello* titolo = report.modello().oggetto(QStringLiteral("Titolo")))
            report.impostaEspressione(
                QStringLiteral("Titolo"),
                titolo->testo + QStringLiteral(" - Gruppo ") +
                    QString(gruppoSezione).replace(QLatin1Char('['), QStringLiteral("[[")));
    report.impostaEspressione(QStringLiteral("Recapito"), Recapito(c.recapito));
    report.impostaTesto(QStringLiteral("SottoTitolo"), Sottotitolo(c, descrizioneTipo));
    // The rows go in under kDati, the data set name the templates read.
    report.registraDati(kDati, std::make_shared<DatiMemoria>(righe));
}
