// What the operator confirms reaches cfg.ini at once, not only in the
// closing sequence: the file is read back while the window is still open.

#include "runningprogram.h"

#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "link/commsettingsdialog.h"
#include "matrix/outputmaps.h"
#include "rights/administratorwindow.h"
#include "rights/operatorrights.h"
#include "shell/mainwindow.h"
#include "shell/program.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace qv;
using namespace qv::ui;

namespace {

using Action = std::function<void(test::RunningProgram&)>;
// What the file must hold afterwards, read by a store of its own.
using Check = std::function<bool(const ConfigStore&)>;

// Picks the network link (rb2), types host and port, ticks CheckBox4 and presses Button1. The
// first row's check then wants NetLink set, ComLink cleared, both strings stored as typed and
// AutoCloseScreen true.
void commSettingsOk(test::RunningProgram& r)
{
    CommSettingsDialog& d = r.main().commSettings();
    d.show();
    test::RunningProgram::find<QRadioButton>(d, "rb2")->click();  // "NET连接"
    test::RunningProgram::find<QLineEdit>(d, "edt1")->setText(QStringLiteral("192.168.7.40"));
    test::RunningProgram::find<QLineEdit>(d, "edt2")->setText(QStringLiteral("4001"));
    test::RunningProgram::find<QCheckBox>(d, "CheckBox4")->setChecked(true);  // switch the wall off at exit
    test::RunningProgram::click(d, "Button1");
}

// "取消" keeps what was typed in effect, so the file takes it too.
void commSettingsCancel(test::RunningProgram& r)
{
    // Only the link choice and the host change before Button2, so the second row's check asks for
    // nothing but NetLink and the new host.
    CommSettingsDialog& d = r.main().commSettings();
    d.show();
    test::RunningProgram::find<QRadioButton>(d, "rb2")->click();
    test::RunningProgram::find<QLineEdit>(d, "edt1")->setText(QStringLiteral("192.168.7.41"));
    test::RunningProgram::click(d, "Button2");
}

void systemConfigOk(test::RunningProgram& r)
{
    // The map entry is set on the program's maps before the dialog opens. Finding VGA-Matrix key 2
    // equal to 17 in the file then shows that Button4 writes the output maps together with the
    // wall name.
    r.program->maps().setEntry(MapId::Vga, 2, 17);  // as the map grid takes an edit
    SystemConfigDialog& d = r.main().systemConfig();
    d.show();
    test::RunningProgram::find<QLineEdit>(d, "Edit1")->setText(QStringLiteral("控制室"));
    test::RunningProgram::click(d, "Button4");
}

void linkageClicked(test::RunningProgram& r)
{
    // A real mouse click rather than setChecked, so the box's click handling is what must write
    // MatrixLinkage.
    QTest::mouseClick(r.find<QCheckBox>("CheckBox3"), Qt::LeftButton);
}

void signalTypePicked(test::RunningProgram& r)
{
    r.pick("ComboBox4", QStringLiteral("VIDEO"));
}

void matrixCycleStarted(test::RunningProgram& r)
{
    r.setLinkOpen();
    QWidget* page = r.showPage("TabSheet11");
    // The two arrays pair by position and every value differs, so the check shows each edit's key:
    // LabeledEdit12 gives MatrixStart 3, 15 gives MatrixEnd 5, 16 gives PanelStart 2, 14 gives
    // PanelEnd 4 and 13 gives Sec 9.
    const char* edits[] = {"LabeledEdit12", "LabeledEdit15", "LabeledEdit16", "LabeledEdit14", "LabeledEdit13"};
    const char* values[] = {"3", "5", "2", "4", "9"};
    for (int k = 0; k < 5; ++k)
        test::RunningProgram::find<QLineEdit>(page, edits[k])->setText(QString::fromLatin1(values[k]));
    test::RunningProgram::click(*page, "BitBtn25");
}

void subtitleCodeTyped(test::RunningProgram& r)
{
    r.find<QAction>("N3")->trigger();
    AdministratorWindow& admin = r.main().rights().administratorWindow();
    auto* box = test::RunningProgram::find<QLineEdit>(admin, "MaskEdit1");
    // Cleared first so the typed "qd" is the box's whole text; keyClicks sends it key by key, and
    // Button1 must then set all three Zimu keys.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("qd"));
    test::RunningProgram::click(admin, "Button1");
}

// Returns on the first pair whose key matches, comparing only that value. A section without the
// key gives false, so a missing entry fails the check rather than passing it.
bool holdsMapEntry(const ConfigStore& c, const QString& section, const QString& key, const QString& value)
{
    for (const auto& [k, v] : c.readSection(section)) {
        if (k == key)
            return v == value;
    }
    return false;
}

// Both test functions take these rows. Every check reads its own ConfigStore from the path, and
// the first test asserts each check is false before the action. So every check must fail on the
// content test::serialConfig() provides.
void addRows()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Check>("check");
    QTest::newRow("communication settings 确定") << Action(commSettingsOk) << Check([](const ConfigStore& c) {
        return c.get(keys::NetLink) && !c.get(keys::ComLink) && c.get(keys::Ip) == u"192.168.7.40"
               && c.get(keys::Com) == u"4001" && c.get(keys::AutoCloseScreen);
    });
    QTest::newRow("communication settings 取消") << Action(commSettingsCancel) << Check([](const ConfigStore& c) {
        return c.get(keys::NetLink) && c.get(keys::Ip) == u"192.168.7.41";
    });
    QTest::newRow("system configuration 确定, output maps with it")
        << Action(systemConfigOk) << Check([](const ConfigStore& c) {
               return c.get(keys::Name) == u"控制室" && holdsMapEntry(c, QStringLiteral("VGA-Matrix"), QStringLiteral("2"), QStringLiteral("17"));
           });
    QTest::newRow("矩阵联动 clicked") << Action(linkageClicked)
                                      << Check([](const ConfigStore& c) { return c.get(keys::MatrixLinkage); });
    QTest::newRow("signal type picked") << Action(signalTypePicked)
                                        << Check([](const ConfigStore& c) { return c.get(keys::SignalType) == u"VIDEO"; });
    QTest::newRow("matrix cycle started") << Action(matrixCycleStarted) << Check([](const ConfigStore& c) {
        return c.get(keys::MatrixStart) == 3 && c.get(keys::MatrixEnd) == 5 && c.get(keys::PanelStart) == 2
               && c.get(keys::PanelEnd) == 4 && c.get(keys::Sec) == 9;
    });
    QTest::newRow("subtitle code") << Action(subtitleCodeTyped) << Check([](const ConfigStore& c) {
        return c.get(keys::ZimuSettingsButton) && c.get(keys::ZimuSyncButton) && c.get(keys::ZimuMenuEntry);
    });
}

// Keeps, in order, only the recorded boxes whose kind is "error"; boxes of any other kind do not
// fail these tests.
QList<RecordingNotifier::Box> errors(const RecordingNotifier& n)
{
    QList<RecordingNotifier::Box> found;
    for (const auto& b : n.boxes) {
        if (b.kind == u"error")
            found << b;
    }
    return found;
}

struct Running : test::RunningProgram {
    explicit Running(const ScratchConfig& cfg)
        : RunningProgram(cfg, {.fakeLink = true})
    {
    }
};

}  // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Check)

class TestConfirmedSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirmedValuesReachTheFileAtOnce_data() { addRows(); }
    void confirmedValuesReachTheFileAtOnce();
    void aFailedWriteIsReportedWhereItWasPressed_data() { addRows(); }
    void aFailedWriteIsReportedWhereItWasPressed();
};

void TestConfirmedSettings::confirmedValuesReachTheFileAtOnce()
{
    QFETCH(Action, action);
    QFETCH(Check, check);
    ScratchConfig cfg(test::serialConfig());
    Running r(cfg);
    // Must fail before the action, so passing afterwards shows the action itself wrote the value.
    QVERIFY(!check(ConfigStore(cfg.path())));
    action(r);
    // The failure message carries the first error box's text; value(0) yields a default box
    // instead of indexing an empty list.
    QVERIFY2(errors(r.notifier).isEmpty(), qPrintable(errors(r.notifier).value(0).text));
    // The window must not be closing, so the value cannot have come from the closing sequence's
    // write.
    QVERIFY(!r.main().isClosing());
    QVERIFY(check(ConfigStore(cfg.path())));
}

void TestConfirmedSettings::aFailedWriteIsReportedWhereItWasPressed()
{
    QFETCH(Action, action);
    ScratchConfig cfg(test::serialConfig());
    Running r(cfg);
    // A folder where the file was: no write can replace it, not even root's.
    QVERIFY(QFile::remove(cfg.path()));
    // Both steps are verified, so the test cannot pass while the file is still writable.
    QVERIFY(QDir().mkdir(cfg.path()));
    action(r);
    const auto boxes = errors(r.notifier);
    QCOMPARE(boxes.size(), 1);  // once, for the one press
    QVERIFY2(!boxes[0].text.isEmpty(), "the box says why");
}

QTEST_MAIN(TestConfirmedSettings)
#include "tst_confirmedsettings.moc"
