// The operator's choices held by the engine, with no window: every front
// end's execute reads them, and another front end's execute becomes them.

#include "enginefixture.h"

#include "config/configstore.h"
#include "session/choicebox.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using actions::Origin;
using Fixture = qv::test::EngineOnFakeLink;

namespace {

// Builds the INI text every test starts from: a 4 × 5 wall named Hall on the EBONY model. The
// `more` text is appended after the model line, so its keys fall in [setting] unless they open a
// section of their own, as the [Matrixinput] lines further down do.
QString serialIni(const QString& more = {})
{
    return QStringLiteral("[config]\r\nNET连接=0\r\nname=Hall\r\nrow=4\r\ncol=5\r\n[setting]\r\nmodel=EBONY\r\n") + more;
}

}  // namespace

// Drives the engine's OperatorSession and its action layer through a fake link, checking what is
// written to the link, what is journalled and what reaches the config file.
class TestOperatorSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choiceBoxFollowsTheBoxRules_data();
    void choiceBoxFollowsTheBoxRules();
    void startLoadsWhatTheWindowShows();
    void everyOriginSendsTheSameExecute_data();
    void everyOriginSendsTheSameExecute();
    void anotherFrontEndsExecuteBecomesTheChoice();
    void executeSavesTheStoredSystemConfiguration();
    void theMatrixModelDisplayIsStoredOnceTheExecuteHasPlayed();
    void channelNamesFollowTheSignalType();
    void aTypedSignalTypeIsRefusedFromEveryOrigin();
};

// Each row names an edit as "verb argument" and the index, text, position and entry expected after
// it. The rows show that position and entry can differ: position goes to -1 once text is typed,
// while entry still finds typed text among the items.
void TestOperatorSession::choiceBoxFollowsTheBoxRules_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("entry");
    // Items "1", "2", "3"; the box stood on "1" before each edit.
    QTest::newRow("pick") << "pick 2" << 2 << "3" << 2 << 2;
    QTest::newRow("pick none") << "pick -1" << -1 << "" << -1 << -1;
    // Typing "3" leaves index at 0, but position drops to -1, and entry is 2 because "3" is the
    // third item.
    QTest::newRow("typed entry over a pick") << "type 3" << 0 << "3" << -1 << 2;
    // "7" matches no item, so entry is -1 as well, even though index still reads 0.
    QTest::newRow("typed text no entry holds") << "type 7" << 0 << "7" << -1 << -1;
    QTest::newRow("show an entry") << "show 2" << 1 << "2" << 1 << 1;
    // Showing text that is not among the items sets index to -1 along with both places.
    QTest::newRow("show a typed text") << "show x" << -1 << "x" << -1 << -1;
    QTest::newRow("rename the current") << "rename 0" << 0 << "Cam" << 0 << 0;
    // Renaming place 1 while the box stands on place 0 leaves the shown text "1" untouched.
    QTest::newRow("rename another") << "rename 1" << 0 << "1" << 0 << 0;
    // After the list is replaced, index stays 0 and the text follows the new first item, "a".
    QTest::newRow("replace") << "replace" << 0 << "a" << 0 << 0;
}

void TestOperatorSession::choiceBoxFollowsTheBoxRules()
{
    QFETCH(QString, edit);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, entry);
    ChoiceBox box;
    box.replace({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // The verb is the text before the first space and the argument is the rest; "replace" has no
    // argument and falls to the final else.
    const QString verb = edit.section(u' ', 0, 0);
    const QString arg = edit.section(u' ', 1);
    if (verb == u"pick")
        box.pick(arg.toInt());
    else if (verb == u"type")
        box.text = arg;
    else if (verb == u"show")
        box.show(arg);
    else if (verb == u"rename")
        box.rename(arg.toInt(), QStringLiteral("Cam"));
    else
        box.replace({QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(box.index, index);
    QCOMPARE(box.text, text);
    QCOMPARE(box.position(), position);
    QCOMPARE(box.entry(), entry);
}

// The session and the action layer start from the config file, with no edits made.
void TestOperatorSession::startLoadsWhatTheWindowShows()
{
    Fixture f(serialIni(QStringLiteral("信号类型=DVI\r\n矩阵联动=1\r\n")));
    const OperatorSession& s = f.engine.session();
    // Items are the Ebony model's signal list; "DVI" sits at place 2 of that list, which is why
    // entry() is 2.
    QCOMPARE(s.signalBox().items, wall::signalList(wall::Model::Ebony));
    QCOMPARE(s.signalBox().text, QStringLiteral("DVI"));
    QCOMPARE(s.signalBox().entry(), 2);
    // The main channel box holds 99 items and starts on "1".
    QCOMPARE(s.mainChannel().items.size(), 99);
    QCOMPARE(s.mainChannel().text, QStringLiteral("1"));
    QVERIFY(s.linkage());
    QCOMPARE(f.engine.wall().rows(), 4);
    QCOMPARE(f.engine.wall().columns(), 5);
    QCOMPARE(s.storedWall().name, QStringLiteral("Hall"));
    // The action layer's source view agrees with the session and carries one channel list per
    // signal type.
    const actions::SourceView v = f.engine.actions().source();
    QCOMPARE(v.signalType, QStringLiteral("DVI"));
    QCOMPARE(v.channelsByType.size(), v.signalTypes.size());
}

void TestOperatorSession::everyOriginSendsTheSameExecute_data()
{
    QTest::addColumn<int>("origin");
    QTest::newRow("window") << int(Origin::Window);
    QTest::newRow("remote") << int(Origin::Remote);
    QTest::newRow("web") << int(Origin::Web);
}

// Whichever front end issues it, the same execute must produce the same bytes on the link and the
// same journal line, differing only in the origin recorded.
void TestOperatorSession::everyOriginSendsTheSameExecute()
{
    QFETCH(int, origin);
    Fixture f(serialIni());
    OperatorSession& s = f.engine.session();
    const Selection block{1, 1, 2, 2};
    // The window goes through the session's box edits and request(); the other origins pass
    // selection, type and channel straight to execute().
    if (Origin(origin) == Origin::Window) {
        // The operator's edits, as the window's boxes send them.
        s.setSelection(block);
        s.editSignal(1, QStringLiteral("RGB"));
        s.signalTypePicked();
        // Picking place 2 with text "3" is what makes channel 3 appear in the journal line below.
        s.editMainChannel(2, QStringLiteral("3"));
        // For the window, execute() returns a PlanId, and 0 means refused, as the last test
        // checks.
        QVERIFY(f.engine.actions().execute(s.request(wall::ExecuteOrigin::MainButton), Origin::Window) != 0);
    } else {
        // Remote and web pass lowercase "rgb", yet the journal records "RGB" for every row, so the
        // type name is matched regardless of case.
        const actions::Queued q = f.engine.actions().execute(block, QStringLiteral("rgb"), 3, Origin(origin));
        QVERIFY2(q.ok(), qPrintable(q.error));
    }
    // Lets the sequencer play the plan before the written bytes are checked.
    QVERIFY(f.waitIdle());
    // RGB's signal code to the block 1,1:2,2.
    QCOMPARE(f.written, QStringList{QStringLiteral("D5 11 22 20 02 AA")});
    QCOMPARE(f.engine.actions().journalTail(1).value(0).action, QStringLiteral("execute 1,1:2,2 RGB 3"));
    QCOMPARE(f.engine.actions().journalTail(1).value(0).origin, actions::originName(Origin(origin)));
}

// A web execute has to update the session's selection and boxes as if the operator had made those
// choices in the window.
void TestOperatorSession::anotherFrontEndsExecuteBecomesTheChoice()
{
    Fixture f(serialIni(QStringLiteral("信号类型=VIDEO\r\n")));
    const OperatorSession& s = f.engine.session();
    QSignalSpy selected(&s, &OperatorSession::selectionChanged);
    QSignalSpy sourceChanged(&f.engine.actions(), &actions::FrontEndActions::sourceChanged);
    QVERIFY(f.engine.actions().execute(Selection{2, 1, 3, 2}, QStringLiteral("DVI"), 7, Origin::Web).ok());
    QCOMPARE(s.selection(), (Selection{2, 1, 3, 2}));
    // selectionChanged fires exactly once for the whole execute.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(s.signalBox().text, QStringLiteral("DVI"));
    QCOMPARE(s.mainChannel().text, QStringLiteral("7"));
    // Channel 7 shows in both the main and the normal channel boxes.
    QCOMPARE(s.normalChannel().text, QStringLiteral("7"));
    QVERIFY(!sourceChanged.isEmpty());
    // The choice reaches the file with the execute's own save, once it has played.
    QVERIFY(f.waitIdle());
    // QTRY_COMPARE polls, because the save lands only after the plan has played.
    QTRY_COMPARE(ConfigStore(f.cfg.path()).get(keys::SignalType), QStringLiteral("DVI"));
    // The next front end reads it.
    QCOMPARE(f.engine.actions().source().channelText, QStringLiteral("7"));
}

// The stored wall set on the session is written to the config file and announced by
// systemConfigurationSaved, but only after the execute has played.
void TestOperatorSession::executeSavesTheStoredSystemConfiguration()
{
    Fixture f(serialIni());
    QSignalSpy saved(&f.engine, &Engine::systemConfigurationSaved);
    f.engine.session().setStoredWall(StoredWall{QStringLiteral("Control room"), 2, 6, 4});
    QVERIFY(f.engine.actions().execute(Selection{1, 1, 1, 1}, QStringLiteral("VIDEO"), 1, Origin::Remote).ok());
    // Not inside the press: once what plays has ended.
    QCOMPARE(ConfigStore(f.cfg.path()).get(keys::Name), QStringLiteral("Hall"));
    QVERIFY(f.waitIdle());
    QTRY_COMPARE(ConfigStore(f.cfg.path()).get(keys::Name), QStringLiteral("Control room"));
    const ConfigStore after(f.cfg.path());
    QCOMPARE(after.get(keys::Name), QStringLiteral("Control room"));
    QCOMPARE(after.get(keys::Row), 2);
    QCOMPARE(after.get(keys::Col), 6);
    // The model key is not part of the stored wall and keeps its startup value.
    QCOMPARE(after.get(keys::Model), QStringLiteral("EBONY"));
    QCOMPARE(saved.size(), 1);
    // The saved signal is emitted once, and its second argument carries 2.
    QCOMPARE(saved.first().at(1).toInt(), 2);
}

// Holds the sequencer busy so the test can show that the matrix model text changes in the session
// at once but reaches the file only after the execute has played.
void TestOperatorSession::theMatrixModelDisplayIsStoredOnceTheExecuteHasPlayed()
{
    Fixture f(serialIni(QStringLiteral("信号类型=VIDEO\r\nvideomux=26\r\n矩阵型号=old\r\n")));
    // A plan that keeps the sequencer busy, then the execute behind it.
    Plan wait;
    // A 200 ms pause keeps the execute queued behind this plan.
    wait.pause(200);
    f.engine.actions().run(wait, {QStringLiteral("pause"), QStringLiteral("等待"), QStringLiteral("Wait")}, Origin::Window);
    QVERIFY(f.engine.actions().execute(Selection{1, 1, 1, 1}, QStringLiteral("VIDEO"), 2, Origin::Remote).ok());
    const QString shown = f.engine.session().matrixModelText();
    QVERIFY(shown != QStringLiteral("old"));
    // Waiting 20 ms stays well inside the 200 ms pause, so the file must still read "old".
    QTest::qWait(20);
    QCOMPARE(ConfigStore(f.cfg.path()).get(keys::MatrixModel), QStringLiteral("old"));  // not while it plays
    QVERIFY(f.waitIdle());
    QCOMPARE(ConfigStore(f.cfg.path()).get(keys::MatrixModel), shown);
}

// Channel names come from [Matrixinput] for VIDEO only; switching the signal type swaps the
// channel list.
void TestOperatorSession::channelNamesFollowTheSignalType()
{
    Fixture f(serialIni(QStringLiteral("信号类型=VIDEO\r\n[Matrixinput]\r\n0=Camera\r\n1=\r\n")));
    OperatorSession& s = f.engine.session();
    QCOMPARE(s.mainChannel().items.value(0), QStringLiteral("Camera"));
    QCOMPARE(s.mainChannel().items.value(1), QStringLiteral("2"));  // an empty name keeps the number
    QCOMPARE(s.normalChannel().items.value(1), QString());          // the "普通" page takes it as it is
    s.editSignal(1, QStringLiteral("RGB"));
    s.signalTypePicked();
    // Under RGB, the main channel box falls back to plain numbers, while VIDEO's own list keeps
    // "Camera".
    QCOMPARE(s.mainChannel().items.value(0), QStringLiteral("1"));
    QCOMPARE(s.channelsFor(QStringLiteral("VIDEO")).value(0), QStringLiteral("Camera"));
    // A remote execute names the entry by its place and shows its name.
    QVERIFY(f.engine.actions().execute(Selection{1, 1, 1, 1}, QStringLiteral("VIDEO"), 1, Origin::Remote).ok());
    QCOMPARE(s.mainChannel().text, QStringLiteral("Camera"));
}

// A signal type typed into the box, rather than picked from its list, must be refused by both the
// window and remote paths, leaving nothing written and nothing saved.
void TestOperatorSession::aTypedSignalTypeIsRefusedFromEveryOrigin()
{
    Fixture f(serialIni(QStringLiteral("信号类型=DVI\r\n")));
    OperatorSession& s = f.engine.session();
    s.editSignal(0, QStringLiteral("VGA"));  // typed over the first entry
    // The window path returns PlanId 0 for the refusal.
    QCOMPARE(f.engine.actions().execute(s.request(wall::ExecuteOrigin::MainButton), Origin::Window), PlanId(0));
    const actions::Queued q = f.engine.actions().execute(Selection{1, 1, 1, 1}, QStringLiteral("VGA"), 1, Origin::Remote);
    QVERIFY(!q.ok());
    QCOMPARE(q.error, QStringLiteral("unknown signal type VGA"));
    // Neither refusal wrote to the link or changed the stored signal type.
    QVERIFY(f.written.isEmpty());
    QCOMPARE(ConfigStore(f.cfg.path()).get(keys::SignalType), QStringLiteral("DVI"));
}

QTEST_GUILESS_MAIN(TestOperatorSession)
#include "tst_operatorsession.moc"
