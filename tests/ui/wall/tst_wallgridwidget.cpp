// The wall grid's cell texts, measured: at every wall size, in the window as
// it opens and at its least size, with the command log shown, every line of a
// cell lies inside the cell.
#include "runningprogram.h"

#include "shell/mainwindow.h"
#include "shell/program.h"
#include "wall/execute.h"
#include "wall/sourcepanel.h"
#include "wall/wallarea.h"
#include "wall/wallcells.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

// Registered so a Selection can be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(qv::Selection)

using namespace qv;
using namespace qv::ui;

namespace {

// Sample cell texts of different widths, each a signal type followed by a channel number.
const QStringList kTexts{"VIDEO 225", "RGBHV 999", "YPbPr 12", "HDMI 3"};

// What is wrong with the layout of a text in a cell, or nothing.
QString misfit(const CellTextLayout& layout, const QRect& cell, const QString& text)
{
    // The area available for text is the cell less kCellTextMargin on every side.
    const QSize area = cell.size() - QSize(2 * kCellTextMargin, 2 * kCellTextMargin);
    // Joining the lines with single spaces must give back the exact text, so lines may break only
    // at spaces and nothing may be dropped or cut short.
    if (layout.lines.join(u' ') != text)
        return QStringLiteral("'%1' shown as '%2'").arg(text, layout.lines.join(u'|'));
    if (QFontInfo(layout.font).pixelSize() < kLeastCellFontPixels)
        return QStringLiteral("'%1' at %2 px").arg(text).arg(QFontInfo(layout.font).pixelSize());
    // Widths are measured with fractional metrics, so even a part-pixel overflow counts as too
    // wide.
    const QFontMetricsF fm(layout.font);
    for (const QString& line : layout.lines) {
        if (fm.horizontalAdvance(line) > area.width())
            return QStringLiteral("'%1' is %2 px wide in %3")
                .arg(line)
                .arg(fm.horizontalAdvance(line))
                .arg(area.width());
    }
    // Lines are drawn at whole-pixel baselines, a line spacing apart.
    const QFontMetrics whole(layout.font);
    // n lines need (n - 1) line spacings plus one full line height; for two lines that is
    // lineSpacing() + height().
    const int height = int(layout.lines.size() - 1) * whole.lineSpacing() + whole.height();
    if (height > area.height())
        return QStringLiteral("'%1' is %2 px high in %3").arg(text).arg(height).arg(area.height());
    return {};
}

// Layout requests travel up one parent per event.
void settleLayouts()
{
    // Eight rounds let a layout request climb eight parents, enough for the window's nesting.
    for (int k = 0; k < 8; ++k)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

class TestWallGridWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyLineInsideItsCell_data();
    void everyLineInsideItsCell();
    void whatCannotFitIsCutShort();
    void dipHintsStayInsideTheirCell_data();
    void dipHintsStayInsideTheirCell();
    void textGrowsWithItsCells();
    void cellFontIsTheLargestThatFits();
    void rightClickSelectsTheUnitFirst_data();
    void rightClickSelectsTheUnitFirst();
    void gridKeysThatTypeNothingLeaveTheMode_data();
    void gridKeysThatTypeNothingLeaveTheMode();
    void aNewTextRepaintsOnlyItsCell();
    void aBuildRebuildsOnlyForAnotherSize_data();
    void aBuildRebuildsOnlyForAnotherSize();
};

void TestWallGridWidget::everyLineInsideItsCell_data()
{
    QTest::addColumn<bool>("least");
    QTest::newRow("the window as it opens") << false;
    QTest::newRow("the window at its least size") << true;
}

// Every wall size from 1 x 1 to 15 x 15, 225 sizes with four texts each, is built and laid out,
// and the text of the bottom-right unit cell must fit by misfit's rules.
void TestWallGridWidget::everyLineInsideItsCell()
{
    QFETCH(bool, least);
    // Selecting the one unit of the access rectangle and typing its key enters super administrator
    // mode, which shows the command log and so narrows the grid.
    ScratchConfig cfg(QStringLiteral("[config]\r\ngrid access rect=1,1:1,1\r\ngrid access key=q\r\n"));
    test::RunningProgram r(cfg);
    MainWindow& main = r.main();
    WallGridWidget* grid = main.grid();
    grid->select(Selection{1, 1, 1, 1});
    QTest::keyClick(grid, 'q');  // super administrator: the command log takes its room
    settleLayouts();
    QVERIFY(main.findChild<QPlainTextEdit*>()->isVisible());
    auto* panel = main.findChild<QWidget*>(QStringLiteral("Panel1"));
    for (int rows = 1; rows <= 15; ++rows) {
        for (int columns = 1; columns <= 15; ++columns) {
            grid->build(rows, columns);
            // Building may change the window's least size; settling lets that reach the window
            // before it is resized.
            settleLayouts();  // a new least size reaches the window
            if (least) {
                main.resize(main.minimumSizeHint());
                settleLayouts();
            }
            // Cells are sized to Panel1, the grid's container, so their size depends on the window
            // state chosen by the row.
            grid->sizeCells(panel->size());
            const QRect cell = grid->visualRect(grid->model()->index(rows, columns));
            QVERIFY(!cell.isEmpty());
            for (const QString& text : kTexts) {
                const QString wrong = misfit(grid->layoutCellText(cell, text), cell, text);
                QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 x %2: %3").arg(rows).arg(columns).arg(wrong)));
            }
        }
    }
}

// A 40 x 24 cell cannot hold the long name at any size, so the font drops to the least size and
// the last line ends with an ellipsis (U+2026), while every line still stays inside the margins.
void TestWallGridWidget::whatCannotFitIsCutShort()
{
    WallGridWidget grid;
    const QRect cell(0, 0, 40, 24);
    const CellTextLayout layout = grid.layoutCellText(cell, QStringLiteral("VIDEO Conference room north camera"));
    QCOMPARE(QFontInfo(layout.font).pixelSize(), kLeastCellFontPixels);
    QVERIFY(!layout.lines.isEmpty());
    QVERIFY2(layout.lines.last().endsWith(QChar(0x2026)), qPrintable(layout.lines.join(u'|')));
    const QFontMetricsF fm(layout.font);
    for (const QString& line : layout.lines)
        QVERIFY(fm.horizontalAdvance(line) <= cell.width() - 2 * kCellTextMargin);
    const QFontMetrics whole(layout.font);
    QVERIFY(int(layout.lines.size() - 1) * whole.lineSpacing() + whole.height() <= cell.height() - 2 * kCellTextMargin);
}

void TestWallGridWidget::dipHintsStayInsideTheirCell_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("log");    // the command log takes its room
    QTest::addColumn<bool>("least");  // the window at its least size
    QTest::newRow("15 x 15, the window as it opens") << 15 << false << false;
    QTest::newRow("15 x 15, the command log shown") << 15 << true << false;
    QTest::newRow("15 x 15, the window at its least size") << 15 << true << true;
    QTest::newRow("3 x 3") << 3 << false << false;
}

// With dip hints on, the bottom-right unit of the wall must draw its red and green hints whole
// inside its cell, the red above the green.
void TestWallGridWidget::dipHintsStayInsideTheirCell()
{
    QFETCH(int, size);
    QFETCH(bool, log);
    QFETCH(bool, least);
    // The access rectangle is the bottom-right unit itself, so selecting it and pressing q can
    // show the command log.
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=%1\r\ncol=%1\r\ngrid access rect=%1,%1:%1,%1\r\n"
                                     "grid access key=q\r\n")
                          .arg(size));
    test::RunningProgram r(cfg);
    MainWindow& main = r.main();
    WallGridWidget* grid = main.grid();
    if (log) {
        grid->select(Selection{size, size, size, size});
        QTest::keyClick(grid, 'q');
    }
    r.find<QAction>("N11")->trigger();  // "显示拨码提示"
    QVERIFY(grid->dipHints());
    settleLayouts();
    if (least) {
        main.resize(main.minimumSizeHint());
        settleLayouts();
    }
    grid->sizeCells(main.findChild<QWidget*>(QStringLiteral("Panel1"))->size());
    // Selection moves to unit 1,1, away from the unit that is measured.
    grid->select(Selection{1, 1, 1, 1});
    // The bottom-right unit, drawn in red (its row's switches) and green (its column's).
    const QRect cell = grid->visualRect(grid->model()->index(size, size));
    const QImage image = grid->viewport()->grab(cell).toImage();
    // Bounding box of the pixels whose chosen channel exceeds the larger of the other two by more
    // than 60; a pixel of red 200, green 40, blue 30 counts as red because 200 - 40 = 160.
    const auto ink = [&](bool green) {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int mine = green ? c.green() : c.red();
                const int others = green ? std::max(c.red(), c.blue()) : std::max(c.green(), c.blue());
                if (mine - others > 60)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    };
    const QRect red = ink(false);
    const QRect green = ink(true);
    QVERIFY(!red.isEmpty() && !green.isEmpty());
    QVERIFY(red.bottom() < green.top());
    // Whole: the glyphs end short of the cell's last row and column, which a
    // cut line would reach.
    const QRect inside = image.rect().adjusted(0, 0, -1, -1);
    QVERIFY2(inside.contains(red) && inside.contains(green),
             qPrintable(QStringLiteral("cell %1 x %2, red to %3,%4, green to %5,%6")
                            .arg(image.width())
                            .arg(image.height())
                            .arg(red.right())
                            .arg(red.bottom())
                            .arg(green.right())
                            .arg(green.bottom())));
}

// The cell font follows the cells: larger than the window's font in a 3 x 3 wall as opened, larger
// again after the window grows by half, and smaller once the wall has 15 x 15 units, with the text
// fitting each time.
void TestWallGridWidget::textGrowsWithItsCells()
{
    ScratchConfig cfg(QStringLiteral("[config]\r\nrow=3\r\ncol=3\r\n"));
    test::RunningProgram r(cfg);
    MainWindow& main = r.main();
    WallGridWidget* grid = main.grid();
    auto* panel = main.findChild<QWidget*>(QStringLiteral("Panel1"));
    const QString text = QStringLiteral("VIDEO 3");
    // The text's size in a unit cell, once it is seen to fit there whole.
    const auto layout = [&] {
        settleLayouts();
        grid->sizeCells(panel->size());
        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
        const CellTextLayout l = grid->layoutCellText(cell, text);
        return std::pair{QFontInfo(l.font).pixelSize(), misfit(l, cell, text)};
    };
    const auto [asOpened, wrongAsOpened] = layout();
    QVERIFY2(wrongAsOpened.isEmpty(), qPrintable(wrongAsOpened));
    const int windowFont = QFontInfo(grid->font()).pixelSize();
    QVERIFY2(asOpened > windowFont, qPrintable(QStringLiteral("%1 px, the window's font %2 px").arg(asOpened).arg(windowFont)));
    main.resize(main.size() * 3 / 2);
    const auto [larger, wrongLarger] = layout();
    QVERIFY2(wrongLarger.isEmpty(), qPrintable(wrongLarger));
    QVERIFY2(larger > asOpened, qPrintable(QStringLiteral("%1 px, then %2 px").arg(asOpened).arg(larger)));
    grid->build(15, 15);
    const auto [many, wrongMany] = layout();
    QVERIFY2(wrongMany.isEmpty(), qPrintable(wrongMany));
    QVERIFY2(many < larger, qPrintable(QStringLiteral("%1 px at 15 x 15, %2 px at 3 x 3").arg(many).arg(larger)));
}

// cellFont at a fixed 200 px width and every height: at or below the 12 px base it is the largest
// size whose two lines fit, or the least size; above the base it grows only while twice a two-line
// height fits, and stops at kLargestCellFontFactor times the base.
void TestWallGridWidget::cellFontIsTheLargestThatFits()
{
    // Every cell height from one that holds nothing to one that holds the largest type.
    QFont base;
    base.setPixelSize(12);
    // Height of two lines at a pixel size: one line spacing plus one line height.
    const auto twoLines = [&](int px) {
        QFont f = base;
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        return fm.lineSpacing() + fm.height();
    };
    // The upper bound is eight two-line heights at the largest size, high enough for the largest
    // size to be reached.
    for (int height = 4; height <= 8 * twoLines(kLargestCellFontFactor * 12); ++height) {
        const int px = QFontInfo(cellFont(base, QSize(200, height))).pixelSize();
        const QString at = QStringLiteral("%1 px in %2 px").arg(px).arg(height);
        QVERIFY2(px >= kLeastCellFontPixels && px <= kLargestCellFontFactor * 12, qPrintable(at));
        if (px > 12) {
            QVERIFY2(2 * twoLines(px) <= height, qPrintable(at));
            QVERIFY2(px == kLargestCellFontFactor * 12 || 2 * twoLines(px + 1) > height, qPrintable(at));
        } else {
            QVERIFY2(px == kLeastCellFontPixels || twoLines(px) <= height, qPrintable(at));
            // At exactly 12 px the next step up is measured by the stricter rule above the base,
            // twice the two-line height at 13 px.
            QVERIFY2(px == 12 ? 2 * twoLines(13) > height : twoLines(px + 1) > height, qPrintable(at));
        }
    }
}

void TestWallGridWidget::rightClickSelectsTheUnitFirst_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<Selection>("selected");
    const Selection block{1, 1, 2, 2};
    QTest::newRow("a unit outside the block") << 3 << 2 << Selection{3, 2, 3, 2};
    QTest::newRow("a unit of the block") << 2 << 2 << block;
    QTest::newRow("a header") << 0 << 3 << block;
}

// A right-click on a unit outside the selected block selects that unit and reports one change; on
// a unit of the block or on a header the block stays, with no change signal. The popup is
// requested once in every case.
void TestWallGridWidget::rightClickSelectsTheUnitFirst()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(Selection, selected);
    const Selection block{1, 1, 2, 2};
    WallGridWidget grid;
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // There is no main window here, so the cells are sized to the grid widget itself.
    grid.sizeCells(grid.size());
    grid.select(block);
    QSignalSpy popup(&grid, &WallGridWidget::popupRequested);
    QSignalSpy changed(&grid, &WallGridWidget::selectionRectChanged);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
    QVERIFY(grid.selection() == selected);
    QCOMPARE(changed.size(), selected == block ? 0 : 1);
    QCOMPARE(popup.size(), 1);
}

void TestWallGridWidget::gridKeysThatTypeNothingLeaveTheMode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("typesACharacter");
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << false;
    QTest::newRow("arrow") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << false;
    QTest::newRow("x") << int(Qt::Key_X) << int(Qt::NoModifier) << true;
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
}

// After entering super administrator mode, only a key that types a character leaves it: the
// command log hides and the source panel reapplies its model once. Modifier, control and
// navigation keys leave the mode, the log and the panel as they are.
void TestWallGridWidget::gridKeysThatTypeNothingLeaveTheMode()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, typesACharacter);
    // Selecting exactly the access rectangle 2,1 to 3,2 and typing its key k enters the mode.
    ScratchConfig cfg(QStringLiteral("[config]\r\ngrid access rect=2,1:3,2\r\ngrid access key=k\r\n"));
    test::RunningProgram r(cfg);
    WallGridWidget* grid = r.main().grid();
    grid->select(Selection{2, 1, 3, 2});
    QTest::keyClicks(grid, QStringLiteral("k"));
    QVERIFY(r.program->state().superAdministrator);
    QSignalSpy reapplied(r.find<SourcePanel>(r.main(), "SourcePanel"), &SourcePanel::modelApplied);
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Only a character on the access rectangle other than the key leaves the mode.
    QCOMPARE(r.program->state().superAdministrator, !typesACharacter);
    QCOMPARE(r.find<QPlainTextEdit>(r.main(), "Memo1")->isVisible(), !typesACharacter);
    QCOMPARE(reapplied.size(), typesACharacter ? 1 : 0);
}


// Each new cell text repaints only its own cell: one dataChanged whose first and last index are
// both that cell. A text entry is given as column then row, so unit 3,2 is model index (2, 3).
void TestWallGridWidget::aNewTextRepaintsOnlyItsCell()
{
    wall::WallCells cells;
    WallGridWidget grid(cells);
    grid.build(3, 4);
    QSignalSpy repaint(grid.model(), &QAbstractItemModel::dataChanged);
    cells.setTexts({{3, 2, QStringLiteral("VIDEO 1")}});
    QCOMPARE(repaint.size(), 1);
    const QModelIndex cell = grid.model()->index(2, 3);
    QCOMPARE(repaint.at(0).at(0).toModelIndex(), cell);
    QCOMPARE(repaint.at(0).at(1).toModelIndex(), cell);
    QCOMPARE(cell.data().toString(), QStringLiteral("VIDEO 1"));
    // A unit beyond the grid keeps its text for a larger wall and repaints nothing.
    cells.setTexts({{5, 1, QStringLiteral("VIDEO 2")}});
    QCOMPARE(repaint.size(), 1);
    // Power shows in the cells: each of the grid's 3 × 4 repaints once.
    cells.setPowerAll(false);
    // setPowerAll emits one dataChanged for each of the 12 cells of the 3 x 4 grid, 13 signals in
    // all with the earlier one.
    QCOMPARE(repaint.size(), 1 + 3 * 4);
}

void TestWallGridWidget::aBuildRebuildsOnlyForAnotherSize_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Selection>("selected");
    // Before each row: 3 rows by 4 columns, units 2,2 to 3,3 selected.
    QTest::newRow("the same size") << 3 << 4 << Selection{2, 2, 3, 3};
    QTest::newRow("a row more") << 4 << 4 << Selection{2, 2, 3, 3};
    QTest::newRow("fewer columns") << 3 << 2 << Selection{2, 2, 2, 3};
}

// Rebuilding at the same size keeps the model as it is, with no reset and persistent indexes still
// valid; any other size resets it. The model has one header row and one header column beyond the
// units, and the selection is cut back to the new size, so fewer columns shrink {2, 2, 3, 3} to
// {2, 2, 2, 3}.
void TestWallGridWidget::aBuildRebuildsOnlyForAnotherSize()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(Selection, selected);
    wall::WallCells cells;
    WallArea area(cells);
    area.build(3, 4);
    area.select(Selection{2, 2, 3, 3});
    const bool sameSize = rows == 3 && columns == 4;
    QAbstractItemModel* model = area.grid()->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    const QPersistentModelIndex unit(model->index(2, 2));
    area.build(rows, columns);
    QCOMPARE(resets.size(), sameSize ? 0 : 1);
    QCOMPARE(unit.isValid(), sameSize);
    QCOMPARE(model->rowCount(), rows + 1);
    QCOMPARE(model->columnCount(), columns + 1);
    QCOMPARE(cells.rows(), rows);
    QCOMPARE(cells.columns(), columns);
    QVERIFY(area.selection() == selected);
}

QTEST_MAIN(TestWallGridWidget)
#include "tst_wallgridwidget.moc"
