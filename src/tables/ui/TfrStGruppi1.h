#pragma once

#include "TfrSysDBForm.h"

#include <array>

class QSqlQueryModel;
class QTableView;

/// "Tabella SottoGruppi Tipo 1": the values admissible at each of the five
/// positions of a sub-group 1 code, one grid per position. One navigator
/// serves the grid the operator is in, whose title turns red.
class TfrStGruppi1 : public TfrSysDBForm {
    Q_OBJECT
public:
    static constexpr int kPosizioni = 5;

    explicit TfrStGruppi1(QWidget* parent = nullptr, QSqlDatabase db = {});

    /// Griglia1_1 … Griglia1_5.
    std::array<QTableView*, kPosizioni> Griglie{};

    /// The position (1 to 5) the navigator works on, 0 before any.
    int posizioneAttiva() const { return m_attiva; }
    /// Attaches the navigator to the grid of that position, after asking
    /// about a pending change of the grid being left.
    bool AttivaGriglia(int posizione);
    /// "Salvare i dati Inseriti?" for a pending change: Yes saves, No drops it.
    bool SalvaGriglia();
    /// The title of a position's grid: dashes with X where its characters sit.
    static QString titoloPosizione(int posizione);

    void FormShow() override;
    /// The grid the navigator works on.
    QWidget* primoCampo() const override;
    void tbSysFormNewRecord() override;
    /// Prints the values of every position, not only the grid in use.
    void Stampa(ModoStampa modo) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void mostraElenco(int posizione);
    void coloraTitoli();

    std::array<QSqlQueryModel*, kPosizioni> m_elenchi{};
    QList<QMetaObject::Connection> m_collegamenti;
    int m_attiva = 0;
};
