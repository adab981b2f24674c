#pragma once

#include "EventiTabella.h"
#include "LunghezzeColonne.h"

#include <QSqlRecord>
#include <QSqlTableModel>

#include <functional>
#include <memory>

/// A table of a screen: the rows of one database table with a current row
/// and the browse / edit / insert states the screen's buttons follow.
/// Changes stay in the model until Post() writes them; a refused write
/// (a check of the screen or the database's own refusal) is shown to the
/// operator and leaves the row in edit with everything typed.
class TabellaDati : public QSqlTableModel {
    Q_OBJECT
public:
    enum class Stato { Consultazione, Modifica, Inserimento };

    explicit TabellaDati(QSqlDatabase db, QObject* parent = nullptr);

    void impostaEventi(EventiTabella* eventi) { m_eventi = eventi; }
    /// Caption of the messages this table shows.
    void impostaTitolo(const QString& titolo) { m_titolo = titolo; }
    /// A read-only table can be browsed, searched and filtered, never changed.
    void impostaSolaLettura(bool solaLettura);
    bool solaLettura() const { return m_solaLettura; }
    /// "COLONNA=GENERATORE": a new row saved without that column takes the
    /// generator's next value. Empty for none.
    bool impostaCollegamentoGeneratore(const QString& collegamento);
    /// The column named by the generator link, or empty.
    QString colonnaGeneratore() const;

    /// Reads the rows again (pending changes are dropped) and goes to the first.
    bool Apri();
    /// Saves a pending edit, sets the filter and reopens on the first row.
    bool impostaFiltro(const QString& filtro);
    /// Saves a pending edit and orders by the column, staying on the same row.
    bool ordinaPer(const QString& campo);

    Stato stato() const { return m_stato; }
    bool inModifica() const { return m_stato != Stato::Consultazione; }
    /// The current row, -1 when the table is empty.
    int riga() const { return m_riga; }
    /// All the rows, reading the ones not fetched yet.
    int numeroRighe();

    QVariant valore(const QString& campo) const;
    /// Sets a field of the current row, starting an edit when browsing.
    bool impostaValore(const QString& campo, const QVariant& valore);

    /// Moves to the row (clamped to the table); a pending edit is saved
    /// first, and a refused save keeps the current row.
    bool vaiA(int riga);
    bool First() { return vaiA(0); }
    bool Prior() { return vaiA(m_riga - 1); }
    bool Next() { return vaiA(m_riga + 1); }
    bool Last() { return vaiA(numeroRighe() - 1); }
    bool MoveBy(int righe) { return vaiA(m_riga + righe); }

    bool Edit();
    bool Insert();
    bool Post();
    void Cancel();
    bool Delete();

    /// Goes to the first row whose field equals the value; with inizioTesto,
    /// to the first whose text starts with it, ignoring case. When nothing
    /// matches the current row stays and the answer is false.
    bool Locate(const QString& campo, const QVariant& valore, bool inizioTesto = false);

    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

signals:
    void statoCambiato(TabellaDati::Stato stato);
    void rigaCambiata(int riga);

private:
    int cerca(const std::function<bool(const QSqlRecord&)>& condizione);
    void ritrova(const QSqlRecord& cercato, int rigaDiRiserva);
    bool assegnaChiaveGenerata();
    void cambiaStato(Stato stato);
    void errore(const QString& testo, const QString& titolo = {});
    bool lunghezzeValide();

    EventiTabella* m_eventi = nullptr;
    std::unique_ptr<LunghezzeColonne> m_lunghezze;
    QString m_titolo;
    QString m_collegamento;
    Stato m_stato = Stato::Consultazione;
    int m_riga = -1;
    bool m_solaLettura = false;
};
