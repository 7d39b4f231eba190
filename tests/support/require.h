#pragma once

// QVERIFY, QVERIFY2 and QCOMPARE for test helpers that return whether they got through. A failure is
// recorded where it happened, with its statement, and the helper returns false at once. Such a
// helper is [[nodiscard]] and its caller wraps it in QVERIFY, so the test ends there too instead
// of running on in a game that is not where it thinks; the log then shows the failed check and,
// below it, the call that led there.

#include <QTest>

#define KELVARN_REQUIRE(statement)                                                                  \
    do {                                                                                            \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))      \
            return false;                                                                           \
    } while (false)

#define KELVARN_REQUIRE2(statement, description)                                                    \
    do {                                                                                            \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, description, __FILE__, __LINE__)) \
            return false;                                                                           \
    } while (false)

#define KELVARN_REQUIRE_COMPARE(actual, expected)                                                   \
    do {                                                                                            \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))             \
            return false;                                                                           \
    } while (false)
