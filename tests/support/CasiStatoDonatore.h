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
