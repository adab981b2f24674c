#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;

/// A print-choice dialog: "Tipo di Stampa " with numbered choices and a few
/// options. OK answers the number of the choice, Cancel 9.
class TfrSceltaStampa : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAnnullato = 9;

    struct Opzione {
        QString testo;
        bool spuntata = false;
    };

    TfrSceltaStampa(const QString& titolo, const QStringList& scelte, const QList<Opzione>& opzioni,
                    QWidget* parent = nullptr);

    /// Shows the dialog through the dialog door and answers the choice.
    int esegui();
    void scegli(int numero);
    bool opzione(int indice) const;
    void impostaOpzione(int indice, bool spuntata);

private:
    QButtonGroup* m_scelte;
    QList<QCheckBox*> m_opzioni;
};

/// "Tipo Stampa consegne": the deliveries, the donors who received one, the
/// donors still waiting for it.
class TfrTipoStampaConsegne : public TfrSceltaStampa {
    Q_OBJECT
public:
    explicit TfrTipoStampaConsegne(QWidget* parent = nullptr);
};

/// "Stampa Anagrafica Simpatizzanti": the supporter's sheet, the sheets of a
/// selection, or their list.
class TfrTipoStampaSimpatiz : public TfrSceltaStampa {
    Q_OBJECT
public:
    enum { kIntestazione = 0, kSoloSedi = 1 };
    explicit TfrTipoStampaSimpatiz(QWidget* parent = nullptr);
};
