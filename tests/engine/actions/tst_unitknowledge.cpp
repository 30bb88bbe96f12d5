// What the program knows of each unit, and how each action ends in the
// journal, for the link situations an operator meets: a serial link with
// matrix ports, a serial link with the wall port only, the network link, the
// link closed, a stop and a loss midway. Over the recording fake link.

#include "actionlayer.h"
#include "config/schema.h"
#include "link/linklifetime.h"
#include "matrix/batch.h"
#include "scenes/cycle.h"
#include "scenes/schedule.h"
#include "wall/loopthrough.h"
#include "wall/wallgrid.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace qv;
using actions::Origin;
using wall::KnowledgeReason;

namespace {

enum class Situation { SerialWithMatrix, SerialWallOnly, Network, Closed, StoppedMidway, LostMidway };
enum class Action { Execute, ExecuteBadVgaId, LoopThrough, LoopThroughBadChannel, SceneRecall, SceneSave, PowerOff, MatrixCycle,
                    SceneThenMatrixCycle, LoopThroughThenMatrixCycle };

const QString kWallHost = QStringLiteral("10.0.0.20");
// A slow interval, so that a test can act between two matrix commands; a
// video matrix protocol for the cycle.
const QString kSettings = QStringLiteral("mux_delay1=5\r\nmux_delay2=150\r\nvideomux=7\r\nvideo_id=01\r\n");

QString reasonWord(KnowledgeReason r)
{
    switch (r) {
    case KnowledgeReason::None: return {};
    case KnowledgeReason::NetworkLink: return QStringLiteral("network");
    case KnowledgeReason::VideoPortShut: return QStringLiteral("video port shut");
    case KnowledgeReason::RgbDviPortShut: return QStringLiteral("rgbdvi port shut");
    case KnowledgeReason::LinkageOff: return QStringLiteral("linkage off");
    case KnowledgeReason::Stopped: return QStringLiteral("stopped");
    case KnowledgeReason::CommandError: return QStringLiteral("error");
    case KnowledgeReason::Pending: return QStringLiteral("pending");
    case KnowledgeReason::SceneRecalled: return QStringLiteral("scene");
    }
    return {};
}

// "RGB ! | not-switched (network) | power unknown": the face, then what it comes from.
QString described(const wall::UnitKnowledge& k)
{
    const wall::UnitFace f = wall::unitFace(k, true);
    QString s = f.text + (f.mark.isEmpty() ? QString() : QStringLiteral(" ") + f.mark) + QStringLiteral(" | ")
                + wall::matrixStateName(k.matrix);
    if (k.reason != KnowledgeReason::None)
        s += QStringLiteral(" (%1)").arg(reasonWord(k.reason));
    return s + QStringLiteral(" | power ") + wall::powerName(k);
}

struct Fixture {
    Fixture()
        : layer(kSettings)
        , lifetime(LinkLifetimeDeps{layer.link, layer.comm, layer.config, layer.state, *layer.actions})
    {
        layer.state.language = 1;
        layer.source.linkage = true;
        layer.actions->setLinkStateSource(&lifetime);
        lifetime.setRetryDelays(20, 80);
    }
    void open(Situation s)
    {
        layer.setLinkOpen(false);
        LinkSettings ls;
        // The matrix ports as the installer set them up; a wall-only link has their linkage off.
        layer.comm.videoLinkage = layer.comm.rgbDviLinkage = s != Situation::SerialWallOnly;
        if (s == Situation::Network) {
            layer.comm.mode = LinkMode::Network;
            layer.comm.host = kWallHost;
            layer.comm.portText = QStringLiteral("23");
            ls.mode = LinkMode::Network;
            ls.host = kWallHost;
            ls.portText = QStringLiteral("23");
        } else if (s != Situation::Closed) {
            const bool matrix = s != Situation::SerialWallOnly;
            layer.comm.portNames = {QStringLiteral("ttyWALL"), QStringLiteral("ttyVID"), QStringLiteral("ttyRGB")};
            layer.comm.wallPort = 0;
            layer.comm.videoPort = matrix ? 1 : -1;
            layer.comm.rgbDviPort = matrix ? 2 : -1;
            ls = layer.comm.toLinkSettings(1);
        }
        if (s == Situation::Closed)
            return;
        layer.link.configure(ls);
        layer.link.open();
        QTRY_VERIFY(layer.link.isOpen());
    }
    int matrixWrites() const
    {
        int n = 0;
        for (const QString& e : layer.factory.events(QStringLiteral("write")))
            n += e.contains(QStringLiteral("ttyRGB")) ? 1 : 0;
        return n;
    }

    test::ActionLayer layer;
    LinkLifetime lifetime;
};

}  // namespace

Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Action)

class TestUnitKnowledge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionsOnEachLink_data();
    void actionsOnEachLink();
    void aFrameThatGoesNowhereIsNoDone();
    void aMatrixBrowseOnTheNetworkSaysSoOnce();
    void aLinkLostAndBackIsJournaled();
    void anUpgradePlayedToItsEndIsDoneThoughTheLinkClosed();
};

void TestUnitKnowledge::actionsOnEachLink_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("outcome");  // a regular expression for the whole outcome
    QTest::addColumn<QString>("unitA");    // unit 1,1 afterwards
    QTest::addColumn<QString>("unitB");    // unit 2,1 afterwards
    // Before every row both units show "VIDEO 2", typed into the grid: nothing sent yet.
    const QString untouched = QStringLiteral("VIDEO 2 | none | power unknown");
    const QString rgb5 = QStringLiteral("RGB 5 | switched | power unknown");

    QTest::newRow("execute, serial with matrix ports")
        << Situation::SerialWithMatrix << Action::Execute << "done" << rgb5 << rgb5;
    QTest::newRow("execute, serial without matrix ports")
        << Situation::SerialWallOnly << Action::Execute
        << R"(done: matrix not switched \(matrix linkage off in the communication settings\))"
        << "RGB ! | not-switched (linkage off) | power unknown" << "RGB ! | not-switched (linkage off) | power unknown";
    QTest::newRow("execute, network link")
        << Situation::Network << Action::Execute << R"(done: matrix not switched \(network link has no matrix control port\))"
        << "RGB ! | not-switched (network) | power unknown" << "RGB ! | not-switched (network) | power unknown";
    QTest::newRow("execute, link closed") << Situation::Closed << Action::Execute << "refused: link closed" << untouched
                                          << untouched;
    QTest::newRow("execute, stopped after one matrix command")
        << Situation::StoppedMidway << Action::Execute
        << R"(stopped: stop pressed after 1 of 1 wall frames, 1 of 2 matrix commands)" << rgb5
        << "RGB ! | not-switched (stopped) | power unknown";
    QTest::newRow("execute, link lost after one matrix command")
        << Situation::LostMidway << Action::Execute
        << R"(stopped: link lost after 1 of 1 wall frames, 1 of 2 matrix commands)" << rgb5
        << "RGB ! | not-switched (stopped) | power unknown";
    // The VGA ID goes into the batch frame before the unit frames: nothing reached the units.
    QTest::newRow("execute with a VGA ID that is no number")
        << Situation::SerialWithMatrix << Action::ExecuteBadVgaId << "error: .*" << untouched << untouched;

    // Loop-through from unit 1,1 to both: its text shows nothing (no line of its own), the mark still tells.
    QTest::newRow("loop-through, serial with matrix ports")
        << Situation::SerialWithMatrix << Action::LoopThrough << "done" << " | switched | power unknown"
        << " | switched | power unknown";
    QTest::newRow("loop-through, network link")
        << Situation::Network << Action::LoopThrough << R"(done: matrix not switched \(network link has no matrix control port\))"
        << " ! | not-switched (network) | power unknown" << " ! | not-switched (network) | power unknown";
    QTest::newRow("loop-through with a channel that is no number")
        << Situation::SerialWithMatrix << Action::LoopThroughBadChannel << "error: .*" << " ! | not-switched (error) | power unknown"
        << " ! | not-switched (error) | power unknown";
    QTest::newRow("loop-through, link closed")
        << Situation::Closed << Action::LoopThrough << "refused: link closed" << untouched << untouched;

    const QString scene3 = QStringLiteral("Scene 3 ? | unknown (scene) | power unknown");
    QTest::newRow("scene recall, serial with matrix ports")
        << Situation::SerialWithMatrix << Action::SceneRecall << "done" << scene3 << scene3;
    // No preset protocol is picked: the unit command is all the recall sends.
    QTest::newRow("scene recall, network link") << Situation::Network << Action::SceneRecall << "done" << scene3 << scene3;
    QTest::newRow("scene recall, link closed")
        << Situation::Closed << Action::SceneRecall << "refused: link closed" << untouched << untouched;
    QTest::newRow("scene save, link closed")
        << Situation::Closed << Action::SceneSave << "refused: link closed" << untouched << untouched;

    const QString off = QStringLiteral("VIDEO 2 | none | power off");
    QTest::newRow("power off, serial") << Situation::SerialWithMatrix << Action::PowerOff << "done" << off << off;
    QTest::newRow("power off, network link") << Situation::Network << Action::PowerOff << "done" << off << off;
    QTest::newRow("power off, link closed")
        << Situation::Closed << Action::PowerOff << "refused: link closed" << untouched << untouched;

    // Inputs 5 and 6 to outputs 1 and 2, which feed units 1,1 and 2,1.
    QTest::newRow("matrix cycle, serial with matrix ports")
        << Situation::SerialWithMatrix << Action::MatrixCycle << "done" << "Input 5 | switched | power unknown"
        << "Input 6 | switched | power unknown";
    QTest::newRow("matrix cycle, network link")
        << Situation::Network << Action::MatrixCycle
        << R"(done: matrix not switched \(network link has no matrix control port\))" << untouched << untouched;
    // The units show the chosen unit's signal, not their own inputs: a cycle of those changes nothing they show.
    QTest::newRow("matrix cycle after a loop-through")
        << Situation::SerialWithMatrix << Action::LoopThroughThenMatrixCycle << "done" << " | switched | power unknown"
        << " | switched | power unknown";
    // The outputs carry the inputs now; what the units show is still the scene's signal type's to say.
    QTest::newRow("matrix cycle after a scene recall")
        << Situation::SerialWithMatrix << Action::SceneThenMatrixCycle << "done" << "Input 5 ? | unknown (scene) | power unknown"
        << "Input 6 ? | unknown (scene) | power unknown";
}

void TestUnitKnowledge::actionsOnEachLink()
{
    QFETCH(Situation, situation);
    QFETCH(Action, action);
    QFETCH(QString, outcome);
    QFETCH(QString, unitA);
    QFETCH(QString, unitB);
    Fixture f;
    if (action == Action::ExecuteBadVgaId) {
        f.layer.config.set(keys::VgaMux, matrix::kVgaBatchPosition);  // the protocol whose batch frame carries the ID
        f.layer.config.set(keys::VgaId, QStringLiteral("x1"));
    }
    f.layer.matrixSettings = matrix::MatrixSettings::load(f.layer.config);
    f.open(situation);
    const QString video2 = QStringLiteral("VIDEO 2\r") + dipText(1) + u'\r' + dipText(1);
    f.layer.wall.setTexts({{1, 1, video2}, {2, 1, QStringLiteral("VIDEO 2\r") + dipText(1) + u'\r' + dipText(2)}});

    // Inputs 5 and 6 to outputs 1 and 2, through the video matrix.
    const auto matrixCycle = [&] {
        f.layer.state.currentSignalName = QStringLiteral("VIDEO");
        scenes::MatrixCycle cycle;
        QList<matrix::OutputSwitch> switches;
        const Plan plan = cycle.start({5, 6, 1, 2, 3}, f.layer.actions->switchContext(), &switches);
        f.layer.actions->run(plan, {QStringLiteral("matrix cycle"), QStringLiteral("矩阵循环"), QStringLiteral("Matrix cycle")},
                             Origin::Window, switches);
    };
    switch (action) {
    case Action::Execute:
    case Action::ExecuteBadVgaId: {
        // The window's own button: a refusal must come from the layer, not the front end's check.
        ExecuteRequest q = f.layer.source.requestFor(Selection{1, 1, 2, 1}, 1, 4);
        f.layer.actions->execute(q, Origin::Window);
        break;
    }
    case Action::LoopThrough:
    case Action::LoopThroughBadChannel:
    case Action::LoopThroughThenMatrixCycle: {
        f.layer.state.currentSignalName = QStringLiteral("VIDEO");
        wall::LoopThroughSnapshot s;
        s.selection = Selection{1, 1, 2, 1};
        s.chosen = {1, 1};
        s.label = s.chosen.labelText();
        s.loopSignal = QStringLiteral("VIDEO");
        s.loopChannel = action == Action::LoopThroughBadChannel ? QStringLiteral("x") : QStringLiteral("4");
        s.linkage = true;
        f.layer.actions->loopThrough(s, Origin::Window);
        if (action != Action::LoopThroughThenMatrixCycle)
            break;
        QVERIFY(f.layer.waitIdle());
        matrixCycle();
        break;
    }
    case Action::SceneRecall: f.layer.actions->runScene(actions::SceneOp::Recall, 3, Origin::Window); break;
    case Action::SceneSave: f.layer.actions->runScene(actions::SceneOp::Save, 1, Origin::Window); break;
    case Action::SceneThenMatrixCycle:
        f.layer.actions->runScene(actions::SceneOp::Recall, 3, Origin::Window);
        QVERIFY(f.layer.waitIdle());
        [[fallthrough]];
    case Action::MatrixCycle: matrixCycle(); break;
    case Action::PowerOff: {
        Plan plan;
        sendSixBytes(plan, f.layer.actions->wallLink(), unitFrame(kWholeWall, cmd::Power, 0));
        f.layer.actions->run(plan, {QStringLiteral("power off"), QStringLiteral("电源关"), QStringLiteral("Power Off")},
                             Origin::Window);
        break;
    }
    }
    if (situation == Situation::StoppedMidway || situation == Situation::LostMidway) {
        QTRY_COMPARE_WITH_TIMEOUT(f.matrixWrites(), 1, 2000);
        if (situation == Situation::StoppedMidway)
            f.layer.actions->stop(Origin::Window);
        else
            f.layer.factory.last(QStringLiteral("ttyWALL"))->loseLine();
    }
    QVERIFY(f.layer.waitIdle());
    QTest::qWait(10);  // a lost line is reported from the event loop
    QVERIFY(f.layer.waitIdle());

    // The action's own line (the link's own lines come under origin "link").
    actions::JournalEntry line;
    for (const actions::JournalEntry& e : f.layer.actions->journalTail(10)) {
        if (e.origin == QStringLiteral("window"))
            line = e;
    }
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(outcome)).match(line.outcome).hasMatch(),
             qPrintable(line.outcome));
    QCOMPARE(described(f.layer.wall.knowledge(1, 1)), unitA);
    QCOMPARE(described(f.layer.wall.knowledge(2, 1)), unitB);
}

void TestUnitKnowledge::aFrameThatGoesNowhereIsNoDone()
{
    // The schedule's power frame on the network link used to go to the closed
    // serial wall port and be journaled done; it now goes over the network.
    Fixture f;
    f.open(Situation::Network);
    f.layer.actions->run(scenes::PowerSchedule::plan({false, true}, f.layer.actions->wallLink()),
                         {QStringLiteral("power off"), QStringLiteral("电源关"), QStringLiteral("Power Off")},
                         Origin::Schedule);
    QVERIFY(f.layer.waitIdle());
    QCOMPARE(f.layer.factory.events(QStringLiteral("write")),
             QStringList{QStringLiteral("write %1:23 D5 11 FF 10 00 AA").arg(kWallHost)});
    QCOMPARE(f.layer.lastEntry().outcome, QStringLiteral("done"));
    QVERIFY(f.layer.wall.poweredOff(1, 1));

    // A frame written to the serial wall port while the network link is open
    // reaches nothing: no "done", and no unit changed.
    Plan serialOnly;
    serialOnly.write(PortId::Wall, frameBytes(unitFrame(kWholeWall, cmd::Power, 1)));
    QVERIFY(f.layer.actions->run(serialOnly, {QStringLiteral("power on"), QStringLiteral("电源开"), QStringLiteral("Power On")},
                                 Origin::Window));
    QVERIFY(f.layer.waitIdle());
    QCOMPARE(f.layer.lastEntry().outcome, QStringLiteral("error: 1 of 1 wall frames reached no port"));
    QVERIFY(f.layer.wall.poweredOff(1, 1));

    // With the link closed, the window's own action is refused before it queues, with a notice.
    f.open(Situation::Closed);
    QSignalSpy notes(f.layer.actions.get(), &OperatorActions::statusNote);
    QCOMPARE(f.layer.actions->run(serialOnly, {QStringLiteral("power on"), QStringLiteral("电源开"), QStringLiteral("Power On")},
                                  Origin::Window),
             PlanId(0));
    QCOMPARE(f.layer.lastEntry().outcome, QStringLiteral("refused: link closed"));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().first().toString(), QStringLiteral("Power On not sent: the link is not open"));
}

void TestUnitKnowledge::aMatrixBrowseOnTheNetworkSaysSoOnce()
{
    Fixture f;
    f.open(Situation::Network);
    QSignalSpy notes(f.layer.actions.get(), &OperatorActions::statusNote);
    Plan step;
    step.write(PortId::RgbDvi, QByteArrayLiteral("\x01\x02"));
    step.pause(5);
    for (int k = 0; k < 3; ++k) {
        QVERIFY(f.layer.actions->run(step, {QStringLiteral("matrix browse: send"), QStringLiteral("矩阵浏览"),
                                            QStringLiteral("Matrix browse")},
                                     Origin::Browse));
        QVERIFY(f.layer.waitIdle());
        QCOMPARE(f.layer.lastEntry().outcome,
                 QStringLiteral("done: matrix not switched (network link has no matrix control port)"));
    }
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().first().toString(),
             QStringLiteral("Matrix not switched: the network link has no matrix control port"));
}

void TestUnitKnowledge::aLinkLostAndBackIsJournaled()
{
    Fixture f;
    f.open(Situation::SerialWallOnly);
    const auto linkLines = [&f] {
        QStringList lines;
        for (const actions::JournalEntry& e : f.layer.actions->journalTail(20)) {
            if (e.origin == QStringLiteral("link"))
                lines << e.action + QStringLiteral(" | ") + e.outcome;
        }
        return lines;
    };
    test::TransportScript fails;
    fails.openFails = true;
    f.layer.factory.script(QStringLiteral("ttyWALL"), fails);
    f.layer.factory.last(QStringLiteral("ttyWALL"))->loseLine(QStringLiteral("cable pulled"));
    QTRY_VERIFY(f.layer.factory.events(QStringLiteral("open-failed")).size() >= 2);
    f.layer.factory.script(QStringLiteral("ttyWALL"), {});
    QTRY_COMPARE(f.lifetime.linkState(), actions::LinkState::Open);
    f.lifetime.close();

    const QStringList lines = linkLines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("open serial wall ttyWALL | opened"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("lost serial wall ttyWALL | lost: ")) && lines[1].contains(QStringLiteral("cable pulled")),
             qPrintable(lines[1]));
    // One line when it is back, however many tries it took.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^reconnect \| back after [3-9]\d* tries, down \d+\.\d s$)")).match(lines[2]).hasMatch(),
             qPrintable(lines[2]));
    QCOMPARE(lines[3], QStringLiteral("close | closed by window"));
}

void TestUnitKnowledge::anUpgradePlayedToItsEndIsDoneThoughTheLinkClosed()
{
    Fixture f;
    f.open(Situation::SerialWallOnly);
    Plan upgrade;
    upgrade.beginUncuttable(QStringLiteral("单元 1,1"), QStringLiteral("unit 1,1"));
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111C000AA"));
    upgrade.pause(100);
    upgrade.write(PortId::Wall, QByteArray::fromHex("D51111C001AA"));
    upgrade.pause(100);
    upgrade.endUncuttable();
    f.layer.actions->run(upgrade, {QStringLiteral("upgrade"), QStringLiteral("升级"), QStringLiteral("Upgrade")},
                         Origin::Window);
    QTRY_VERIFY(f.layer.actions->uncuttableUnderWay());
    f.lifetime.close();  // waits for the stretch's last step
    QTRY_VERIFY(!f.layer.link.isOpen());
    QVERIFY(f.layer.waitIdle());
    actions::JournalEntry upgraded;
    for (const actions::JournalEntry& e : f.layer.actions->journalTail(10)) {
        if (e.action == QStringLiteral("upgrade"))
            upgraded = e;
    }
    QCOMPARE(upgraded.outcome, QStringLiteral("done"));
}

QTEST_MAIN(TestUnitKnowledge)
#include "tst_unitknowledge.moc"
