#include "core/clock.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

using kelvarn::SystemClock;

namespace {

constexpr qint64 hourMs = 3600 * 1000;
constexpr qint64 dayMs = 24 * hourMs;
constexpr double daySeconds = 24 * 3600.0;

// Seconds from a to b on the clock face of a day, the shorter way round midnight.
double apart(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), daySeconds);
    return std::min(d, daySeconds - d);
}

void setZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class ClockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void timeOfDay_data();
    void timeOfDay();
    void followsTheSystemClock();
    void zoneReadOncePerRun();
};

void ClockTest::initTestCase()
{
    // The first reading of the run takes the zone's offset: UTC, as a POSIX rule, no file.
    setZone("UTC0");
    QVERIFY(SystemClock::instance().secondsSinceMidnight() >= 0);
}

void ClockTest::timeOfDay_data()
{
    QTest::addColumn<qint64>("msSinceEpoch");
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<double>("seconds");
    QTest::newRow("1970, midnight UTC") << qint64(0) << qint64(0) << 0.0;
    QTest::newRow("a later day keeps its fractions") << 20000 * dayMs + 45296789 << qint64(0) << 45296.789;
    QTest::newRow("east of UTC: 22:00 UTC is midnight") << 19000 * dayMs + 22 * hourMs << 2 * hourMs << 0.0;
    QTest::newRow("east of UTC, past midnight") << 19000 * dayMs + 23 * hourMs + 500 << 2 * hourMs << 3600.5;
    QTest::newRow("west of UTC: the evening before") << 19000 * dayMs + 3 * hourMs << -5 * hourMs << 22 * 3600.0;
    QTest::newRow("half-hour zone") << 19000 * dayMs << 5 * hourMs + hourMs / 2 << 5.5 * 3600;
    QTest::newRow("before 1970") << -hourMs - 250 << qint64(0) << daySeconds - 3600.25;
    QTest::newRow("the last millisecond of a day") << 19000 * dayMs - 1 << qint64(0) << daySeconds - 0.001;
}

void ClockTest::timeOfDay()
{
    QFETCH(qint64, msSinceEpoch);
    QFETCH(qint64, offsetMs);
    QFETCH(double, seconds);
    const double got = SystemClock::secondsSinceMidnight(msSinceEpoch, offsetMs);
    QVERIFY2(got >= 0 && got < daySeconds, qPrintable(QString::number(got, 'f', 3)));
    QCOMPARE(got, seconds);
}

void ClockTest::followsTheSystemClock()
{
    const double utc = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 1000.0;
    const double clock = SystemClock::instance().secondsSinceMidnight();
    QVERIFY2(apart(clock, utc) < 5, qPrintable(QStringLiteral("clock %1, UTC %2").arg(clock).arg(utc)));
}

void ClockTest::zoneReadOncePerRun()
{
    // Three hours east of UTC from now on: a clock that read the zone on every call would jump.
    setZone("KVT-3");
    const double local = QDateTime::currentDateTime().time().msecsSinceStartOfDay() / 1000.0;
    const double utc = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 1000.0;
    QVERIFY2(apart(local, utc + 3 * 3600) < 5, "the toolkit does not follow TZ: the test proves nothing");
    const double clock = SystemClock::instance().secondsSinceMidnight();
    QVERIFY2(apart(clock, utc) < 5, qPrintable(QStringLiteral("clock %1, UTC %2").arg(clock).arg(utc)));
    setZone("UTC0");
}

QTEST_GUILESS_MAIN(ClockTest)
#include "tst_clock.moc"
