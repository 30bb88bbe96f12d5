// Scene save, recall and show as plans: the unit command, the pauses and the
// matrix presets in their order, for both send orders and their switches.

#include "scenes/sceneplans.h"

#include <QTest>

using namespace qv;
using namespace qv::scenes;

namespace {

// Selects which of the five plan builders plans() calls for a row, one value per builder.
enum class Op { Save, Recall, Show, CycleRecall, BrowseRecall };

// Signal DVI; VGA "VGA_19" (a preset under any signal) and DVI "DVI-22" (a
// signal-dependent one); IDs differ so a row reading the wrong one shows.
SceneInputs inputs(const QString& options)
{
    SceneInputs in;
    matrix::MatrixSettings& s = in.matrix.settings;
    // Each base pair goes through setKey, the same path the key=value options take, so an option
    // naming one of these keys later replaces its value; section(u'=', 1) keeps everything after
    // the first '='.
    for (const char* kv : {"videomux=2", "vgamux=42", "dvimux=26", "video_id=01", "vga_id=02", "dvi_id=05"}) {
        const QString a = QString::fromLatin1(kv);
        s.setKey(a.section(u'=', 0, 0), a.section(u'=', 1));
    }
    in.matrix.signalName = QStringLiteral("DVI");
    // Options are read left to right and empty pieces from doubled spaces are skipped, so a later
    // option wins over an earlier one that sets the same thing.
    for (const QString& o : options.split(u' ', Qt::SkipEmptyParts)) {
        // setKey runs inside the condition of the key=value branch, so an accepted pair is stored
        // there and falls past the remaining branches, and only a rejected pair aborts with
        // qFatal. Values that are no number, such as mux_delay1=5ms, must pass here because the
        // error rows expect the builders to report them.
        if (o == u"matrix-first")
            s.sendOrder = 1;
        else if (o == u"main")
            in.mainLinkage = true;
        else if (o == u"video")
            in.videoLinkage = true;
        else if (o == u"rgb")
            in.rgbDviLinkage = true;
        else if (o == u"net")
            in.matrix.link = {LinkMode::Network, true, false};
        else if (o == u"admin")
            in.matrix.link.superAdmin = true;
        else if (o.contains(u'=') && !s.setKey(o.section(u'=', 0, 0), o.section(u'=', 1)))
            qFatal("bad setting %s", qPrintable(o));
        else if (o.startsWith(u"signal:"))
            in.matrix.signalName = o.mid(7);
        else if (!o.contains(u'='))
            qFatal("unknown option %s", qPrintable(o));
    }
    return in;
}

// Shared by the recall rows, so each expected list shows only where the VGA and DVI preset lines
// fall around the unit frame and the pauses; both carry scene 5.
const char* const kVgaRecall5 = "write rgbdvi 30 32 56 52 45 54 55 35";  // "02VRETU5"
const char* const kDviRecall5 = "write rgbdvi FF 05 21 05 00 AA";

}  // namespace

// Lets QTest::addColumn<Op> and QFETCH carry the enum through the data table.
Q_DECLARE_METATYPE(Op)

class TestScenePlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sceneNumbers();
    void plans_data();
    void plans();
};

void TestScenePlans::sceneNumbers()
{
    // A list index becomes its scene number by adding one, so index 15 gives 16, and -1 gives 0,
    // which a recall sends as 00 in the unit frame.
    QCOMPARE(sceneNumber(-1), 0);  // free text in the list
    QCOMPARE(sceneNumber(0), 1);
    QCOMPARE(sceneNumber(15), 16);
}

void TestScenePlans::plans_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("expected");
    // Passes the tag to newRow, then the four values in column order; the braces of each row build
    // the QStringList.
    const auto row = [](const char* tag, Op op, int scene, const char* options, QStringList expected) {
        QTest::newRow(tag) << op << scene << QString::fromLatin1(options) << expected;
    };

    // Compared with the next row, the VIDEO signal puts a video-port write between the second 5 ms
    // pause and the 20 ms interval, and the DVI preset line drops out.
    row("save 12: unit, 5 ms, response, video, interval, other, signal", Op::Save, 12, "signal:VIDEO videomux=2",
        {"write wall D5 11 FF A0 0C AA", "pause 20", "pause 5", "pause 5", "write video F2 01 13 0C 00 00 20",
         "pause 20", "write rgbdvi 30 32 56 53 41 56 45 31 32"});
    // matrix-first changes the order of a recall, yet here the unit frame still leads.
    row("save ignores the switches and the order", Op::Save, 5, "matrix-first",
        {"write wall D5 11 FF A0 05 AA", "pause 20", "pause 5", "pause 5", "pause 20",
         "write rgbdvi 30 32 56 53 41 56 45 35", "write rgbdvi FF 05 11 05 00 AA"});
    // admin adds a log line echoing the unit frame after its 20 ms pause; zero delays and
    // positions of -1 remove every matrix line and leave one 5 ms pause.
    row("save with the echo", Op::Save, 1, "admin mux_delay1=0 mux_delay2=0 vgamux=-1 dvimux=-1",
        {"write wall D5 11 FF A0 01 AA", "pause 20", "log ->D5,11,FF,A0,01,AA", "pause 5"});
    // The failed number ends the plan: the error, quoting the value and naming the key, is the
    // last line.
    row("save stops at a response time that is no number", Op::Save, 5, "mux_delay1=5ms",
        {"write wall D5 11 FF A0 05 AA", "pause 20", "pause 5",
         "error '5ms' is not a valid integer value (响应时间 mux_delay1)"});
    // The interval is read only after the video write, so that write is already in the plan when
    // the error stops it.
    row("save stops at an interval time that is no number", Op::Save, 5, "signal:VIDEO mux_delay2=x",
        {"write wall D5 11 FF A0 05 AA", "pause 20", "pause 5", "pause 5", "write video F2 01 13 05 00 00 19",
         "error 'x' is not a valid integer value (间隔时间 mux_delay2)"});

    // In screen-first order a linked matrix adds a 5 ms pause, a 20 ms pause and the VGA preset
    // ahead of the DVI one; rgb does the same and main alone adds nothing.
    row("screen first with the video matrix linked", Op::Recall, 5, "video",
        {"write wall D5 11 FF A1 05 AA", "pause 20", "pause 5", "pause 5", "pause 20", kVgaRecall5, kDviRecall5});
    row("screen first with the RGB/DVI matrix linked", Op::Recall, 5, "rgb",
        {"write wall D5 11 FF A1 05 AA", "pause 20", "pause 5", "pause 5", "pause 20", kVgaRecall5, kDviRecall5});
    row("screen first ignores the main switch", Op::Recall, 5, "main",
        {"write wall D5 11 FF A1 05 AA", "pause 20", "pause 5", kDviRecall5});
    // Matrix first with main: the VGA preset leads behind its 20 ms pause, then the unit frame,
    // and a 300 ms pause comes before the DVI preset.
    row("matrix first with the main switch", Op::Recall, 5, "matrix-first main",
        {"pause 20", kVgaRecall5, "pause 5", "write wall D5 11 FF A1 05 AA", "pause 20", "pause 300", kDviRecall5});
    // Without main, the leading pause and the VGA preset are gone even though video and rgb are
    // set.
    row("matrix first ignores the settings window's switches", Op::Recall, 5, "matrix-first video rgb",
        {"pause 5", "write wall D5 11 FF A1 05 AA", "pause 20", "pause 300", kDviRecall5});
    // In this order the interval is read before any step, so the plan holds only the error.
    row("matrix first stops at an interval that is no number", Op::Recall, 5, "matrix-first main mux_delay2=2s",
        {"error '2s' is not a valid integer value (间隔时间 mux_delay2)"});
    row("recall of no scene sends 0", Op::Recall, 0, "dvimux=-1",
        {"write wall D5 11 FF A1 00 AA", "pause 20", "pause 5"});
    // The network link writes to net instead of wall and adds a 100 ms pause right after the
    // frame.
    row("recall of scene 12 over the network", Op::Recall, 12, "net dvimux=-1",
        {"write net D5 11 FF A1 0C AA", "pause 100", "pause 20", "pause 5"});

    // Show keeps only the unit frame and its pause, whatever the order and the switches say.
    row("show: the unit command only", Op::Show, 12, "matrix-first main video rgb",
        {"write wall D5 11 FF A2 0C AA", "pause 20"});

    // dvimux=1 selects another entry, so the last line is not kDviRecall5, and the wait before it
    // is 10 ms instead of the 300 ms of a plain recall.
    row("cycle recall, matrix first: 10 ms and its own rows", Op::CycleRecall, 7, "matrix-first dvimux=1",
        {"pause 5", "write wall D5 11 FF A1 07 AA", "pause 20", "pause 10",
         "write rgbdvi 50 44 30 35 52 46 30 37 30 30 4E 54"});
    row("cycle recall leaves out the other signal rows", Op::CycleRecall, 7, "",
        {"write wall D5 11 FF A1 07 AA", "pause 20", "pause 5"});
    row("cycle recall, screen first, linked", Op::CycleRecall, 5, "video",
        {"write wall D5 11 FF A1 05 AA", "pause 20", "pause 5", "pause 5", "pause 20", kVgaRecall5});

    // Browse recall keeps a single 5 ms pause, ignores matrix-first, and sends the VGA preset but
    // not the DVI one.
    row("browse recall: no 5 ms, no switches, no signal rows", Op::BrowseRecall, 5, "matrix-first",
        {"write wall D5 11 FF A1 05 AA", "pause 20", "pause 5", "pause 20", kVgaRecall5});
    // An empty value is stored by setKey and fails only in the builder, which quotes it as ''.
    row("browse recall stops at a response time that is no number", Op::BrowseRecall, 2, "mux_delay1=",
        {"write wall D5 11 FF A1 02 AA", "pause 20", "error '' is not a valid integer value (响应时间 mux_delay1)"});
}

void TestScenePlans::plans()
{
    QFETCH(Op, op);
    QFETCH(int, scene);
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    const SceneInputs in = inputs(options);
    Plan plan;
    switch (op) {
    case Op::Save: plan = buildSave(in, scene); break;
    case Op::Recall: plan = buildRecall(in, scene); break;
    case Op::Show: plan = buildShow(in, scene); break;
    case Op::CycleRecall: plan = buildCycleRecall(in, scene); break;
    case Op::BrowseRecall: plan = buildBrowseRecall(in, scene); break;
    }
    // toLines renders every step in the same text form the expected lists use.
    QCOMPARE(plan.toLines(), expected);
}

QTEST_GUILESS_MAIN(TestScenePlans)
#include "tst_sceneplans.moc"
