#include "manualtime.h"
#include "unitsettings/holdrepeat.h"

#include <QSet>
#include <QTest>

using namespace qv;
using namespace qv::unitsettings;
using qv::test::ManualTimeSource;

namespace {

// A step that records when it was sent; its plans stay pending until the
// test lets them go, as on a link slower than the repeat.
struct Steps {
    explicit Steps(ManualTimeSource& t)
        : time(t)
    {
    }
    ManualTimeSource& time;
    QList<qint64> sentAt;
    QSet<PlanId> pending;
    bool slowLink = false;
    PlanId next = 1;

    PlanId send()
    {
        sentAt << time.nowMs();
        const PlanId id = next++;
        if (slowLink)
            pending.insert(id);
        return id;
    }
};

struct Fixture {
    ManualTimeSource time;
    Steps steps{time};
    HoldRepeat repeat{time, [this](PlanId id) { return steps.pending.contains(id); }};
    HoldRepeat::Step step = [this] { return steps.send(); };

    // Mouse down, held for ms, mouse up, and the click that comes with it.
    void hold(const char* button, qint64 ms)
    {
        repeat.press(QLatin1String(button), step);
        time.advance(ms);
        repeat.release();
        repeat.click(QLatin1String(button), step);
    }
};

}  // namespace

class TestHoldRepeat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stepsOfAHold_data();
    void stepsOfAHold();
    void releaseStopsTheRepeat();
    void aSlowLinkGetsNoBacklog();
    void anotherButtonIsNotHeldBack();
    void aLateCheckStillStartsTheRepeat();
};

void TestHoldRepeat::stepsOfAHold_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QList<qint64>>("sentAt");
    QTest::newRow("click") << 100 << QList<qint64>{100};
    QTest::newRow("0.5 s: the release step only") << 500 << QList<qint64>{500};
    QTest::newRow("just under the second check") << 1199 << QList<qint64>{1199};
    QTest::newRow("1.5 s") << 1500 << QList<qint64>{1200, 1400, 1500};
    QTest::newRow("3 s") << 3000 << QList<qint64>{1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3000};
}

void TestHoldRepeat::stepsOfAHold()
{
    QFETCH(int, holdMs);
    QFETCH(QList<qint64>, sentAt);
    Fixture f;
    f.hold("SpeedButton43", holdMs);
    QCOMPARE(f.steps.sentAt, sentAt);
}

void TestHoldRepeat::releaseStopsTheRepeat()
{
    Fixture f;
    f.hold("SpeedButton3", 1500);
    QVERIFY(!f.repeat.isHeld());
    QVERIFY(f.repeat.heldButton().isEmpty());
    f.time.advance(5000);
    QCOMPARE(f.steps.sentAt.size(), 3);
    // A new press starts counting from its own moment.
    f.repeat.press(QStringLiteral("SpeedButton3"), f.step);
    f.time.advance(1199);
    QCOMPARE(f.steps.sentAt.size(), 3);
    f.time.advance(1);
    QCOMPARE(f.steps.sentAt.size(), 4);
}

void TestHoldRepeat::aSlowLinkGetsNoBacklog()
{
    Fixture f;
    f.steps.slowLink = true;
    f.repeat.press(QStringLiteral("SpeedButton44"), f.step);
    f.time.advance(3000);
    // Ten repeat ticks, one step: the rest came while it had not left.
    QCOMPARE(f.steps.sentAt, QList<qint64>{1200});
    f.steps.pending.clear();  // it left
    f.time.advance(200);
    QCOMPARE(f.steps.sentAt, (QList<qint64>{1200, 3200}));
    f.repeat.release();
    f.repeat.click(QStringLiteral("SpeedButton44"), f.step);
    QCOMPARE(f.steps.sentAt.size(), 3);  // the operator's own click always goes
}

void TestHoldRepeat::anotherButtonIsNotHeldBack()
{
    Fixture f;
    f.steps.slowLink = true;
    f.repeat.click(QStringLiteral("SpeedButton1"), f.step);
    f.repeat.press(QStringLiteral("SpeedButton2"), f.step);
    f.time.advance(1200);
    QCOMPARE(f.steps.sentAt.size(), 2);
}

void TestHoldRepeat::aLateCheckStillStartsTheRepeat()
{
    // The window was busy: the check that was due at one second comes at 2.3 s.
    struct LateTime : ManualTimeSource {
        qint64 skew = 0;
        qint64 nowMs() const override { return ManualTimeSource::nowMs() + skew; }
    } time;
    Steps steps{time};
    HoldRepeat repeat(time, {});
    repeat.press(QStringLiteral("SpeedButton1"), [&] { return steps.send(); });
    time.skew = 1300;
    time.advance(1000);
    time.skew = 0;
    time.advance(200);
    QCOMPARE(steps.sentAt.size(), 1);
}

QTEST_APPLESS_MAIN(TestHoldRepeat)
#include "tst_holdrepeat.moc"
