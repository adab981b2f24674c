#pragma once

#include <QString>
#include <QtTest>

/// The donor states and what each lets a donation door do: the one table of
/// cases that the rules core, the command line and the donor screen are all
/// held to. Columns: state, verified flag, whether the donor screen (and the
/// command line) may add a donation, change or delete one, and whether batch
/// entry may add one.
inline void CasiStatoDonatore() {
    QTest::addColumn<QString>("stato");
    QTest::addColumn<QString>("verificato");
    QTest::addColumn<bool>("aggiunge");
    QTest::addColumn<bool>("cambia");
    QTest::addColumn<bool>("lotto");
    QTest::newRow("attivo") << "A"
                            << "S" << true << true << true;
    QTest::newRow("esami") << "E"
                           << "S" << true << true << true;
    QTest::newRow("candidato") << "C"
                               << "S" << true << true << true;
    QTest::newRow("sospeso") << "S"
                             << "S" << false << true << true;
    QTest::newRow("inattivo") << "I"
                              << "S" << false << true << true;
    QTest::newRow("ex") << "X"
                        << "S" << false << true << true;
    QTest::newRow("deceduto") << "D"
                              << "S" << false << true << true;
    QTest::newRow("non verificato") << "A"
                                    << "N" << false << false << true;
    QTest::newRow("pensionato") << "P"
                                << "S" << false << false << false;
}

/// What the four actions of a case leave behind, starting from a donor with
/// one stored donation: a new donation on the donor screen, one by batch
/// entry, a note corrected on the stored one, then its delete. Each refusal
/// writes nothing; a correction of the note alone writes no journal row;
/// only a state that is not the operator's (A, E, C) follows a new donation.
struct EsitoCasoStato {
    int donazioni = 0;
    int righeGiornale = 0;
    QString stato;
};

inline EsitoCasoStato AttesoDopoLeAzioni(const QString& stato, bool aggiunge, bool cambia, bool lotto) {
    const bool ricalcolato = (aggiunge || lotto) && QStringLiteral("AEC").contains(stato);
    return {1 + int(aggiunge) + int(lotto) - int(cambia), int(aggiunge) + int(lotto) + int(cambia),
            ricalcolato ? QStringLiteral("A") : stato};
}
