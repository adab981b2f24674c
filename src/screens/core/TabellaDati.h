#pragma once

#include "EventiTabella.h"
#include "LunghezzeColonne.h"

#include <QHash>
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
    /// With automatic edit (the default) a value written while browsing
    /// starts an edit, as typing in a grid cell does. Record screens turn it
    /// off: their fields write only after the operator chose edit or insert.
    void impostaModificaAutomatica(bool automatica) { m_modificaAutomatica = automatica; }
    /// "COLONNA=GENERATORE": a new row saved without that column takes the
    /// generator's next value. Empty for none.
    bool impostaCollegamentoGeneratore(const QString& collegamento);
    /// The column named by the generator link, or empty.
    QString colonnaGeneratore() const;

    /// The name messages give the field, where the grid's title is not one.
    void impostaEtichetta(const QString& campo, const QString& etichetta) {
        m_etichette.insert(campo, etichetta);
    }

    /// Reads the rows again (pending changes are dropped) and goes to the first.
    bool Apri();
    /// Saves a pending edit, sets the filter and reopens on the first row.
    bool impostaFiltro(const QString& filtro);
    /// Reads the rows again staying on the same row (by its key), or on the
    /// one now in its place when it is gone.
    bool Aggiorna();
    /// Saves a pending edit and orders by the column, staying on the same row.
    bool ordinaPer(const QString& campo);

    Stato stato() const { return m_stato; }
    bool inModifica() const { return m_stato != Stato::Consultazione; }
    /// True once a value of the row in edit or insert has changed (the
    /// defaults of a new row do not count).
    bool toccata() const { return m_toccata; }
    /// A change the screen keeps beside the row (a grid of related rows)
    /// that the row's save must write: the save is no longer a no-op.
    void segnaToccata() {
        if (inModifica())
            m_toccata = true;
    }
    /// The current row, -1 when the table is empty.
    int riga() const { return m_riga; }
    /// All the rows, reading the ones not fetched yet.
    int numeroRighe();

    QVariant valore(const QString& campo) const;
    /// Sets a field of the current row, starting an edit when browsing.
    bool impostaValore(const QString& campo, const QVariant& valore);

    /// Moves to the row (clamped to the table); a pending change is saved
    /// first, and a refused save keeps the current row. An edit or a new row
    /// where nothing changed is dropped instead of saved.
    bool vaiA(int riga);
    bool First() { return vaiA(0); }
    bool Prior() { return vaiA(m_riga - 1); }
    bool Next() { return vaiA(m_riga + 1); }
    bool Last() { return vaiA(numeroRighe() - 1); }
    bool MoveBy(int righe) { return vaiA(m_riga + righe); }

    bool Edit();
    bool Insert();
    /// Saves the row in edit or insert; one where nothing changed is
    /// dropped, as there is nothing to write.
    bool Post();
    /// Drops the pending edit or new row without writing; after a new row
    /// the row that was current before it is current again.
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
    QString etichetta(const QString& campo) const;
    QString testoErroreScrittura(const QString& testo) const;
    bool stessoValore(const QModelIndex& indice, const QVariant& valore) const;

    EventiTabella* m_eventi = nullptr;
    std::unique_ptr<LunghezzeColonne> m_lunghezze;
    QString m_titolo;
    QHash<QString, QString> m_etichette;
    QString m_collegamento;
    Stato m_stato = Stato::Consultazione;
    int m_riga = -1;
    int m_rigaPrimaDelNuovo = -1;
    // While the model itself adds, drops or rereads rows, the views' moves
    // are not the operator's: they must neither save nor move.
    int m_interno = 0;
    bool m_solaLettura = false;
    bool m_modificaAutomatica = true;
    bool m_toccata = false;
};
