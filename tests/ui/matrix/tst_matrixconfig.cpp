/*
 * Drives the system configuration dialog of a running program through its real widgets. It checks
 * the output-map grid, the map selector and manual boxes, the protocol lists and ID boxes, and the
 * OK button. Each test builds a ScratchConfig from INI text, then starts the program on it through
 * Fixture, whose constructor shows the dialog. Widgets are then found by object name and operated.
 * The results are read back from the program's maps and matrix settings, from the boxes the
 * notifier recorded, and from the bytes written to the scratch file. Every test gets its own file
 * and program, so no state carries from one test to the next.
 */
#include "runningprogram.h"

#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "shell/mainwindow.h"
#include "shell/program.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace qv;
using namespace qv::ui;

namespace {
// The system window open on the running program.
struct Fixture : test::RunningProgram {
    // Showing the dialog here matters, because showing it makes the AV map current and resets the
    // selector to index 0. A test that wants another map must therefore pick it after
    // construction.
    explicit Fixture(const ScratchConfig& cfg)
        : RunningProgram(cfg)
    {
        dialog().show();
    }
    // The dialog belongs to the program and is reached by reference, so it stays valid only while
    // the fixture and its program live.
    SystemConfigDialog& dialog() const { return program->systemConfig(); }
    template <typename T>
    T* find(const char* name) const
    {
        // Searches only among the dialog's children, so a name used elsewhere in the main window
        // cannot be matched by mistake.
        return RunningProgram::find<T>(dialog(), name);
    }
    QTableWidget* grid() const { return find<QTableWidget>("StringGrid1"); }
    // Takes the column first and the row second, the reverse of QTableWidget::item. For example,
    // cell(0, 1) reads row 1, column 0. The item is used without a null check, so the cell must
    // hold an item.
    QString cell(int column, int row) const { return grid()->item(row, column)->text(); }
};
}  // namespace

class TestMatrixConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridShowsUnitsRowByRow();
    void editsCommit_data();
    void editsCommit();
    void viewSelectorAndManualBoxes();
    void openingMakesTheAvMapCurrent();
    void defaultMappingRestoresOnlyTheEntries();
    void formatHintFollowsPicks();
    void settingsReachTheBuildersAtOnce();
    void saveWritesTheKeysInOrderAndTheMaps();
    void okRefusesASettingAPickedProtocolConverts_data();
    void okRefusesASettingAPickedProtocolConverts();
};

void TestMatrixConfig::gridShowsUnitsRowByRow()
{
    // With col=3, unit n sits at row (n-1)/3 and column (n-1)%3. Unit 4 lands at row 1, column 0
    // and shows its entry 44. Unit 6 has no key, lands at row 1, column 2, and shows its own
    // number.
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=2\r\ncol=3\r\n[AV-Matrix]\r\n4=44\r\n"));
    Fixture f(cfg);
    QCOMPARE(f.grid()->rowCount(), 2);
    QCOMPARE(f.grid()->columnCount(), 3);
    QCOMPARE(f.cell(0, 1), QStringLiteral("44"));  // row 2, column 1 is unit 4
    QCOMPARE(f.cell(2, 1), QStringLiteral("6"));
}

// The rows pin the rule that turns typed text into an entry. An optional blank and sign followed
// by digits are taken, and trailing junk after plain digits keeps those digits ("12ab" gives 12).
// Text without leading digits gives 0, and so does a sign followed by junk ("-5x").
void TestMatrixConfig::editsCommit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("zero: no output") << "0" << 0;
    QTest::newRow("negative number") << "-5" << -5;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading blank") << " 7" << 7;
    QTest::newRow("not a number: its leading digits") << "12ab" << 12;
    QTest::newRow("not a number, no leading digits") << "x7" << 0;
    QTest::newRow("sign of no number: no leading digits") << "-5x" << 0;
}

void TestMatrixConfig::editsCommit()
{
    QFETCH(QString, text);
    QFETCH(int, entry);
    // Customer=1 marks the AV map as manual, which is what lets the grid take edits here.
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=1\r\ncol=3\r\n[AV-Matrix]\r\nCustomer=1\r\n"));
    Fixture f(cfg);
    // Row 0, column 1 is unit 2.
    f.grid()->item(0, 1)->setText(text);
    // The entry is checked only after the current cell moves on, as it would when an operator
    // leaves the cell.
    f.grid()->setCurrentCell(0, 2);
    auto& maps = f.program->maps();
    QCOMPARE(maps.entry(MapId::Av, 2), entry);
    // Unit 1 has no key in the section and keeps its default entry, which equals its own number.
    QCOMPARE(maps.entry(MapId::Av, 1), 1);
    // Even text that parses to 0 raises no message box.
    QCOMPARE(f.notifier.boxes.size(), 0);  // no message
}

void TestMatrixConfig::viewSelectorAndManualBoxes()
{
    // There is no AV section, so the AV map is not manual, while VGA is manual through its
    // Customer=1.
    ScratchConfig cfg(QStringLiteral("[VGA-Matrix]\r\nCustomer=1\r\n1=5\r\n"));
    Fixture f(cfg);
    QVERIFY(f.find<QCheckBox>("chk_VGA")->isChecked());
    QVERIFY(!f.find<QCheckBox>("chk_AV")->isChecked());
    // The dialog opens on the AV map, which is not manual here, so the grid is read-only.
    QCOMPARE(f.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // In the selector, index 1 is VGA, 2 is DVI and 3 is HDMI, as this test and the next ones
    // show.
    f.find<QComboBox>("cbb_Matrix_Cfg")->setCurrentIndex(1);
    QCOMPARE(f.program->maps().current(), MapId::Vga);
    QCOMPARE(f.cell(0, 0), QStringLiteral("5"));
    QVERIFY(f.grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
    // Unchecking the box turns the map back to non-manual, and the grid turns read-only again with
    // it.
    QTest::mouseClick(f.find<QCheckBox>("chk_VGA"), Qt::LeftButton);
    QVERIFY(!f.program->maps().manual(MapId::Vga));
    QCOMPARE(f.grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(f.program->maps().entry(MapId::Vga, 1), 5);  // unchecking restores nothing
}

void TestMatrixConfig::openingMakesTheAvMapCurrent()
{
    ScratchConfig cfg;
    Fixture f(cfg);
    f.find<QComboBox>("cbb_Matrix_Cfg")->setCurrentIndex(3);
    QCOMPARE(f.program->maps().current(), MapId::Hdmi);
    // Closing and showing the dialog again resets the map to AV, whatever map was picked before.
    f.dialog().close();
    f.dialog().show();
    QCOMPARE(f.program->maps().current(), MapId::Av);
    QCOMPARE(f.find<QComboBox>("cbb_Matrix_Cfg")->currentIndex(), 0);
}

void TestMatrixConfig::defaultMappingRestoresOnlyTheEntries()
{
    // Key 900 sits far beyond any grid cell, yet the default restore still reaches it.
    ScratchConfig cfg(QStringLiteral("[DVI-Matrix]\r\nCustomer=1\r\n1=9\r\n900=0\r\n"));
    Fixture f(cfg);
    f.find<QComboBox>("cbb_Matrix_Cfg")->setCurrentIndex(2);
    // Button3 sets every entry of the current map back to its own unit number (unit 1 to 1, unit
    // 900 to 900). The manual flag stays as it was.
    QTest::mouseClick(f.find<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(f.program->maps().entry(MapId::Dvi, 1), 1);
    QCOMPARE(f.program->maps().entry(MapId::Dvi, 900), 900);
    QVERIFY(f.program->maps().manual(MapId::Dvi));
    QCOMPARE(f.cell(0, 0), QStringLiteral("1"));
}

void TestMatrixConfig::formatHintFollowsPicks()
{
    ScratchConfig cfg;
    Fixture f(cfg);
    auto* hint = f.find<QLabel>("Label14");
    // setCurrentIndex during loading does not emit activated, so the hint keeps its single-blank
    // text.
    QCOMPARE(hint->text(), QStringLiteral(" "));  // the start-up load picks nothing by hand
    auto* video = f.find<QComboBox>("ComboBox3");
    // The signal is emitted directly because only activated, which a user pick raises, updates the
    // hint.
    Q_EMIT video->activated(7);
    QCOMPARE(hint->text(), QStringLiteral("FF-ID- 03- IN-OUT-  AA"));
    Q_EMIT video->activated(8);  // a row without a hint leaves the last one
    QCOMPARE(hint->text(), QStringLiteral("FF-ID- 03- IN-OUT-  AA"));
}

void TestMatrixConfig::settingsReachTheBuildersAtOnce()
{
    ScratchConfig cfg;
    Fixture f(cfg);
    auto& s = f.program->matrixSettings();
    // Index 43 of the VGA list is the row whose text is VGA_19. The settings object changes at
    // once, without pressing OK.
    f.find<QComboBox>("ComboBox4")->setCurrentIndex(43);
    f.find<QLineEdit>("LabeledEdit2")->setText(QStringLiteral("7"));
    QCOMPARE(s.pos(matrix::Family::Vga), 43);
    QCOMPARE(s.listText(matrix::Family::Vga), QStringLiteral("VGA_19"));
    QCOMPARE(s.vgaId, QStringLiteral("7"));
    // The SDI list was never touched, so it reports no picked row along with its starting text.
    QCOMPARE(s.pos(matrix::Family::Sdi), -1);
    QCOMPARE(s.listText(matrix::Family::Sdi), QStringLiteral("ANDY"));
    // Typing over a picked row leaves nothing picked, with the typed text.
    f.find<QComboBox>("ComboBox5")->setEditText(QStringLiteral("DVI-04"));
    QCOMPARE(s.pos(matrix::Family::Dvi), -1);
    QCOMPARE(s.listText(matrix::Family::Dvi), QStringLiteral("DVI-04"));
}

void TestMatrixConfig::saveWritesTheKeysInOrderAndTheMaps()
{
    ScratchConfig cfg;
    Fixture f(cfg);
    // The steps in this test change some keys and one map entry; the file is then checked for
    // their values and for the order of all the keys.
    f.find<QComboBox>("ComboBox3")->setCurrentIndex(26);
    f.find<QLineEdit>("LabeledEdit5")->setText(QStringLiteral("35"));
    // The entry is changed through the maps object itself, not through the grid.
    f.program->maps().setEntry(MapId::Av, 1, 0);
    // Button4 is the OK button. Pressing it writes both the keys and the maps to the file.
    QTest::mouseClick(f.find<QPushButton>("Button4"), Qt::LeftButton);
    ConfigStore after(cfg.path());
    QCOMPARE(after.get(keys::VideoMux), 26);
    QCOMPARE(after.get(keys::MuxDelay2), QStringLiteral("35"));
    // The video ID box was left empty, and the file gets "00" for it.
    QCOMPARE(after.get(keys::VideoId), QStringLiteral("00"));
    // The raw bytes are used because key order can only be seen in the file text itself.
    const QByteArray bytes = cfg.bytes();
    // The maps are edited in this window: its "确定" stores them, not only the closing sequence.
    const auto av = after.readSection(QStringLiteral("AV-Matrix"));
    QVERIFY(av.contains(QPair<QString, QString>(QStringLiteral("1"), QStringLiteral("0"))));
    QVERIFY(av.contains(QPair<QString, QString>(QStringLiteral("2"), QStringLiteral("2"))));
    // Each key is found by its first "key=" in the file and must come after the key before it. A
    // missing key gives -1 and fails the check.
    const char* order[] = {"videomux", "vgamux", "dvimux", "HDMImux", "mux_out0", "mux_in0", "video_id", "vga_id",
                           "use_id", "dvi_id", "HDMI_id", "mux_delay1", "mux_delay2", "comm_send_cfg", "model"};
    qsizetype last = -1;
    for (const char* key : order) {
        const qsizetype at = bytes.indexOf(QByteArray(key) + '=');
        QVERIFY2(at > last, key);
        last = at;
    }
}

// A typed "x1" is refused only when the picked protocol row converts that box to an integer. In
// every other case the text is stored unchanged.
void TestMatrixConfig::okRefusesASettingAPickedProtocolConverts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("list");  // the protocol list and the row picked in it
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("box");      // where "x1" is typed
    QTest::addColumn<QString>("message");  // empty: taken and stored as typed
    QTest::newRow("video ID, AV02") << 0 << "ComboBox3" << 7 << "LabeledEdit1"
                                    << "“x1”不是有效的整数（视频矩阵ID video_id）";
    QTest::newRow("VGA ID, VGA-13, English") << 1 << "ComboBox4" << 35 << "LabeledEdit2"
                                             << "'x1' is not a valid integer value (VGA Matrix ID vga_id)";
    QTest::newRow("customer ID, PEARMAIN") << 0 << "ComboBox3" << 10 << "LabeledEdit3"
                                           << "“x1”不是有效的整数（用户ID use_id）";
    // Index 1 of the video list sends no ID, so "x1" is taken as typed.
    QTest::newRow("video ID of a row that sends no ID (PELCO)") << 0 << "ComboBox3" << 1 << "LabeledEdit1" << QString();
    QTest::newRow("video ID with no video row picked") << 1 << "ComboBox3" << -1 << "LabeledEdit1" << QString();
}

void TestMatrixConfig::okRefusesASettingAPickedProtocolConverts()
{
    QFETCH(int, language);
    QFETCH(QString, list);
    QFETCH(int, position);
    QFETCH(QString, box);
    QFETCH(QString, message);
    // Language 0 gives Chinese messages and any other value English, as the caption check below
    // shows.
    ScratchConfig cfg(QStringLiteral("[config]\r\nlanguage=%1\r\n").arg(language));
    Fixture f(cfg);
    f.find<QComboBox>(qPrintable(list))->setCurrentIndex(position);
    auto* edit = f.find<QLineEdit>(qPrintable(box));
    edit->setText(QStringLiteral("x1"));
    // A snapshot taken after the edits, so a refusal can be proven to have written nothing.
    const QByteArray before = cfg.bytes();
    QTest::mouseClick(f.find<QPushButton>("Button4"), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(f.notifier.boxes.isEmpty());
        QVERIFY(!f.dialog().isVisible());
        // The value appears as typed and ends with the file's CRLF line ending.
        QVERIFY(cfg.bytes().contains("=x1\r\n"));
        return;
    }
    QCOMPARE(f.notifier.boxes.size(), 1);
    QCOMPARE(f.notifier.boxes[0].caption, language == 0 ? QStringLiteral("错误") : QStringLiteral("Error"));
    QCOMPARE(f.notifier.boxes[0].text, message);
    QVERIFY(f.dialog().isVisible());
    // After a refusal, focus goes back to the box that holds the bad text, so the operator can
    // correct it.
    QCOMPARE(f.dialog().focusWidget(), edit);
    QCOMPARE(cfg.bytes(), before);  // nothing written
}

// QTEST_MAIN supplies main() and the QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestMatrixConfig)
#include "tst_matrixconfig.moc"
