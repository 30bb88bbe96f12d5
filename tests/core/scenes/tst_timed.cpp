// The timed functions driven step by step, without timers: the browses, the
// two cycles and the power schedule with a clock the test sets.

#include "scenes/browse.h"
#include "scenes/cycle.h"
#include "scenes/schedule.h"

#include <QLocale>

#include <limits>
#include <QTest>

using namespace qv;
using namespace qv::scenes;

namespace {

// The video matrix protocol "FF id 03 i o AA" (list position 7), no echo.
matrix::SwitchContext videoMatrix()
{
    // Only the VIDEO signal, the video id and the video list position are set, so the writes in
    // these tests are video-matrix frames in the layout switches() reads.
    matrix::SwitchContext ctx;
    ctx.settings.setKey(QStringLiteral("videomux"), QStringLiteral("7"));
    ctx.settings.videoId = QStringLiteral("01");
    ctx.signalName = QStringLiteral("VIDEO");
    return ctx;
}

// "o<-i" for every switch in the plan (output index from 0), or the error.
QStringList switches(const Plan& plan)
{
    QStringList out;
    // Reads the input from byte 3 and the output from byte 4, less one to index from 0, so it
    // relies on each write having the video-matrix layout. The uchar casts keep bytes above 7F
    // from turning negative. Stop steps add their text, so an error lands in the same list as the
    // switches.
    for (const Step& s : plan.steps()) {
        if (s.kind == Step::Kind::Write)
            out << QStringLiteral("%1<-%2").arg(int(uchar(s.bytes[4])) - 1).arg(int(uchar(s.bytes[3])));
        else if (s.kind == Step::Kind::Stop)
            out << s.text;
    }
    return out;
}

// The scene of every unit recall in the plan.
QList<int> recalls(const Plan& plan)
{
    QList<int> out;
    for (const Step& s : plan.steps()) {
        // A recall is told apart by its length of six and A1 at byte 3; byte 4 holds the scene.
        if (s.kind == Step::Kind::Write && s.bytes.size() == 6 && uchar(s.bytes[3]) == 0xA1)
            out << int(uchar(s.bytes[4]));
    }
    return out;
}

SceneInputs quietInputs()
{
    SceneInputs in;
    // A VGA position of -1 keeps the VGA preset line out of the scene plans, as dvimux=-1 does for
    // DVI in the scene-plan rows.
    in.matrix.settings.position[int(matrix::Family::Vga)] = -1;
    return in;
}

QDateTime at(const char* text)
{
    // The format includes milliseconds, which the schedule rows need to place ticks inside one
    // second; text in another form yields an invalid QDateTime.
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace

// Registered so both structs can serve as data-table columns.
Q_DECLARE_METATYPE(MatrixBrowseFields)
Q_DECLARE_METATYPE(MatrixCycleSettings)

class TestTimed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matrixBrowseStepsEveryInterval();
    void browseFieldsThatCannotBeUsed_data();
    void browseFieldsThatCannotBeUsed();
    void sceneBrowseWraps();
    void matrixCycle_data();
    void matrixCycle();
    void matrixCycleSettingsFromTexts();
    void sceneCycle_data();
    void sceneCycle();
    void sceneCycleStart_data();
    void sceneCycleStart();
    void schedule_data();
    void schedule();
    void scheduleNeverFiresTwiceAfterTheClockGoesBack();
    void storedTimes();
    void clockText_data();
    void clockText();
};

void TestTimed::matrixBrowseStepsEveryInterval()
{
    // Start 1, end 3, interval 2, output 4: output index 3 gets 1, 2, 3, 1, ... every two ticks.
    MatrixBrowse browse;
    // A valid start returns an empty plan: the first switch comes from a tick, not from start.
    QVERIFY(browse.start(QStringLiteral("1")).isEmpty());
    const MatrixBrowseFields f{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("2")};
    QStringList seen;
    for (int tick = 0; tick < 8; ++tick)
        seen << switches(browse.tick(f, videoMatrix()));
    // Eight ticks at an interval of two give four switches, the fourth wrapping from the end 3
    // back to the start 1.
    QCOMPARE(seen, (QStringList{"3<-1", "3<-2", "3<-3", "3<-1"}));

    // The counter is not cleared by a new start: the first step can come early.
    MatrixBrowse early;
    // This tick runs before start yet still counts toward the interval, which is why the tick
    // right after start switches at once.
    QVERIFY(switches(early.tick(f, videoMatrix())).isEmpty());
    early.start(QStringLiteral("1"));
    QCOMPARE(switches(early.tick(f, videoMatrix())), QStringList{"3<-1"});

    // An interval lowered below the count steps at the next tick.
    MatrixBrowse lowered;
    MatrixBrowseFields slow = f;
    slow.interval = QStringLiteral("10");
    for (int tick = 0; tick < 4; ++tick)
        QVERIFY(lowered.tick(slow, videoMatrix()).isEmpty());
    QCOMPARE(switches(lowered.tick(f, videoMatrix())), QStringList{"3<-1"});
}

void TestTimed::browseFieldsThatCannotBeUsed_data()
{
    QTest::addColumn<MatrixBrowseFields>("fields");
    QTest::addColumn<QString>("error");
    // Every field but the failing one holds 1, so each error comes from one field; the message
    // quotes the text and names that field's label.
    const QString ok = QStringLiteral("1");
    QTest::newRow("interval") << MatrixBrowseFields{ok, ok, ok, QStringLiteral("2s")}
                              << QStringLiteral("'2s' is not a valid integer value (切换间隔时间（S）)");
    QTest::newRow("end") << MatrixBrowseFields{ok, QStringLiteral("x"), ok, ok}
                         << QStringLiteral("'x' is not a valid integer value (矩阵输入终止端口)");
    QTest::newRow("output") << MatrixBrowseFields{ok, ok, QStringLiteral(""), ok}
                            << QStringLiteral("'' is not a valid integer value (矩阵输出端口)");
    // Below a second the browse would step at every tick.
    QTest::newRow("interval 0") << MatrixBrowseFields{ok, ok, ok, QStringLiteral("0")}
                                << QStringLiteral("'0' 太短：切换间隔时间（S）至少为 1 秒");
    // A negative interval gets the same too-short message as 0 rather than an integer error, since
    // it parses.
    QTest::newRow("negative interval") << MatrixBrowseFields{ok, ok, ok, QStringLiteral("-5")}
                                       << QStringLiteral("'-5' 太短：切换间隔时间（S）至少为 1 秒");
}

void TestTimed::browseFieldsThatCannotBeUsed()
{
    QFETCH(MatrixBrowseFields, fields);
    QFETCH(QString, error);
    MatrixBrowse browse;
    const Plan plan = browse.tick(fields, videoMatrix());
    // The bad field stops the plan before any write, and position keeps its starting 1 because
    // nothing moved.
    QVERIFY(plan.stopped());
    QCOMPARE(plan.steps().back().text, error);
    QCOMPARE(plan.writeCount(), 0);
    QCOMPARE(browse.position(), 1);  // nothing stepped
}

void TestTimed::sceneBrowseWraps()
{
    SceneBrowse browse;
    browse.start(QStringLiteral("1"));
    // At an interval of 1 every tick recalls, and after the end 2 the next recall wraps to the
    // start 1.
    const SceneBrowseFields f{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")};
    QList<int> seen;
    for (int tick = 0; tick < 5; ++tick)
        seen << recalls(browse.tick(f, quietInputs()));
    QCOMPARE(seen, (QList<int>{1, 2, 1, 2, 1}));
    // A start that is no number gives a stopped plan, not an empty one.
    QVERIFY(browse.start(QStringLiteral("x")).stopped());
}

void TestTimed::matrixCycle_data()
{
    QTest::addColumn<MatrixCycleSettings>("settings");
    QTest::addColumn<QList<QStringList>>("steps");  // the start, then each tick
    // In this row the start gives outputs 0 and 1 the inputs 1 and 2, the next tick has only input
    // 3 left for output 0, and the tick after begins again at input 1.
    QTest::newRow("inputs 1-3, outputs 1-2") << MatrixCycleSettings{1, 3, 1, 2, 3}
                                             << QList<QStringList>{{"0<-1", "1<-2"}, {"0<-3"}, {"0<-1", "1<-2"}, {"0<-3"}};
    QTest::newRow("inputs 5-6, outputs 1-3")
        << MatrixCycleSettings{5, 6, 1, 3, 3}
        << QList<QStringList>{{"0<-5", "1<-6", "2<-5"}, {"0<-6"}, {"0<-5", "1<-6"}, {"0<-5", "1<-6"}};
    // An output end below the output start switches nothing, at start or on any tick.
    QTest::newRow("outputs backwards switch nothing")
        << MatrixCycleSettings{1, 3, 4, 2, 3} << QList<QStringList>{{}, {}, {}};
    // Inputs 3 to 1 run backwards: the start switches input 3 once and the ticks after it switch
    // nothing.
    QTest::newRow("inputs backwards wrap at once")
        << MatrixCycleSettings{3, 1, 1, 1, 3} << QList<QStringList>{{"0<-3"}, {}, {}};
}

void TestTimed::matrixCycle()
{
    QFETCH(MatrixCycleSettings, settings);
    QFETCH(QList<QStringList>, steps);
    MatrixCycle cycle;
    // The first expected list is checked against start, and each later one against one tick.
    QCOMPARE(switches(cycle.start(settings, videoMatrix())), steps[0]);
    for (qsizetype k = 1; k < steps.size(); ++k)
        QCOMPARE(switches(cycle.tick(videoMatrix())), steps[k]);
}

void TestTimed::matrixCycleSettingsFromTexts()
{
    // Texts that are no number become 0, while " 4" and "0x5" still give 4 and 5; the fifth value
    // is the interval in seconds.
    const auto s = MatrixCycleSettings::fromTexts({"2", "x", " 4", "", "0x5"});
    QCOMPARE(s.values(), (std::array<int, 5>{2, 0, 4, 0, 5}));
    MatrixCycle cycle;
    cycle.start(s, videoMatrix());
    // An interval of 5 seconds becomes 5000 ms.
    QCOMPARE(cycle.intervalMs(), 5000);
    cycle.setSettings({1, 2, 1, 1, 0});
    QCOMPARE(cycle.intervalMs(), 0);  // no ticks at all
    // A mistyped end switches a bounded number of outputs.
    const Plan big = cycle.start({1, 1, 1, 2000000000, 3}, videoMatrix());
    QCOMPARE(big.writeCount(), MatrixCycle::kMaxOutputs);
    // The ends of int, typed or stored, count without overflow.
    const auto extreme = MatrixCycleSettings::fromTexts({"-2147483648", "2147483647", "2147483647", "2147483647", "3"});
    QCOMPARE(extreme.values(), (std::array<int, 5>{-1000000, 1000000, 1000000, 1000000, 3}));
    // With output start and end both at 1000000 there is one output, so the start and the tick
    // each write one frame.
    QCOMPARE(cycle.start(extreme, videoMatrix()).writeCount(), 1);
    QCOMPARE(cycle.tick(videoMatrix()).writeCount(), 1);
    SceneCycle scenes;
    // A stored counter at the int maximum recalls the clamped end 1000000 instead of overflowing.
    scenes.setCounter(std::numeric_limits<int>::max());
    const SceneCycle::Step step
        = scenes.tick({QStringLiteral("-2147483648"), QStringLiteral("2147483647")}, quietInputs());
    QCOMPARE(step.scene, 1000000);
    // The selection is the start less one, as in the cycle rows, so the clamped start -1000000
    // gives -1000001.
    QCOMPARE(SceneCycle::start({QStringLiteral("-2147483648"), QStringLiteral("1")}).selection, -1000001);
}

void TestTimed::sceneCycle_data()
{
    // The counter is the scene the next tick recalls; each tick recalls it and moves it on,
    // wrapping after the end back to the start 1.
    QTest::addColumn<int>("counter");
    QTest::addColumn<QList<int>>("ends");  // the end value before each tick
    QTest::addColumn<QList<int>>("scenes");
    QTest::addColumn<QList<int>>("selections");
    // The list shows the scene recalled, not the one after it.
    QTest::newRow("1 to 3 from program start") << 1 << QList<int>{3, 3, 3, 3, 3} << QList<int>{1, 2, 3, 1, 2}
                                               << QList<int>{0, 1, 2, 0, 1};
    QTest::newRow("the counter goes on from where it was")
        << 3 << QList<int>{3, 3, 3} << QList<int>{3, 1, 2} << QList<int>{2, 0, 1};
    // The end lowered to 2 while the counter stands at 3: the round starts again.
    QTest::newRow("end lowered below the counter")
        << 1 << QList<int>{3, 3, 2, 2, 2} << QList<int>{1, 2, 1, 2, 1} << QList<int>{0, 1, 0, 1, 0};
}

void TestTimed::sceneCycle()
{
    QFETCH(int, counter);
    QFETCH(QList<int>, ends);
    QFETCH(QList<int>, scenes);
    QFETCH(QList<int>, selections);
    SceneCycle cycle;
    cycle.setCounter(counter);
    for (qsizetype k = 0; k < ends.size(); ++k) {
        // The start stays 1 and only the end changes between ticks.
        const SceneCycle::Step step = cycle.tick({QStringLiteral("1"), QString::number(ends[k])}, quietInputs());
        // Each tick's plan holds exactly one recall, the scene the step reports.
        QCOMPARE(recalls(step.plan), QList<int>{scenes[k]});
        QCOMPARE(step.scene, scenes[k]);
        QCOMPARE(step.selection, selections[k]);
    }
}

void TestTimed::sceneCycleStart_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("selection");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QString>("error");
    // A plan runs only when the end lies above the start, and the selection is the start less one,
    // so start 1 gives 0 and start 2 gives 1.
    QTest::newRow("1 to 3") << "1" << "3" << 0 << true << "";
    QTest::newRow("end equal to start: nothing recalled") << "2" << "2" << 1 << false << "";
    QTest::newRow("start no number") << "a" << "3" << -1 << false << "'a' is not a valid integer value (起始预案)";
    // A bad end still leaves the selection taken from the start 1, while a bad start gives -1.
    QTest::newRow("end no number") << "1" << "" << 0 << false << "'' is not a valid integer value (终止预案)";
}

void TestTimed::sceneCycleStart()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, selection);
    QFETCH(bool, runs);
    QFETCH(QString, error);
    const SceneCycle::Start s = SceneCycle::start({start, end});
    QCOMPARE(s.selection, selection);
    QCOMPARE(s.runs, runs);
    // The error is compared only when the plan stopped; otherwise an empty string means no error.
    QCOMPARE(s.plan.stopped() ? s.plan.steps().back().text : QString(), error);

    SceneCycle cycle;
    // A fresh cycle ticked with the same fields stops exactly when start() reported an error.
    const SceneCycle::Step step = cycle.tick({start, end}, quietInputs());
    QCOMPARE(step.plan.stopped(), !error.isEmpty());
    if (!error.isEmpty()) {
        // On error the tick keeps the list selection and leaves the counter at its starting 1.
        QCOMPARE(step.selection, SceneCycle::kKeepSelection);
        QCOMPARE(cycle.counter(), 1);
    }
}

void TestTimed::schedule_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QStringList>("ticks");  // the clock at each tick
    QTest::addColumn<QStringList>("fired");  // "on", "off" or "" per tick
    const QString day = QStringLiteral("2026-12-10 ");  // a Thursday
    // Each tick is a time on the same day as the base text.
    const auto t = [&](const char* time) { return day + QString::fromLatin1(time); };
    // The on time fires at the first tick after 08:00:00 passes, here the tick half a second
    // later.
    QTest::newRow("passing 08:00:00 once")
        << "08:00:00" << "20:00:00"
        << QStringList{t("07:59:58.500"), t("07:59:59.500"), t("08:00:00.500"), t("08:00:01.500")}
        << QStringList{"", "", "on", ""};
    // The ticks at .010 and .990 both fall inside 08:00:00, and only the first fires.
    QTest::newRow("two ticks in the set second fire once")
        << "08:00:00" << "20:00:00" << QStringList{t("07:59:59.990"), t("08:00:00.010"), t("08:00:00.990")}
        << QStringList{"", "on", ""};
    // The tick at 08:00:01.200 never lands in the set second, yet fires because that second lies
    // between it and the last tick.
    QTest::newRow("a late tick that skips the second")
        << "08:00:00" << "20:00:00" << QStringList{t("07:59:59.500"), t("08:00:01.200"), t("08:00:02.200")}
        << QStringList{"", "on", ""};
    // A gap of 40 s across the set time still fires.
    QTest::newRow("a long plan delays the tick by 40 s")
        << "08:00:00" << "20:00:00" << QStringList{t("07:59:50.000"), t("08:00:30.000")} << QStringList{"", "on"};
    // A five-minute gap across the set time fires nothing, and the ticks after it do not catch up.
    QTest::newRow("a jump of more than a minute fires nothing jumped over")
        << "08:00:00" << "20:00:00" << QStringList{t("07:59:00.000"), t("08:05:00.000"), t("08:05:01.000")}
        << QStringList{"", "", ""};
    // A two-hour jump fires because the tick lands inside the set second itself.
    QTest::newRow("a jump lands on the set second")
        << "08:00:00" << "20:00:00" << QStringList{t("06:00:00.000"), t("08:00:00.300")} << QStringList{"", "on"};
    // With on and off equal, one tick reports both; on comes before off only because of the test's
    // own join order.
    QTest::newRow("equal times: on, then off, in one tick")
        << "08:00:00" << "08:00:00" << QStringList{t("07:59:59.600"), t("08:00:00.600")} << QStringList{"", "on off"};
    // Passing midnight into the next day still fires the 00:00:00 time.
    QTest::newRow("past midnight")
        << "00:00:00" << "12:00:00"
        << QStringList{QStringLiteral("2026-12-10 23:59:59.400"), QStringLiteral("2026-12-11 00:00:00.400")}
        << QStringList{"", "on"};
    // Firing once does not end the schedule: the same time fires again the next day.
    QTest::newRow("every day again")
        << "08:00:00" << "20:00:00"
        << QStringList{QStringLiteral("2026-12-10 07:59:59.500"), QStringLiteral("2026-12-10 08:00:00.500"),
                       QStringLiteral("2026-12-11 07:59:59.500"), QStringLiteral("2026-12-11 08:00:00.500")}
        << QStringList{"", "on", "", "on"};
}

void TestTimed::schedule()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, fired);
    PowerSchedule s;
    s.setTimes(QTime::fromString(on, QStringLiteral("HH:mm:ss")), QTime::fromString(off, QStringLiteral("HH:mm:ss")));
    // The base time for enable lies one second before the first tick, so every row's set time
    // comes after it.
    s.enable(at(qPrintable(ticks[0])).addSecs(-1));
    for (qsizetype k = 0; k < ticks.size(); ++k) {
        const PowerSchedule::Due due = s.tick(at(qPrintable(ticks[k])));
        QStringList names;
        if (due.powerOn)
            names << QStringLiteral("on");
        if (due.powerOff)
            names << QStringLiteral("off");
        // names joins on and off with a space in that order, matching the fired column.
        QCOMPARE(names.join(u' '), fired[k]);
    }
    // Unchecked, nothing fires; on the serial link the plan of both goes to the wall's port.
    s.disable();
    // After disable, even a tick a day later reports neither.
    const PowerSchedule::Due none = s.tick(at(qPrintable(ticks.back())).addDays(1));
    QVERIFY(!none.powerOn && !none.powerOff);
    // plan builds frames for the two flags given; with this link each frame goes to the wall port
    // followed by a log line of its bytes.
    QCOMPARE(PowerSchedule::plan({true, true}, WallLink{LinkMode::Serial, false, true}).toLines(),
             (QStringList{"write wall D5 11 FF 10 01 AA", "log D5,11,FF,10,01,AA", "write wall D5 11 FF 10 00 AA",
                          "log D5,11,FF,10,00,AA"}));
}

void TestTimed::scheduleNeverFiresTwiceAfterTheClockGoesBack()
{
    PowerSchedule s;
    s.setTimes(QTime(8, 0, 0), QTime(20, 0, 0));
    s.enable(at("2026-12-10 07:59:58.000"));
    // Enabling at 07:59:58 puts the set second after the start, so the tick at 08:00:00.500 fires.
    QVERIFY(!s.tick(at("2026-12-10 07:59:59.500")).powerOn);
    QVERIFY(s.tick(at("2026-12-10 08:00:00.500")).powerOn);
    // Set back two seconds (a time sync): the same second passes again, and fires nothing.
    QVERIFY(!s.tick(at("2026-12-10 07:59:58.700")).powerOn);
    QVERIFY(!s.tick(at("2026-12-10 07:59:59.700")).powerOn);
    // Landing in the set second again after the clock went back does not fire a second time.
    QVERIFY(!s.tick(at("2026-12-10 08:00:00.700")).powerOn);
}

void TestTimed::storedTimes()
{
    QCOMPARE(parseStoredTime(QStringLiteral("22:21:15")), std::optional<QTime>(QTime(22, 21, 15)));
    // A single-digit hour is accepted.
    QCOMPARE(parseStoredTime(QStringLiteral("8:05:09")), std::optional<QTime>(QTime(8, 5, 9)));
    // The text from storedTimeText parses back to the same time.
    QCOMPARE(parseStoredTime(storedTimeText(QTime(7, 6, 5))), std::optional<QTime>(QTime(7, 6, 5)));
    QCOMPARE(parseStoredTime(QStringLiteral("tea time")), std::nullopt);
    // Text that is no time and an hour of 25 both give nullopt.
    QCOMPARE(parseStoredTime(QStringLiteral("25:00:00")), std::nullopt);
}

void TestTimed::clockText_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("ending");
    // Languages 1 and 2 give the English short weekday and 0 gives the Chinese one; each ending is
    // three spaces, the day name and trailing spaces, compared exactly.
    QTest::newRow("Thursday in English") << "2026-12-10" << 1 << "   Thur    ";
    QTest::newRow("Sunday in English") << "2026-12-13" << 1 << "   Sun     ";
    QTest::newRow("Sunday in Chinese") << "2026-12-13" << 0 << "   星期日    ";
    QTest::newRow("Saturday, any language but Chinese") << "2026-12-12" << 2 << "   Sat     ";
}

void TestTimed::clockText()
{
    QFETCH(QString, date);
    QFETCH(int, language);
    QFETCH(QString, ending);
    // Any time of day works, since only the weekday ending is compared exactly.
    const QDateTime now(QDate::fromString(date, Qt::ISODate), QTime(9, 8, 7));
    const QString text = scenes::clockText(now, language);
    QVERIFY2(text.endsWith(ending), qPrintable(text));
    // The start follows the machine's locale, short date then long time with a space, so the
    // expected prefix comes from QLocale::system() rather than fixed text.
    const QLocale system = QLocale::system();
    QVERIFY(text.startsWith(system.toString(now.date(), QLocale::ShortFormat) + u' '
                            + system.toString(now.time(), QLocale::LongFormat)));
}

QTEST_GUILESS_MAIN(TestTimed)
#include "tst_timed.moc"
