#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <random>

/// Fills a new database with a realistic, reproducible section: donors of
/// both sexes and every age, blood groups in Italian proportions, families,
/// supporters, milestones and awards, deliveries, and donations over the
/// years spaced as the donation checks require (intervals, women's margin,
/// yearly allowance, enablement), with exams, suspensions and a journal
/// partly sent. The same seed on the same day gives the same database.
class GeneratoreDemo {
public:
    struct Opzioni {
        int donatori = 1000;
        int anni = 10;
        quint32 seme = 1;
        QDate oggi = QDate::currentDate();
    };

    GeneratoreDemo(QSqlDatabase db, const Opzioni& opzioni);

    /// A line of progress now and then.
    std::function<void(const QString&)> suAvanzamento;

    [[nodiscard]] bool genera(QString* errore);

    int donazioniScritte() const { return m_donazioni; }

    /// The demo's level-0 operator and password.
    inline static const QString kOperatore = QStringLiteral("demo");
    inline static const QString kPassword = QStringLiteral("demo-luma");

private:
    struct Evento {
        QDate data;
        char tipo;
    };
    struct Donatore;

    [[nodiscard]] bool riferimenti(QString* errore);
    [[nodiscard]] bool donatori(QString* errore);
    [[nodiscard]] bool dopoIDonatori(QString* errore);
    [[nodiscard]] bool simpatizzanti(QString* errore);
    [[nodiscard]] bool giornale(QString* errore);

    Donatore nuovoDonatore(int tessera);
    QList<Evento> storiaDonazioni(const Donatore& d);

    int tra(int minimo, int massimo);
    bool caso(int percentuale);
    template <typename Lista> const auto& scegli(const Lista& lista) {
        return lista.at(tra(0, int(lista.size()) - 1));
    }
    void avanza(const QString& riga);

    QSqlDatabase m_db;
    Opzioni m_opzioni;
    std::mt19937 m_caso;
    int m_idSezione = 0;
    int m_donazioni = 0;
    QList<int> m_sottogruppi1[5];
};
