/*
 * Starts the program against a scratch cfg.ini given as text and checks the main window and the
 * windows it opens: how stored values are read at start-up, which controls they reach, and what is
 * written back on confirm, close or exit. Each test builds its own ScratchConfig and a Running
 * program over it. It then drives widgets found by object name through clicks, key presses, menu
 * actions or direct emits. Results are read back with a fresh ConfigStore, or by comparing the
 * file's raw bytes. Message boxes are read from r.notifier, and the picture that Button2 picks
 * comes from r.files.nextPicture.
 */
#include "runningprogram.h"

#include "common/renamedialog.h"
#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "scenes/scenespage.h"
#include "base/page.h"
#include "shell/pagehost.h"
#include "shell/pagetable.h"
#include "link/linkcontroller.h"
#include "shell/aboutdialog.h"
#include "shell/mainwindow.h"
#include "shell/program.h"
#include "base/rightspolicy.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {

// The two-argument form adds extra serial port names to the scan; the RunOptions form passes its
// options through as given.
struct Running : test::RunningProgram {
    explicit Running(const ScratchConfig& cfg, QStringList extraPorts = {})
        : RunningProgram(cfg, {.extraPorts = extraPorts})
    {
    }
    Running(const ScratchConfig& cfg, test::RunOptions options)
        : RunningProgram(cfg, std::move(options))
    {
    }
    // Looks up the named page's index in PageControl1 and asks the tab widget whether that tab is
    // shown.
    bool tabVisible(const char* name) const
    {
        auto* pages = find<QTabWidget>("PageControl1");
        return pages->isTabVisible(pages->indexOf(find<QWidget>(name)));
    }
};

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startSizeFitsTheScreensFreeArea();
    void titleFollowsLanguage_data();
    void titleFollowsLanguage();
    void almostEmptyFileGivesTheDefaults();
    void gridSizeFollowsRowsAndColumns_data();
    void gridSizeFollowsRowsAndColumns();
    void cellsShareThePanel();
    void wallPortPositionRoundTrips();
    void commSettingsWindowIsMadeWhenFirstOpened();
    void commSettingsRefusedWhileOpen();
    void exitWritesNothing();
    void closingWritesInOneGo();
    void comingBackFromTheMiniPanel();
    void logoPictureShowsInBothWindows();
    void userInterfaceTabSavesAndRebuilds();
    void boxesFeedingTheFileRefuseControlCharacters_data();
    void boxesFeedingTheFileRefuseControlCharacters();
    void aPictureNameTheFileCannotHoldIsRefused();
    void systemWindowIsMadeWhenFirstOpened();
    void onlyThePageShownAtStartIsBuilt();
    void everyPageSitsWhereItsRowSays();
    void nameFieldShowsTheDefaultName();
    void numbersOutsideTheirRange_data();
    void numbersOutsideTheirRange();
    void aboutBox_data();
    void aboutBox();
    void dipHintToggle();
    void accessCodeNeedsASetting();
    void accessCodeFromSettings();
    void consoleSendsTypedBytes();
    void consoleShowsWhatCameBeforeItWasMade();
    void linkageBoxDrivesTheChannelControls();
    void controlsKeepTheirPlacesWhenOthersAppear();
    void secondaryWindowsOpenOverTheMainWindow_data();
    void secondaryWindowsOpenOverTheMainWindow();
    void englishTabsShowWholeCaptions_data();
    void englishTabsShowWholeCaptions();
};

// Languages 0 and 1 give the same title; any other value, here 2, keeps the caption with its
// double space and the word "Version".
void TestMainWindow::titleFollowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("chinese") << 0 << "Quorvane V2.0.3";
    QTest::newRow("english") << 1 << "Quorvane V2.0.3";
    QTest::newRow("other keeps the caption") << 2 << "Quorvane  Version 2.0.3";
}

void TestMainWindow::titleFollowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    ScratchConfig cfg(QStringLiteral("[config]\r\npicturename=\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    QCOMPARE(r.main().windowTitle(), title);
}

void TestMainWindow::almostEmptyFileGivesTheDefaults()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\npicturename=\r\n"));
    Running r(cfg);
    QCOMPARE(r.main().grid()->unitRows(), 3);
    QCOMPARE(r.main().grid()->unitColumns(), 3);
    auto* comm = &r.program->commSettings();
    QVERIFY(r.find<QRadioButton>(*comm, "rb2")->isChecked());
    QCOMPARE(r.find<QLineEdit>(*comm, "edt1")->text(), QStringLiteral(" "));
    QCOMPARE(r.find<QLineEdit>(*comm, "edt2")->text(), QStringLiteral(" "));
    QVERIFY(!r.program->link().isOpen());
    QVERIFY(r.find<QPushButton>(r.main(), "BitBtn1")->isEnabled());
    QVERIFY(!r.find<QPushButton>(r.main(), "BitBtn3")->isEnabled());
    QVERIFY(!r.find<QCheckBox>(r.main(), "CheckBox3")->isChecked());
    // A map entry absent from the file equals its own index, as DVI 225 shows. Scene names default
    // to scene1 through scene16, checked at positions 0 and 15.
    QCOMPARE(r.program->maps().entry(MapId::Dvi, 225), 225);
    auto* scenes = r.find<QComboBox>(*r.main().pages().built<ScenesPage>(qv::ui::Pages::Scenes), "ComboBox3");
    QCOMPARE(scenes->itemText(0), QStringLiteral("scene1"));
    QCOMPARE(scenes->itemText(15), QStringLiteral("scene16"));
    QCOMPARE(r.find<QLabel>(r.main(), "Label3")->text(), QStringLiteral("LCD WALL"));
}

void TestMainWindow::gridSizeFollowsRowsAndColumns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("15 x 15") << 15 << 15;
    QTest::newRow("2 x 3") << 2 << 3;
}

void TestMainWindow::gridSizeFollowsRowsAndColumns()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=%1\r\ncol=%2\r\n").arg(rows).arg(columns));
    Running r(cfg);
    WallGridWidget* grid = r.main().grid();
    // The model has one header row and one header column beyond the units. For 2 x 3 that means
    // rowCount 3 and columnCount 4, with the last header cells reading "3" for the column and "2"
    // for the row.
    QCOMPARE(grid->model()->rowCount(), rows + 1);
    QCOMPARE(grid->model()->columnCount(), columns + 1);
    QCOMPARE(grid->model()->index(0, columns).data().toString(), QString::number(columns));
    QCOMPARE(grid->model()->index(rows, 0).data().toString(), QString::number(rows));
    // The header column and row keep fixed sizes of 16 and 14 pixels whatever the unit count.
    QCOMPARE(grid->columnWidth(0), 16);
    QCOMPARE(grid->rowHeight(0), 14);
}

void TestMainWindow::cellsShareThePanel()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=3\r\ncol=3\r\n"));
    Running r(cfg);
    auto* panel = r.find<QWidget>(r.main(), "Panel1");
    // With the panel at 655 x 446, the three unit columns and rows are pinned at 207 and 138
    // pixels each.
    panel->resize(655, 446);
    WallGridWidget* grid = r.main().grid();
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(grid->columnWidth(k), 207);
        QCOMPARE(grid->rowHeight(k), 138);
    }
}

void TestMainWindow::wallPortPositionRoundTrips()
{
    // The stored position is one-based: com port=3 shows as index 2 in the port list, and Button1
    // writes 3 back.
    ScratchConfig cfg(QStringLiteral("[setting]\r\ncom port=3\r\n"));
    Running r(cfg, {QStringLiteral("ttyQV1"), QStringLiteral("ttyQV2"), QStringLiteral("ttyQV3")});
    auto& comm = r.program->commSettings();
    auto* ports = r.find<QComboBox>(comm, "ComboBox1");
    // Allows more entries than the three extra names.
    QVERIFY(ports->count() >= 3);
    QCOMPARE(ports->currentIndex(), 2);
    QTest::mouseClick(r.find<QPushButton>(comm, "Button1"), Qt::LeftButton);
    ConfigStore again(cfg.path());
    QCOMPARE(again.get(keys::ComPort), 3);
    // The file held no baud, yet after Button1 it holds Com2Baud 1.
    QCOMPARE(again.get(keys::Com2Baud), 1);
}

void TestMainWindow::commSettingsWindowIsMadeWhenFirstOpened()
{
    const QStringList extra{QStringLiteral("ttyQV1"), QStringLiteral("ttyQV2")};
    const int videoPosition = int(serialPortNames(extra).indexOf(QStringLiteral("ttyQV2"))) + 1;
    ScratchConfig cfg(QStringLiteral("[config]\r\nIP=10.1.2.3\r\nCOM连接=0\r\nNET连接=0\r\n"
                                     "[setting]\r\ncom port A=%1\r\nauto open port B=1\r\n")
                          .arg(videoPosition));
    Running r(cfg, extra);
    // The dialog is not constructed at start-up, so findChild finds nothing until WALL1 is
    // triggered.
    QVERIFY(r.main().findChild<CommSettingsDialog*>() == nullptr);
    // The link got the scanned ports all the same; with neither choice stored the serial one stays.
    const LinkSettings& link = r.program->link().settings();
    QCOMPARE(link.mode, LinkMode::Serial);
    QCOMPARE(link.portNames.value(videoPosition - 1), QStringLiteral("ttyQV2"));
    r.find<QAction>(r.main(), "WALL1")->trigger();
    auto& comm = r.program->commSettings();
    QVERIFY(comm.isVisible());
    // With both COM连接 and NET连接 stored as 0, rb1 is checked and the link mode is serial.
    QVERIFY(r.find<QRadioButton>(comm, "rb1")->isChecked());
    QCOMPARE(r.find<QLineEdit>(comm, "edt1")->text(), QStringLiteral("10.1.2.3"));
    QCOMPARE(r.find<QComboBox>(comm, "ComboBox2")->currentText(), QStringLiteral("ttyQV2"));
    // auto open port B=1 reaches the dialog as CheckBox3 checked.
    QVERIFY(r.find<QCheckBox>(comm, "CheckBox3")->isChecked());
}

void TestMainWindow::commSettingsRefusedWhileOpen()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=1\r\n"));
    Running r(cfg);
    // With BitBtn1 disabled, WALL1 refuses to open the dialog. It shows exactly one box, in
    // English because language=1.
    r.find<QPushButton>(r.main(), "BitBtn1")->setEnabled(false);  // as while the link is open
    r.find<QAction>(r.main(), "WALL1")->trigger();
    QVERIFY(!r.program->commSettings().isVisible());
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].text, QStringLiteral("You must close the Communication before setting it!"));
}

void TestMainWindow::exitWritesNothing()
{
    ScratchConfig cfg(QStringLiteral("; kept as it is\r\n[setting]\r\n矩阵联动=0\r\n"));
    const QByteArray before = cfg.bytes();
    Running r(cfg);
    r.find<QCheckBox>(r.main(), "CheckBox3")->setChecked(true);
    r.find<QAction>(r.main(), "EXIT1")->trigger();
    // Compared byte for byte, leading comment line included. So the exit action must leave the
    // file untouched even though CheckBox3 changed.
    QCOMPARE(cfg.bytes(), before);
}

void TestMainWindow::closingWritesInOneGo()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nNET连接=0\r\n[setting]\r\n信号类型=RGB\r\n[AV-Matrix]\r\n7=3\r\n"));
    Running r(cfg);
    r.find<QCheckBox>(r.main(), "CheckBox3")->setChecked(true);
    r.program->maps().setEntry(MapId::Hdmi, 2, 0);
    QSignalSpy done(&r.main(), &MainWindow::closingFinished);
    r.main().close();
    // The file is read only after closingFinished has fired once; QTRY_COMPARE keeps polling until
    // then.
    QTRY_COMPARE(done.size(), 1);
    ConfigStore after(cfg.path());
    QCOMPARE(after.get(keys::MatrixLinkage), true);
    QCOMPARE(after.get(keys::SignalType), QStringLiteral("RGB"));
    // NET连接=0 comes back false with ComLink true. Sec comes back as 3 although the file had none.
    // AV 7=3 is kept, HDMI 2 takes the edited 0, and HDMI 900, never stored, equals its index.
    QCOMPARE(after.get(keys::ComLink), true);
    QCOMPARE(after.get(keys::NetLink), false);
    QCOMPARE(after.get(keys::Sec), 3);
    QCOMPARE(after.get(mapEntryKey(MapId::Av, 7)), 3);
    QCOMPARE(after.get(mapEntryKey(MapId::Hdmi, 2)), 0);
    QCOMPARE(after.get(mapEntryKey(MapId::Hdmi, 900)), 900);
    // Written in the documented order: the exit keys, then the maps.
    const QByteArray bytes = cfg.bytes();
    QVERIFY(bytes.indexOf("[schedule]") < bytes.indexOf("[HDMI-Matrix]"));
}

void TestMainWindow::comingBackFromTheMiniPanel()
{
    ScratchConfig cfg(QStringLiteral("[scene]\r\nscene1=Lobby\r\n[Matrixinput]\r\n0=Door\r\n"));
    Running r(cfg);
    auto* channels = r.find<QComboBox>(r.main(), "ComboBox5");
    QCOMPARE(channels->itemText(0), QStringLiteral("Door"));
    // What the mini panel's close does: later shows skip the first-show load.
    r.program->state().mainWindowLoaded = true;
    r.main().hide();
    cfg.write(QStringLiteral("[scene]\r\nscene1=Changed\r\n[Matrixinput]\r\n0=Other\r\n[VGA-Matrix]\r\n4=9\r\n"));
    r.program->config().reload();
    r.main().show();
    QCOMPARE(channels->count(), 99);
    QCOMPARE(channels->itemText(0), QStringLiteral("1"));
    QCOMPARE(r.program->maps().entry(MapId::Vga, 4), 9);
    QCOMPARE(r.find<QComboBox>(*r.main().pages().built<ScenesPage>(qv::ui::Pages::Scenes), "ComboBox3")->itemText(0),
             QStringLiteral("Lobby"));
}

void TestMainWindow::logoPictureShowsInBothWindows()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\npicturename=logo.png\r\n"));
    // The picture is looked up by its picturename inside a "picture" folder next to the config
    // file. Both the main window's and the system dialog's Image1 must end up with a pixmap.
    QDir(cfg.dir.path()).mkdir(QStringLiteral("picture"));
    QPixmap logo(40, 20);
    logo.fill(Qt::red);
    QVERIFY(logo.save(cfg.dir.filePath(QStringLiteral("picture/logo.png"))));
    Running r(cfg);
    QVERIFY(!r.find<QLabel>(r.main(), "Image1")->pixmap().isNull());
    QVERIFY(!r.find<QLabel>(r.program->systemConfig(), "Image1")->pixmap().isNull());
}

void TestMainWindow::userInterfaceTabSavesAndRebuilds()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nname=Old\r\n"));
    QTemporaryDir pictures;
    QPixmap blue(30, 30);
    blue.fill(Qt::blue);
    const QString chosen = pictures.filePath(QStringLiteral("wall.png"));
    QVERIFY(blue.save(chosen));
    QDir(cfg.dir.path()).mkdir(QStringLiteral("picture"));
    QFile existing(cfg.dir.filePath(QStringLiteral("picture/wall.png")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("installed logo");
    existing.close();

    Running r(cfg);
    r.files.nextPicture = chosen;
    auto& dialog = r.program->systemConfig();
    dialog.show();
    r.find<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("Control room"));
    r.find<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(1);
    r.find<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(4);
    // Button2 takes the picture from r.files.nextPicture; Button4 saves and closes. ComboBox1
    // index 1 becomes Row 2 and ComboBox2 index 4 becomes Col 5, one more than the index.
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button2"), Qt::LeftButton);
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button4"), Qt::LeftButton);

    ConfigStore after(cfg.path());
    QCOMPARE(after.get(keys::Name), QStringLiteral("Control room"));
    QCOMPARE(after.get(keys::Row), 2);
    QCOMPARE(after.get(keys::Col), 5);
    // Only the file name is stored, not the temporary folder's path.
    QCOMPARE(after.get(keys::PictureName), QStringLiteral("wall.png"));
    // Stored as EBONY though no model was chosen in the dialog.
    QCOMPARE(after.get(keys::Model), QStringLiteral("EBONY"));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    // A same-named file already in the picture folder keeps its content, so the chosen picture is
    // not copied over it.
    QCOMPARE(existing.readAll(), QByteArray("installed logo"));  // never overwritten
    QCOMPARE(r.main().grid()->unitRows(), 2);
    QCOMPARE(r.main().grid()->unitColumns(), 5);
    QCOMPARE(r.find<QLabel>(r.main(), "Label3")->text(), QStringLiteral("Control room"));
    QVERIFY(!dialog.isVisible());
}

namespace {

// The operator's paste: the clipboard's text into the box, over its whole text.
void paste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    // Ctrl+V delivers the clipboard as operator input to the box, which setText would not.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Opens the window that owns the named box and returns the box. "scene name" presses Button2 on
// TabSheet5 and returns the Edit1 of the TForm9 top-level window, or null if none appears, which
// the caller's QVERIFY catches. Any name not matched falls through to LabeledEdit8 on TabSheet7.
QLineEdit* boxFeedingTheFile(const Running& r, const QString& where)
{
    if (where == u"wall name" || where == u"matrix ID") {
        auto& dialog = r.program->systemConfig();
        dialog.show();
        return r.find<QLineEdit>(dialog, where == u"wall name" ? "Edit1" : "LabeledEdit1");
    }
    if (where == u"network host" || where == u"network port") {
        auto& dialog = r.program->commSettings();
        dialog.show();
        r.find<QRadioButton>(dialog, "rb2")->setChecked(true);
        return r.find<QLineEdit>(dialog, where == u"network host" ? "edt1" : "edt2");
    }
    if (where == u"channel name") {
        auto& dialog = r.program->channelNames();
        dialog.show();
        return r.find<QLineEdit>(dialog, "Edit1");
    }
    if (where == u"scene name") {
        r.find<QPushButton>(r.showPage("TabSheet5"), "Button2")->click();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"TForm9")
                return r.find<QLineEdit>(w, "Edit1");
        }
        return nullptr;
    }
    return r.find<QLineEdit>(r.showPage("TabSheet7"), "LabeledEdit8");  // the scene browse's start
}

}  // namespace

void TestMainWindow::boxesFeedingTheFileRefuseControlCharacters_data()
{
    QTest::addColumn<QString>("where");
    for (const char* where :
         {"wall name", "matrix ID", "network host", "network port", "channel name", "scene name", "browse start"})
        QTest::newRow(where) << QString::fromLatin1(where);
}

void TestMainWindow::boxesFeedingTheFileRefuseControlCharacters()
{
    QFETCH(QString, where);
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    QLineEdit* box = boxFeedingTheFile(r, where);
    QVERIFY(box);
    paste(box, QStringLiteral("Hall 2"));
    // A plain paste must go through, so the later unchanged text shows a refusal rather than a box
    // that takes no paste at all.
    QCOMPARE(box->text(), QStringLiteral("Hall 2"));
    // A pasted line break would end the line in cfg.ini and write other keys.
    for (const QString& hostile : {QStringLiteral("x\n[zimu]\n字幕设定=1"), QStringLiteral("a\tb"), QStringLiteral("a\r")}) {
        paste(box, hostile);
        // The box keeps "Hall 2" after each hostile paste, so the whole paste is refused rather
        // than stripped of the bad characters.
        QCOMPARE(box->text(), QStringLiteral("Hall 2"));
    }
}

void TestMainWindow::aPictureNameTheFileCannotHoldIsRefused()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nname=Old\r\n"));
    QTemporaryDir pictures;
    QPixmap blue(30, 30);
    blue.fill(Qt::blue);
    // The chosen name embeds line breaks and a section header; the file must refuse to hold it.
    const QString chosen = pictures.filePath(QStringLiteral("wall\n[config]\nlanguage=1.png"));
    QVERIFY(blue.save(chosen, "PNG"));
    Running r(cfg);
    r.files.nextPicture = chosen;
    auto& dialog = r.program->systemConfig();
    dialog.show();
    r.find<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("New"));
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button2"), Qt::LeftButton);
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button4"), Qt::LeftButton);
    // Exactly one box, with the Chinese caption and a text naming the section and key it would
    // have gone to.
    QCOMPARE(r.notifier.boxes.size(), 1);
    QCOMPARE(r.notifier.boxes[0].caption, QStringLiteral("错误"));
    QCOMPARE(r.notifier.boxes[0].text, QStringLiteral("[config] picturename：cfg.ini 不能保存换行符或其他控制字符。"));
    // Nothing written, nothing copied: the operator picks another file.
    QCOMPARE(cfg.bytes(), QByteArray("[config]\r\nname=Old\r\n"));
    QVERIFY(!QDir(cfg.dir.filePath(QStringLiteral("picture"))).exists());
    QVERIFY(dialog.isVisible());
    QCOMPARE(r.find<QLabel>(r.main(), "Label3")->text(), QStringLiteral("Old"));
}

void TestMainWindow::onlyThePageShownAtStartIsBuilt()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\npicturename=\r\n"));
    Running r(cfg);
    // Waits until the window is exposed so the start-up show has run. After it, only TabSheet1 may
    // report isBuilt; every other page is still unbuilt.
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    QStringList built;
    for (Page* p : r.main().findChildren<Page*>()) {
        if (p->isBuilt())
            built << p->objectName();
    }
    QCOMPARE(built, QStringList{QStringLiteral("TabSheet1")});
}

void TestMainWindow::everyPageSitsWhereItsRowSays()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\npicturename=\r\n"));
    Running r(cfg);
    QTabWidget* tabs = r.main().pages().tabs();
    const auto rows = pageTable();
    // Tabs and pageTable rows match one to one by position. Each position's object name, the
    // pages().page lookup and the text lookup Pages::named must all agree.
    QCOMPARE(tabs->count(), int(rows.size()));
    for (int k = 0; k < tabs->count(); ++k) {
        const PageRow& row = rows[k];
        QCOMPARE(tabs->widget(k)->objectName(), QLatin1String(row.name.objectName()));
        QCOMPARE(r.main().pages().page(row.name), tabs->widget(k));
        // Names that come as text find it too.
        QCOMPARE(Pages::named(row.name.objectName()), std::optional<PageName>(row.name));
    }
}

void TestMainWindow::systemWindowIsMadeWhenFirstOpened()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nname=Hall\r\nrow=4\r\ncol=5\r\n[setting]\r\nmodel=birch\r\n"
                                     "videomux=7\r\nvideo_id=03\r\n"));
    Running r(cfg);
    QVERIFY(r.main().findChild<SystemConfigDialog*>() == nullptr);
    // A signal-type change saves the configuration as "确定" would, window or not.
    auto* signal = r.find<QComboBox>(r.main(), "ComboBox4");
    signal->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the box's
    // handler.
    Q_EMIT signal->activated(1);
    // Still no dialog after the save: the values were written without constructing it.
    QVERIFY(r.main().findChild<SystemConfigDialog*>() == nullptr);
    const ConfigStore file(cfg.path());
    QCOMPARE(file.get(keys::Name), QStringLiteral("Hall"));
    QCOMPARE(file.get(keys::Row), 4);
    QCOMPARE(file.get(keys::Col), 5);
    QCOMPARE(file.get(keys::Model), QStringLiteral("BIRCH"));  // the selector's entry
    QCOMPARE(file.get(keys::VideoMux), 7);
    QCOMPARE(file.get(keys::VideoId), QStringLiteral("03"));
    QCOMPARE(r.main().grid()->unitRows(), 4);
    // Opened later, it shows what the start-up load put in it.
    r.find<QAction>(r.main(), "CONFIG1")->trigger();
    auto& dialog = r.program->systemConfig();
    QVERIFY(dialog.isVisible());
    QCOMPARE(r.find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("Hall"));
    QCOMPARE(dialog.rows(), 4);
    QCOMPARE(dialog.columns(), 5);
    QCOMPARE(r.find<QComboBox>(dialog, "cbb_Model")->currentText(), QStringLiteral("BIRCH"));
    // ComboBox3's index is videomux=7 as stored.
    QCOMPARE(r.find<QComboBox>(dialog, "ComboBox3")->currentIndex(), 7);
    QCOMPARE(r.find<QLineEdit>(dialog, "LabeledEdit1")->text(), QStringLiteral("03"));
}

void TestMainWindow::nameFieldShowsTheDefaultName()
{
    // The file holds a row count but no name.
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=2\r\n"));
    Running r(cfg);
    auto& dialog = r.program->systemConfig();
    dialog.show();
    // Edit1 shows LCD WALL when no name is stored, and Button4 then writes that default as Name
    // and as the main window's label.
    QCOMPARE(r.find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("LCD WALL"));
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button4"), Qt::LeftButton);
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Name), QStringLiteral("LCD WALL"));
    QCOMPARE(r.find<QLabel>(r.main(), "Label3")->text(), QStringLiteral("LCD WALL"));
}

// Numbers from cfg.ini reach list positions and sizes (the sanitizer build runs this too).
void TestMainWindow::numbersOutsideTheirRange_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("wallPort");  // list positions of the communication settings
    QTest::addColumn<int>("videoBaud");
    QTest::addColumn<QString>("firstEntries");  // the map grid's first two cells
    // "1 2" means map entries 1 and 2 equal their own numbers. Rows 0 and 2147483647, columns 16
    // and 0x80000000 fall back to 3, while 15 columns is kept, so 15 is inside the accepted range
    // and 16 is not. Out-of-range port or baud positions leave the list with nothing selected
    // (-1). A map entry of 0xFFFFFFFF reads as -1.
    const QString identity = QStringLiteral("1 2");
    QTest::newRow("largest row, hexadecimal column") << "[config]\r\nrow=2147483647\r\ncol=0x80000000\r\n" << 3 << 3
                                                    << 0 << 0 << identity;
    QTest::newRow("rows 0 and 16") << "[config]\r\nrow=0\r\ncol=16\r\n" << 3 << 3 << 0 << 0 << identity;
    QTest::newRow("lowest row, 15 columns") << "[config]\r\nrow=-2147483648\r\ncol=15\r\n" << 3 << 15 << 0 << 0
                                            << identity;
    QTest::newRow("lowest port and baud positions: nothing selected")
        << "[setting]\r\ncom port=-2147483648\r\ncom2Baute=-2147483648\r\n" << 3 << 3 << -1 << -1 << identity;
    QTest::newRow("largest port and baud positions: nothing selected")
        << "[setting]\r\ncom port=2147483647\r\ncom2Baute=0x80000000\r\n" << 3 << 3 << -1 << -1 << identity;
    QTest::newRow("map entries keep their 32-bit values")
        << "[AV-Matrix]\r\n1=-2147483648\r\n2=0xFFFFFFFF\r\n" << 3 << 3 << 0 << 0 << "-2147483648 -1";
}

void TestMainWindow::numbersOutsideTheirRange()
{
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, wallPort);
    QFETCH(int, videoBaud);
    QFETCH(QString, firstEntries);
    ScratchConfig cfg(file);
    // The one extra port gives the port list at least one entry; rows without a port setting
    // expect index 0.
    Running r(cfg, {QStringLiteral("ttyQV1")});
    QCOMPARE(r.main().grid()->unitRows(), rows);
    QCOMPARE(r.main().grid()->unitColumns(), columns);
    auto& dialog = r.program->systemConfig();
    dialog.show();
    // The dialog's row and column lists show the count at index count - 1, and StringGrid1 has one
    // row per wall row.
    QCOMPARE(r.find<QComboBox>(dialog, "ComboBox1")->currentIndex(), rows - 1);
    QCOMPARE(r.find<QComboBox>(dialog, "ComboBox2")->currentIndex(), columns - 1);
    auto* grid = r.find<QTableWidget>(dialog, "StringGrid1");
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->item(0, 0)->text() + u' ' + grid->item(0, 1)->text(), firstEntries);
    auto& comm = r.program->commSettings();
    QCOMPARE(r.find<QComboBox>(comm, "ComboBox1")->currentIndex(), wallPort);
    QCOMPARE(r.find<QComboBox>(comm, "ComboBox4")->currentIndex(), videoBaud);
    // The next save stores values in range.
    QTest::mouseClick(r.find<QPushButton>(dialog, "Button4"), Qt::LeftButton);
    const ConfigStore after(cfg.path());
    // Button4 stores the fallback values, not the out-of-range ones the file held.
    QCOMPARE(after.get(keys::Row), rows);
    QCOMPARE(after.get(keys::Col), columns);
}

void TestMainWindow::aboutBox_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("superAdmin");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::newRow("english, operator") << 1 << false << " About" << "Close";
    QTest::newRow("chinese, super administrator") << 0 << true << QStringLiteral("关于") << QStringLiteral("关闭");
    // Language 1 gives the English caption with its leading space, and 0 the Chinese one. Any
    // other value, here 7, keeps the designed "关于系统".
    QTest::newRow("other language keeps the design") << 7 << false << QStringLiteral("关于系统") << QStringLiteral("关闭");
}

void TestMainWindow::aboutBox()
{
    QFETCH(int, language);
    QFETCH(bool, superAdmin);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Running r(cfg);
    r.program->state().superAdministrator = superAdmin;
    r.find<QAction>(r.main(), "N2")->trigger();
    auto& about = r.program->about();
    QVERIFY(about.isVisible());
    QCOMPARE(about.windowTitle(), caption);
    QCOMPARE(r.find<QPushButton>(about, "BitBtn1")->text(), button);
    QCOMPARE(r.find<QLabel>(about, "Label2")->text(), QStringLiteral(" Version 2.0.3"));
    auto* date = r.find<QLabel>(about, "Label4");
    // Label4 is shown only to the super administrator.
    QCOMPARE(date->isVisible(), superAdmin);
    QCOMPARE(date->text(), QStringLiteral("Date: -1"));  // the executable here does not exist
}

void TestMainWindow::dipHintToggle()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=0\r\n"));
    Running r(cfg);
    QAction* toggle = r.find<QAction>(r.main(), "N11");
    auto* legend = r.find<QLabel>(r.main(), "Label35");
    // Each trigger flips the DIP hint. The action's text names the opposite step in the current
    // language: after the first trigger it offers to hide.
    toggle->trigger();
    QCOMPARE(test::withoutAccelerator(toggle->text()), QStringLiteral("隐藏拨码提示"));
    QVERIFY(legend->isVisible());
    QVERIFY(r.main().grid()->dipHints());
    // The language switch keeps the hint's state and retranslates its text.
    r.find<QAction>(r.main(), "English1")->trigger();
    QCOMPARE(test::withoutAccelerator(toggle->text()), QStringLiteral("hide dial"));
    toggle->trigger();
    QCOMPARE(test::withoutAccelerator(toggle->text()), QStringLiteral("display dial"));
    QVERIFY(!legend->isVisible());
    // The language switch is in the file at once.
    QCOMPARE(ConfigStore(cfg.path()).get(keys::Language), 1);
}

void TestMainWindow::accessCodeNeedsASetting()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    // With no access setting in the file, no key on a selected cell turns on super administrator
    // mode.
    r.main().grid()->select(Selection{1, 1, 1, 1});
    for (const char* key : {"a", "q", "1", "z"})
        QTest::keyClicks(r.main().grid(), QString::fromLatin1(key));
    QVERIFY(!r.program->state().superAdministrator);
    QVERIFY(!r.find<QPlainTextEdit>(r.main(), "Memo1")->isVisible());
}

void TestMainWindow::accessCodeFromSettings()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\ngrid access rect=2,1:3,2\r\ngrid access key=k\r\n"));
    Running r(cfg);
    WallGridWidget* grid = r.main().grid();
    // Matches "grid access rect=2,1:3,2" exactly. The key must be the stored "k"; "K" does
    // nothing.
    grid->select(Selection{2, 1, 3, 2});
    QTest::keyClicks(grid, QStringLiteral("K"));  // letter case counts
    QVERIFY(!r.program->state().superAdministrator);
    QTest::keyClicks(grid, QStringLiteral("k"));
    QVERIFY(r.program->state().superAdministrator);
    QVERIFY(r.find<QPlainTextEdit>(r.main(), "Memo1")->isVisible());
    // Entering the mode shows Memo1, Button19, the ts1 and TabSheet10 tabs and the N4 menu item;
    // leaving it hides them again.
    QVERIFY(r.find<QPushButton>(r.main(), "Button19")->isVisible());
    QVERIFY(r.tabVisible("ts1"));
    QVERIFY(r.tabVisible("TabSheet10"));
    QVERIFY(r.find<QAction>(r.main(), "N4")->isVisible());
    // Another selection: keys only re-apply the visibilities.
    grid->select(Selection{1, 1, 1, 1});
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(r.program->state().superAdministrator);
    QVERIFY(r.find<QPlainTextEdit>(r.main(), "Memo1")->isVisible());
    // The access rectangle with any other key leaves the mode.
    grid->select(Selection{2, 1, 3, 2});
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(!r.program->state().superAdministrator);
    QVERIFY(!r.find<QPlainTextEdit>(r.main(), "Memo1")->isVisible());
    QVERIFY(!r.tabVisible("ts1"));
    QVERIFY(!r.find<QAction>(r.main(), "N4")->isVisible());
}

void TestMainWindow::consoleSendsTypedBytes()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    auto& console = r.program->console();
    // Counts what reaches the link; it stays at 0, since every send below is refused or finds no
    // link open.
    QSignalSpy sent(&console, &ConsoleWindow::sendToLink);
    auto send = [&](const QString& typed) {
        r.find<QLineEdit>(console, "Edit1")->setText(typed);
        QTest::mouseClick(r.find<QPushButton>(console, "Button1"), Qt::LeftButton);
    };
    // Refused whole, naming the word, rather than quietly cut down.
    send(QStringLiteral("d5-11-3"));
    // Edit2 echoes the typed text and Edit3 the bytes that parsed; a refused line leaves Edit3
    // empty.
    QCOMPARE(r.find<QLineEdit>(console, "Edit2")->text(), QStringLiteral("d5-11-3"));
    QCOMPARE(r.find<QLineEdit>(console, "Edit3")->text(), QString());
    // The message names the group with an odd digit count, here "3", and nothing is sent.
    QCOMPARE(r.find<QLabel>(console, "Label3")->text(), QStringLiteral("“3”的位数是奇数（每个字节两位）：没有发送"));
    send(QStringLiteral("ZZ 11 G"));
    QCOMPARE(r.find<QLabel>(console, "Label3")->text(), QStringLiteral("“ZZ”不是十六进制数：没有发送"));
    // Good bytes, but no link open.
    send(QStringLiteral("D5 11 33"));
    QCOMPARE(r.find<QLineEdit>(console, "Edit3")->text(), QStringLiteral("D51133"));
    QCOMPARE(r.find<QLabel>(console, "Label3")->text(), QStringLiteral("未连接：没有发送"));
    // The status text follows the language at the moment of sending.
    r.state().language = 1;
    send(QStringLiteral("D5 11 33"));
    QCOMPARE(r.find<QLabel>(console, "Label3")->text(), QStringLiteral("not connected: nothing was sent"));
    QCOMPARE(sent.size(), 0);
    // In the default text mode the NUL cuts "A\0B" down to "A"; RadioButton2 then shows each byte
    // as two hex digits, so 0x0A 0xFF reads "0AFF".
    console.addReceivedBlock(QByteArray("A\0B", 3));
    r.find<QRadioButton>(console, "RadioButton2")->setChecked(true);
    console.addReceivedBlock(QByteArray("\x0A\xFF", 2));
    QCOMPARE(r.find<QPlainTextEdit>(console, "Memo1")->toPlainText(),
             QStringLiteral("Receive：A\nReceive：0AFF"));
}

void TestMainWindow::consoleShowsWhatCameBeforeItWasMade()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    Q_EMIT r.program->link().received(PortId::Wall, QByteArray("OK"));
    Q_EMIT r.program->link().received(PortId::Video, QByteArray("\x01", 1));
    // Blocks from both ports arrive before the console exists, in arrival order. Once made, it
    // shows them ahead of a later block, the 0x01 byte raw in text mode.
    QVERIFY(r.main().findChild<ConsoleWindow*>() == nullptr);
    auto& console = r.program->console();
    Q_EMIT r.program->link().received(PortId::Wall, QByteArray("B"));
    QCOMPARE(r.find<QPlainTextEdit>(console, "Memo1")->toPlainText(),
             QStringLiteral("Receive：OK\nReceive：\x01\nReceive：B"));
}

void TestMainWindow::linkageBoxDrivesTheChannelControls()
{
    ScratchConfig cfg(QStringLiteral("[setting]\r\n矩阵联动=0\r\nvideomux=54\r\n信号类型=VIDEO\r\n"));
    Running r(cfg);
    auto* linkage = r.find<QCheckBox>(r.main(), "CheckBox3");
    auto* channel = r.find<QComboBox>(r.main(), "ComboBox5");
    auto* group = r.find<QWidget>(r.main(), "GroupBox3");
    QVERIFY(!channel->isEnabled());  // the start-up load ran the box's handler
    QVERIFY(!group->isVisible());
    QVERIFY(r.find<QComboBox>(r.main(), "cbb2")->isEnabled());  // the normal page's list stays usable
    // Each click flips both the channel list and GroupBox3 together.
    QTest::mouseClick(linkage, Qt::LeftButton);
    QVERIFY(channel->isEnabled());
    QVERIFY(group->isVisible());
    QTest::mouseClick(linkage, Qt::LeftButton);
    QVERIFY(!channel->isEnabled());
    QVERIFY(!group->isVisible());
}

void TestMainWindow::controlsKeepTheirPlacesWhenOthersAppear()
{
    ScratchConfig cfg(QStringLiteral("[setting]\r\n矩阵联动=0\r\n"));
    Running r(cfg);
    QVERIFY(QTest::qWaitForWindowExposed(&r.main()));
    auto* execute = r.find<QWidget>(r.main(), "BitBtn3");
    auto* grid = r.main().grid();
    // Flushes pending layout requests before reading a position, so any move a click causes is
    // applied before the comparison.
    const auto placeOf = [&](QWidget* w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(w->mapTo(&r.main(), QPoint(0, 0)), w->size());
    };
    const QRect executeBefore = placeOf(execute);
    const QRect gridBefore = placeOf(grid);
    // Showing the matrix-model control must not move BitBtn3.
    QTest::mouseClick(r.find<QCheckBox>(r.main(), "CheckBox3"), Qt::LeftButton);  // shows "矩阵型号"
    QCOMPARE(placeOf(execute), executeBefore);
    r.find<QAction>(r.main(), "N11")->trigger();  // shows the DIP legend
    QVERIFY(r.find<QLabel>(r.main(), "Label35")->isVisible());
    // Showing the DIP legend must not move or resize the grid.
    QCOMPARE(placeOf(grid), gridBefore);
}

void TestMainWindow::startSizeFitsTheScreensFreeArea()
{
    // The test screen (800 × 600) is smaller than the designed 1100 × 760, as
    // a laptop's is at 150 %: the whole window, status bar included, is on it.
    ScratchConfig cfg(QStringLiteral("[config]\r\n"));
    Running r(cfg);
    const QRect room = r.main().screen()->availableGeometry();
    QVERIFY2(room.contains(r.main().frameGeometry()),
             qPrintable(QStringLiteral("%1 × %2 at %3,%4 on %5 × %6")
                            .arg(r.main().frameGeometry().width())
                            .arg(r.main().frameGeometry().height())
                            .arg(r.main().frameGeometry().x())
                            .arg(r.main().frameGeometry().y())
                            .arg(room.width())
                            .arg(room.height())));
    auto* status = r.main().findChild<QWidget*>(QStringLiteral("StatusBar1"));
    // The status bar's rectangle, in global coordinates, must lie inside the screen's available
    // area too.
    QVERIFY(room.contains(QRect(status->mapToGlobal(QPoint(0, 0)), status->size())));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

void TestMainWindow::secondaryWindowsOpenOverTheMainWindow_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("window");
    QTest::newRow("system configuration") << "CONFIG1" << "TForm3";
    QTest::newRow("image adjustment") << "N5" << "TForm4";
}

void TestMainWindow::secondaryWindowsOpenOverTheMainWindow()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, window);
    ScratchConfig cfg(QStringLiteral("[config]\r\n[setting]\r\nmodel=LARCH\r\n"));
    Running r(cfg, test::RunOptions{.fakeLink = true});
    r.state().administrator = true;
    r.setLinkOpen();
    // open() triggers the menu item and takes the visible top-level window with the wanted object
    // name, aborting the run if there is none. It reports whether the window's frame centre is
    // within 2 pixels (Manhattan distance) of the main window's, warning with the offset first.
    auto* item = r.find<QAction>(menuItem);
    auto* toggle = r.find<QAction>("English1");
    const auto open = [&] {
        item->trigger();
        QApplication::processEvents();  // the layout settles
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == window && top->isVisible())
                w = top;
        }
        if (!w)
            qFatal("%s did not open", qPrintable(window));
        const QPoint off = w->frameGeometry().center() - r.main().frameGeometry().center();
        if (off.manhattanLength() > 2)
            qWarning("%s is off the main window's middle by %d,%d", qPrintable(window), off.x(), off.y());
        return std::pair{w, off.manhattanLength() <= 2};
    };
    // Placed so that the window fits the screen wherever it sits over the main window's middle
    // (at the designed size: the test screen is smaller).
    r.main().resize(1100, 760);
    r.main().move(-150, 20);
    auto [w, centred] = open();
    QVERIFY(centred);
    const QSize first = w->size();
    w->close();
    r.main().move(-100, 0);
    // Only .second is used here; the size checks keep using w from the first open, so they assume
    // the same window object is shown again.
    QVERIFY(open().second);
    QCOMPARE(w->size(), first);
    w->close();
    // English captions may need more room, never less; after that the size stays.
    toggle->trigger();
    QVERIFY(open().second);
    const QSize english = w->size();
    QVERIFY(english.width() >= first.width() && english.height() >= first.height());
    w->close();
    toggle->trigger();
    QVERIFY(open().second);
    QCOMPARE(w->size(), english);
    w->close();
}


void TestMainWindow::englishTabsShowWholeCaptions_data()
{
    QTest::addColumn<bool>("everyPage");
    // The first row keeps only the pages the super administrator policy shows; the second forces
    // every page in PageHost::order() visible.
    QTest::newRow("super administrator") << false;
    QTest::newRow("every page") << true;
}

void TestMainWindow::englishTabsShowWholeCaptions()
{
    QFETCH(bool, everyPage);
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=1\r\n"));
    Running r(cfg);
    r.state().superAdministrator = true;
    // Applies the super administrator visibilities now set in the state.
    r.main().policy().refresh();
    if (everyPage) {
        for (const PageName name : PageHost::order())
            r.main().pages().setPageVisible(name, true);
    }
    r.main().resize(1100, 760);  // the designed size, larger than the test screen
    QTabBar* bar = r.find<QTabWidget>("PageControl1")->tabBar();
    auto* right = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    QVERIFY(right);
    QSet<int> seenWhole;
    // Up to 40 scroll steps. Each step grabs the bar and sorts the visible tabs into whole ones
    // and ones cut by an edge. It stops once the right scroll button is hidden or disabled.
    for (int position = 0; position < 40; ++position) {
        QApplication::processEvents();
        // What the row shows: left of the scroll buttons when they are there.
        const int end = right->isVisible() ? std::min(right->x(), bar->findChild<QToolButton*>(
                                                                       QStringLiteral("ScrollLeftButton"))->x())
                                           : bar->width();
        const QImage row = bar->grab().toImage();
        for (int k = 0; k < bar->count(); ++k) {
            const QRect tab = bar->tabRect(k);
            // Skips tabs that are hidden or lie wholly outside the shown span from 0 to end.
            if (!bar->isTabVisible(k) || tab.right() < 0 || tab.left() >= end)
                continue;
            if (tab.left() >= 0 && tab.right() < end) {
                seenWhole << k;
                continue;
            }
            // Partly in view: not a stroke of its caption is drawn.
            const QRect shown = tab.intersected(QRect(0, 0, end, bar->height())).adjusted(0, 4, 0, -4);
            int ink = 0;
            for (int y = shown.top(); y <= shown.bottom(); ++y) {
                for (int x = shown.left(); x <= shown.right(); ++x)
                    ink += qGray(row.pixel(x * row.width() / bar->width(), y * row.height() / bar->height())) < 90;
            }
            QVERIFY2(ink == 0, qPrintable(QStringLiteral("\"%1\" is cut").arg(bar->tabText(k))));
        }
        if (!right->isVisible() || !right->isEnabled())
            break;
        QTest::mouseClick(right, Qt::LeftButton);
    }
    // Every caption can be read whole, scrolled to if need be.
    for (int k = 0; k < bar->count(); ++k) {
        if (bar->isTabVisible(k))
            QVERIFY2(seenWhole.contains(k), qPrintable(bar->tabText(k)));
    }
    // With every page visible the row must overflow, so the scrolling above really ran.
    if (everyPage)
        QVERIFY(right->isVisible());  // more than the row holds
}
