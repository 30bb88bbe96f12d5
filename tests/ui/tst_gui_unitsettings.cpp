// Unit settings reaching the wall simulator through a real serial line.

#include "uifakes.h"

#include "link/linksettings.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "simprocess.h"
#include "unitsettings/colourtable.h"
#include "unitsettings/imageadjustwindow.h"
#include "unitsettings/radiogroup.h"
#include "wall/wallgridwidget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// Joins the "bytes" text of each frame sent on the "wall" port, in the order given, with " | "
// between them. Frames for other ports, or frames without bytes, are skipped, and an empty list
// gives an empty string.
QString wallBytes(const QList<QJsonObject>& frames)
{
    QStringList parts;
    for (const QJsonObject& f : frames) {
        if (f.value(QStringLiteral("port")).toString() == u"wall" && f.contains(QStringLiteral("bytes")))
            parts << f.value(QStringLiteral("bytes")).toString();
    }
    return parts.join(u" | ");
}

// Looks a child up by object name and casts it to T, a button by default. A missing control stops
// the whole test run through qFatal, instead of failing only this check.
template <typename T = QAbstractButton>
T* in(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

}  // namespace

class TestGuiUnitSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsReachTheSimulatedWall();
};

// Drives several settings pages and the image-adjust window against a simulated 3 by 3 wall. It
// then checks both the raw frames on the wall line and the simulator's per-unit state.
void TestGuiUnitSettings::settingsReachTheSimulatedWall()
{
    test::SimProcess sim(QStringLiteral(QV_BIN_DIR "/quorvane-wallsim"));
    // "--rows 3 --cols 3" gives a 3 by 3 wall, so unit 3,3 exists but lies outside the selection
    // made below.
    QVERIFY2(sim.start({QStringLiteral("--pty"), QStringLiteral("--rows"), QStringLiteral("3"), QStringLiteral("--cols"),
                        QStringLiteral("3")}),
             qPrintable(sim.errors()));
    const QString wallPty = sim.listening(QStringLiteral("wall"), QStringLiteral("pty"));
    QVERIFY(!wallPty.isEmpty());
    const QStringList extra{wallPty};
    // The configured port is the pty's 1-based position in the port list built with the same extra
    // port. For example, if the pty comes third, indexOf gives 2 and the line reads "com port=3".
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\n[setting]\r\ncom port=%1\r\n")
                          .arg(serialPortNames(extra).indexOf(wallPty) + 1));
    RecordingNotifier notifier;
    ScriptedFileDialogs files;
    ProgramOptions o;
    o.configPath = cfg.path();
    // The same list goes to the program, so its port list matches the one numbered above.
    o.extraPorts = extra;
    o.notifier = &notifier;
    o.files = &files;
    Program program(o);
    MainWindow& main = program.mainWindow();
    main.show();
    // If the connection check right after this click fails, it reports the first notifier box's
    // text.
    main.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    QVERIFY2(program.state().connectionOpen, notifier.boxes.isEmpty() ? "" : qPrintable(notifier.boxes[0].text));
    // Units 1,1 to 2,2 are selected. The checks at the end expect changes on these four units and
    // none on 3,3.
    main.grid()->select(Selection{1, 1, 2, 2});
    // Shows the named page, makes it current and returns its widget.
    auto page = [&](const char* name) {
        main.pages().setPageVisible(name, true);
        main.pages().setCurrent(name);
        return main.pages().page(name);
    };

    in(page("TabSheet14"), "Button13")->click();
    QWidget* system = page("ts1");
    in<RadioGroup>(system, "rg2")->setItemIndex(0);
    in(system, "btn8")->click();
    QWidget* soft = page("TabSheet8");
    const char* fields[] = {"Edit4", "Edit5", "Edit6", "Edit7"};
    // Edit4 to Edit7 get 1, 2, 3 and 4. The soft address checked at the end has row 3 and column
    // 4.
    for (int k = 0; k < 4; ++k)
        in<QLineEdit>(soft, fields[k])->setText(QString::number(k + 1));
    in(soft, "Button35")->click();
    QWidget* fan = page("TabSheet3");
    in(fan, "RadioButton8")->setChecked(true);
    in(fan, "BitBtn11")->click();
    main.openImageAdjust();
    ImageAdjustWindow* image = main.imageAdjustWindow();
    in(image, "SpeedButton2")->click();
    // Swatch (5,2) gives the last frame below. Its value byte, 46 hex, is the 70 read back for
    // unit 1,1.
    QTest::mouseClick(image->colourTable(), Qt::LeftButton, {}, ColourTable::swatchRect(5, 2).center());
    // Waits up to 10 s for the sequencer to run every queued step before the frames are compared.
    QTRY_VERIFY_WITH_TIMEOUT(!program.sequencer().isBusy(), 10000);

    // Retried for up to 5 s. The eight frames must appear in the order in which the steps above
    // were taken.
    QTRY_COMPARE_WITH_TIMEOUT(wallBytes(sim.frames()),
                              QStringLiteral("D5 11 22 C7 01 AA | D5 11 22 F6 01 AA | D5 01 02 FE 34 FD | "
                                             "D5 11 22 77 2D AA | D5 11 22 78 28 AA | D5 11 22 76 03 AA | "
                                             "D5 11 22 31 01 AA | C6 11 22 3D 46 AA"),
                              5000);
    const QJsonObject state = sim.state();
    using test::SimProcess;
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("2,2 settings.0xC7")), QStringLiteral("1"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("1,2 settings.0x76")), QStringLiteral("3"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("2,1 settings.0x31")), QStringLiteral("1"));
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("1,1 colourTable.0x3D")), QStringLiteral("70"));
    // Unit 3,3 was outside the selection, so the simulator holds no value for it.
    QCOMPARE(SimProcess::unitField(state, QStringLiteral("3,3 settings.0xC7")), QStringLiteral("missing"));
    const QJsonArray soft_ = state.value(QStringLiteral("softAddresses")).toArray();
    QCOMPARE(soft_.size(), 1);
    QCOMPARE(soft_[0].toObject().value(QStringLiteral("row")).toInt(), 3);
    QCOMPARE(soft_[0].toObject().value(QStringLiteral("column")).toInt(), 4);
    // No error, warning or information box may have come up during the run.
    QVERIFY(notifier.boxes.isEmpty());
}

QTEST_MAIN(TestGuiUnitSettings)
#include "tst_gui_unitsettings.moc"
