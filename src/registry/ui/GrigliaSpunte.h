#pragma once

#include <QDate>
#include <QList>
#include <QTableWidget>

/// A small grid of a donor's rows with one tick column, editable only while
/// the donor is edited: the enablement per donation type, the awards with
/// their hand-over date. The ticks changed since the last load wait here for
/// the donor's save.
class GrigliaSpunte : public QTableWidget {
    Q_OBJECT
public:
    /// One row: its key, its text, the tick and (awards only) the date.
    struct Riga {
        QVariant chiave;
        QString testo;
        bool spuntata = false;
        QDate data;
    };

    /// titoli: the text column, the tick column and, when given, the date column.
    GrigliaSpunte(const QStringList& titoli, QWidget* parent = nullptr);

    void carica(const QList<Riga>& righe);
    void impostaModificabile(bool modificabile);
    /// The rows the operator changed since the last load.
    QList<Riga> cambiate() const;
    /// Grey titles for awards the donor does not want (ColoraBenemerenze).
    void titoliAttenuati(bool attenuati);

signals:
    /// The operator ticked, cleared or dated a row.
    void cambiata();

private:
    void spuntaCambiata(QTableWidgetItem* cella);

    QList<Riga> m_righe;
    bool m_conData;
    bool m_caricando = false;
    bool m_modificabile = false;
};
