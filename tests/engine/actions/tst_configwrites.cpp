// An action replaces cfg.ini (a write and a sync) at most once, and not at
// all when it changed nothing that is stored; what it chose is in that one write.

#include "enginefixture.h"

#include "actions/operatoractions.h"
#include "session/operatorsession.h"

#include <QTest>

using namespace qv;
using actions::Origin;

namespace {

enum class Action { RemoteExecute, WebExecuteBehindAnother, WindowExecute, SceneRecall, SceneSave, PowerOff, UnitCommand };

// Every key an execute stores already there, so that a first write holds only what the action changed.
const QString kIni = QStringLiteral(
    "[config]\r\nNET连接=0\r\nname=Hall\r\nrow=3\r\ncol=3\r\n[setting]\r\nmodel=EBONY\r\n信号类型=VIDEO\r\n"
    "矩阵型号=AV02\r\n矩阵联动=1\r\nvideomux=7\r\nvgamux=0\r\ndvimux=0\r\nHDMImux=0\r\nmux_out0=1\r\nmux_in0=1\r\n"
    "video_id=01\r\nvga_id=01\r\nuse_id=01\r\ndvi_id=01\r\nHDMI_id=01\r\n临时=01\r\nmux_delay1=5\r\nmux_delay2=20\r\n"
    "comm_send_cfg=0\r\n");

}  // namespace

Q_DECLARE_METATYPE(Action)

class TestConfigWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anActionWritesOnceAndOnlyWhatChanged_data();
    void anActionWritesOnceAndOnlyWhatChanged();
};

void TestConfigWrites::anActionWritesOnceAndOnlyWhatChanged_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("firstWrites");  // the same action again writes nothing
    QTest::newRow("remote execute of another type") << Action::RemoteExecute << 1;
    QTest::newRow("web execute, queued behind another plan") << Action::WebExecuteBehindAnother << 1;
    QTest::newRow("the window's execute of the stored choice") << Action::WindowExecute << 0;
    QTest::newRow("scene recall") << Action::SceneRecall << 0;
    QTest::newRow("scene save") << Action::SceneSave << 0;
    QTest::newRow("power off") << Action::PowerOff << 0;
    QTest::newRow("unit command") << Action::UnitCommand << 0;
}

void TestConfigWrites::anActionWritesOnceAndOnlyWhatChanged()
{
    QFETCH(Action, action);
    QFETCH(int, firstWrites);
    test::EngineOnFakeLink e(kIni);
    OperatorActions& a = e.engine.actions();
    const auto run = [&] {
        switch (action) {
        case Action::RemoteExecute: return a.execute(Selection{1, 1, 2, 2}, QStringLiteral("RGB"), 2, Origin::Remote).ok();
        case Action::WebExecuteBehindAnother: {
            Plan wait;
            wait.pause(100);
            a.run(wait, {QStringLiteral("pause"), QStringLiteral("等待"), QStringLiteral("Wait")}, Origin::Window);
            return a.execute(Selection{1, 1, 2, 2}, QStringLiteral("DVI"), 3, Origin::Web).ok();
        }
        case Action::WindowExecute:
            return a.execute(e.engine.session().request(wall::ExecuteOrigin::MainButton), Origin::Window) != 0;
        case Action::SceneRecall: return a.scene(actions::SceneOp::Recall, 3, Origin::Remote).ok();
        case Action::SceneSave: return a.scene(actions::SceneOp::Save, 3, Origin::Web).ok();
        case Action::PowerOff: return a.power(false, Origin::Remote).ok();
        case Action::UnitCommand: return a.unitCommand(Selection{1, 1, 1, 1}, 0x20, 1, Origin::Remote).ok();
        }
        return false;
    };
    const auto writesOf = [&] {
        const int before = e.engine.config().fileWrites();
        if (!run() || !e.waitIdle())
            return -1;
        QTest::qWait(20);  // a save due after the play
        return e.engine.config().fileWrites() - before;
    };
    QCOMPARE(writesOf(), firstWrites);
    QCOMPARE(writesOf(), 0);
    // The one write holds the choice the execute made with the rest.
    const ConfigStore onDisk(e.cfg.path());
    if (action == Action::RemoteExecute) {
        QCOMPARE(onDisk.get(keys::SignalType), QStringLiteral("RGB"));
        QCOMPARE(onDisk.get(keys::MatrixModel), e.engine.session().matrixModelText());
    } else if (action == Action::WebExecuteBehindAnother) {
        QCOMPARE(onDisk.get(keys::SignalType), QStringLiteral("DVI"));
    } else {
        QCOMPARE(onDisk.get(keys::SignalType), QStringLiteral("VIDEO"));
    }
}

QTEST_GUILESS_MAIN(TestConfigWrites)
#include "tst_configwrites.moc"
