// The window's grid and the web page draw what the program knows of a unit
// the same way: the same text, the same mark, the window's tooltip as the
// page's title, in either language, and whole in the cells of a 15 × 15 wall.

#include "actionlayer.h"
#include "panelmessages.h"
#include "wall/wallgridwidget.h"

#include "wall/wallgrid.h"

#include <QApplication>
#include <QRegularExpression>
#include <QJsonObject>
#include <QTest>

using namespace qv;
using wall::KnowledgeReason;
using wall::MatrixState;

namespace {

// Each value names one state that apply() puts the unit at (kColumn, kRow) into; every data row
// picks one and says what the window and the page must show for it.
enum class Known { Nothing, Typed, Switched, NotSwitchedNetwork, StoppedBefore, Pending, SceneRecalled, SceneThenInput, PoweredOff, Frozen };

// Every row checks this one unit, column 3 and row 4; the wall calls take column first, but the
// grid's model index takes row first (see the tooltip lookup).
constexpr int kColumn = 3;
constexpr int kRow = 4;

// Sets the single unit into the named state through the same wall cells the grid and the actions
// read. Cases of more than one step send the unit first and then change it, so the later call acts
// on a unit that has already been sent.
void apply(wall::WallCells& cells, Known known)
{
    // The unit's text is "RGB 5", then two more CR-separated parts built from the row and then the
    // column; the rows expect only "RGB 5" of it to show as the unit's text.
    const QString rgb5 = QStringLiteral("RGB 5\r") + dipText(kRow) + u'\r' + dipText(kColumn);
    // One sent entry for the unit, with "RGB" as its source and the given matrix state and reason.
    const auto sent = [&](MatrixState m, KnowledgeReason r) { cells.setSent({{kColumn, kRow, rgb5, QStringLiteral("RGB"), m, r, false}}); };
    switch (known) {
    case Known::Nothing: break;
    case Known::Typed: cells.setTexts({{kColumn, kRow, rgb5}}); break;
    case Known::Switched: sent(MatrixState::Switched, KnowledgeReason::None); break;
    case Known::NotSwitchedNetwork: sent(MatrixState::NotSwitched, KnowledgeReason::NetworkLink); break;
    case Known::StoppedBefore:
        // Sent as pending first, then marked NotSwitched for Stopped; the row expects the later
        // state, with "!" and "not-switched".
        sent(MatrixState::Unknown, KnowledgeReason::Pending);
        cells.setMatrix({QPoint(kColumn, kRow)}, MatrixState::NotSwitched, KnowledgeReason::Stopped);
        break;
    case Known::Pending: sent(MatrixState::Unknown, KnowledgeReason::Pending); break;
    case Known::SceneRecalled:
        sent(MatrixState::Switched, KnowledgeReason::None);
        // A scene recall after the send: the rows expect "Scene 12" or "预案 12" as the text, "scene
        // 12" as the source and an unknown matrix.
        cells.sceneRecalled(12);
        break;
    case Known::SceneThenInput:
        sent(MatrixState::Switched, KnowledgeReason::None);
        cells.sceneRecalled(12);
        // Input 7 taken after the recall: the text becomes "Input 7" or "输入 7" while the source
        // stays "scene 12".
        cells.setMatrixInput({QPoint(kColumn, kRow)}, 7);
        break;
    case Known::PoweredOff:
        sent(MatrixState::Switched, KnowledgeReason::None);
        // With every unit's power off, the row expects power "off" and "关" as the corner flag in
        // Chinese.
        cells.setPowerAll(false);
        break;
    case Known::Frozen:
        sent(MatrixState::Switched, KnowledgeReason::None);
        // The frozen selection has both corners on the one unit, so no other cell is frozen.
        cells.setFrozen(Selection{kColumn, kRow, kColumn, kRow});
        break;
    }
}

// What the page shows of a unit in a language, read as panel.js reads it.
struct PageFace {
    // text, mark and title come from the language's face; source, matrix and power from the unit
    // itself, whatever the language.
    QString text, mark, title, source, matrix, power;
};
// An absent "en" or "zh" object reads as an empty one, so mark and title come back empty and text
// falls back to the unit's top-level "text"; any missing key gives an empty string.
PageFace pageFace(const QJsonObject& unit, bool english)
{
    const QJsonObject face = unit.value(english ? u"en" : u"zh").toObject();
    return {face.contains(u"text") ? face.value(u"text").toString() : unit.value(u"text").toString(),
            face.value(u"mark").toString(),
            face.value(u"title").toString(),
            unit.value(u"source").toString(),
            unit.value(u"matrix").toString(),
            unit.value(u"power").toString()};
}

}  // namespace

// Lets QTest::addColumn<Known> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Known)

class TestUnitFaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridAndPageDrawTheSame_data();
    void gridAndPageDrawTheSame();
    void aWallMessageDrawsEachUnitAsAlone();
};

// One row per state and language; matrix, source and power are the page's data attributes, and
// flag is the window's corner word, compared against the window face only.
void TestUnitFaces::gridAndPageDrawTheSame_data()
{
    QTest::addColumn<Known>("known");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("matrix");  // data-matrix
    QTest::addColumn<QString>("source");  // data-source
    QTest::addColumn<QString>("power");   // data-power
    QTest::addColumn<QString>("flag");    // what the window draws in the corner, the page its own word

    // With nothing sent the matrix is "none" rather than "unknown", and no mark means no tooltip
    // either.
    QTest::newRow("nothing sent") << Known::Nothing << true << "" << "" << "none" << "" << "unknown" << "";
    // Text typed into the grid shows, but nothing is sent: no source and still no matrix state.
    QTest::newRow("a text typed into the grid") << Known::Typed << false << "RGB 5" << "" << "none" << "" << "unknown" << "";
    QTest::newRow("switched: the channel shows") << Known::Switched << true << "RGB 5" << "" << "switched" << "RGB"
                                                 << "unknown" << "";
    // A unit not switched over the network link shows its source "RGB" in place of its text, with
    // "!" as its mark; the Chinese row expects the same text and mark.
    QTest::newRow("not switched on the network link, English")
        << Known::NotSwitchedNetwork << true << "RGB" << "!" << "not-switched" << "RGB" << "unknown" << "";
    QTest::newRow("not switched on the network link, Chinese")
        << Known::NotSwitchedNetwork << false << "RGB" << "!" << "not-switched" << "RGB" << "unknown" << "";
    QTest::newRow("stopped before its matrix command")
        << Known::StoppedBefore << true << "RGB" << "!" << "not-switched" << "RGB" << "unknown" << "";
    // Still waiting for its matrix command: "?" as the mark and "unknown" as the matrix.
    QTest::newRow("its matrix command still to come") << Known::Pending << true << "RGB" << "?" << "unknown" << "RGB"
                                                      << "unknown" << "";
    QTest::newRow("scene 12 recalled, English") << Known::SceneRecalled << true << "Scene 12" << "?" << "unknown"
                                                << "scene 12" << "unknown" << "";
    QTest::newRow("scene 12 recalled, Chinese") << Known::SceneRecalled << false << "预案 12" << "?" << "unknown"
                                                << "scene 12" << "unknown" << "";
    // A browse after the recall: the output carries input 7; what the unit shows is still the scene's to say.
    QTest::newRow("an input switched after scene 12, English")
        << Known::SceneThenInput << true << "Input 7" << "?" << "unknown" << "scene 12" << "unknown" << "";
    QTest::newRow("an input switched after scene 12, Chinese")
        << Known::SceneThenInput << false << "输入 7" << "?" << "unknown" << "scene 12" << "unknown" << "";
    // Run in Chinese, so the flag is "关"; text and matrix stay as they were when switched.
    QTest::newRow("powered off") << Known::PoweredOff << false << "RGB 5" << "" << "switched" << "RGB" << "off" << "关";
    // Run in English: the frozen flag is "still".
    QTest::newRow("frozen") << Known::Frozen << true << "RGB 5" << "" << "switched" << "RGB" << "unknown" << "still";
}

// Builds a 15 × 15 grid over a test action layer, applies the row's state, then checks the
// window's face, tooltip and drawn text, and the page's JSON for the same unit from the same
// engine.
void TestUnitFaces::gridAndPageDrawTheSame()
{
    QFETCH(Known, known);
    QFETCH(bool, english);
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, matrix);
    QFETCH(QString, source);
    QFETCH(QString, power);
    QFETCH(QString, flag);

    test::ActionLayer l;
    // language 1 is English and 0 Chinese here, kept in step with the grid's setEnglish below.
    l.state.language = english ? 1 : 0;
    ui::WallGridWidget grid(l.wall);
    grid.setEnglish(english);
    grid.build(15, 15);
    grid.resize(655, 446);
    // The cells are sized to the widget's full size, which the whole-text layout check below
    // relies on.
    grid.sizeCells(QSize(655, 446));
    apply(l.wall, known);

    // The window.
    const wall::UnitFace window = grid.unitFace(kColumn, kRow);
    QCOMPARE(window.text, text);
    QCOMPARE(window.mark, mark);
    QCOMPARE(window.flag, flag);
    // The model index is (row, column), the reverse of the wall's calls.
    const QString tooltip = grid.model()->data(grid.model()->index(kRow, kColumn), Qt::ToolTipRole).toString();
    // A tooltip appears exactly when a mark does.
    QCOMPARE(tooltip.isEmpty(), mark.isEmpty());
    if (!mark.isEmpty())  // the reason, in the interface language
        QCOMPARE(tooltip.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))), !english);
    // Readable at 15 × 15: the text is drawn whole, not cut.
    QCOMPARE(grid.cellTextLayout(kColumn, kRow).lines.join(u' '), text);

    // The page, from the same engine.
    QJsonObject unit;
    // Finds the page's view of the same unit; if none matched, unit stays empty and every page
    // field reads as an empty string.
    for (const actions::UnitView& u : l.actions->wall().units) {
        if (u.column == kColumn && u.row == kRow)
            unit = web::unitJson(u);
    }
    const PageFace page = pageFace(unit, english);
    QCOMPARE(page.text, window.text);
    QCOMPARE(page.mark, window.mark);
    // The page's title is the window's tooltip, character for character.
    QCOMPARE(page.title, tooltip);
    QCOMPARE(page.matrix, matrix);
    QCOMPARE(page.source, source);
    QCOMPARE(page.power, power);
    // The boolean fields agree with the string ones: "off" is true only when power reads "off",
    // and "frozen" only in the Frozen row.
    QCOMPARE(unit.value(u"off").toBool(), power == QStringLiteral("off"));
    QCOMPARE(unit.value(u"frozen").toBool(), known == Known::Frozen);
    // A page in the other language than the program's gets its face too.
    const PageFace other = pageFace(unit, !english);
    // The other language's text must be what wall::unitFace gives for the unit's knowledge in that
    // language, not what the grid drew.
    QCOMPARE(other.text, wall::unitFace(l.wall.knowledge(kColumn, kRow), !english).text);
}

// Builds a one-row wall of eleven units, each differing from another in a single field, and checks
// that the whole-wall message and the changes-only message each give every unit exactly the JSON
// it would get alone.
void TestUnitFaces::aWallMessageDrawsEachUnitAsAlone()
{
    // A whole wall's message draws units that know the same once: units that
    // differ in any one thing must not come out alike.
    const auto known = [](const QString& text, MatrixState m, KnowledgeReason r) {
        wall::UnitKnowledge k;
        k.text = text;
        // The source is the text's first space-separated word: "RGB 5\r…" gives "RGB", and "MM1,1
        // VIDEO4" gives "MM1,1".
        k.source = text.section(u' ', 0, 0);
        k.matrix = m;
        k.reason = r;
        return k;
    };
    // The two texts differ only in their last part, built from 1 or from 2.
    const QString rgb5 = QStringLiteral("RGB 5\r") + dipText(1) + u'\r' + dipText(1);
    const QString rgb5Elsewhere = QStringLiteral("RGB 5\r") + dipText(1) + u'\r' + dipText(2);
    // Indices 0 to 6; the last is a default knowledge with nothing known.
    QList<wall::UnitKnowledge> units{
        known(rgb5, MatrixState::Switched, KnowledgeReason::None),
        known(rgb5Elsewhere, MatrixState::Switched, KnowledgeReason::None),
        known(rgb5, MatrixState::NotSwitched, KnowledgeReason::NetworkLink),
        known(rgb5, MatrixState::NotSwitched, KnowledgeReason::Stopped),
        known(rgb5, MatrixState::Unknown, KnowledgeReason::Pending),
        known(QStringLiteral("MM1,1 VIDEO4"), MatrixState::NotSwitched, KnowledgeReason::NetworkLink),
        {},
    };
    // Index 5 differs from a plain network-link miss only by loopThrough.
    units[5].loopThrough = true;
    // Index 7 is a copy of index 0 changed into a recalled scene 3.
    units << units[0];
    units.last().scene = 3;
    units.last().matrix = MatrixState::Unknown;
    units.last().reason = KnowledgeReason::SceneRecalled;
    // Index 8 copies index 7 and adds input 7, so the two differ only in matrixInput.
    units << units.last();
    units.last().matrixInput = 7;
    // Index 9 is index 0 powered off, with the power known; index 10 is index 0 frozen; that makes
    // eleven units.
    units << units[0];
    units.last().powerKnown = units.last().poweredOff = true;
    units << units[0];
    units.last().frozen = true;

    actions::WallView view;
    view.rows = 1;
    // One column per unit, numbered from 1, so the view is 1 row by 11 columns.
    view.columns = int(units.size());
    for (int c = 1; c <= view.columns; ++c) {
        const wall::UnitKnowledge& k = units[c - 1];
        // Each view's text is the Chinese face of its knowledge, and its poweredOff and frozen
        // fields are taken from the knowledge.
        view.units << actions::UnitView{c, 1, wall::unitFace(k, false).text, k.poweredOff, k.frozen, k};
    }
    const QJsonArray drawn = web::wallJson(view).value(u"units").toArray();
    // The wall message has exactly one entry per unit, and each equals that unit's own unitJson,
    // so none takes another's face.
    QCOMPARE(drawn.size(), view.units.size());
    for (qsizetype k = 0; k < drawn.size(); ++k)
        QCOMPARE(drawn[k].toObject(), web::unitJson(view.units[k]));
    // The changes-only message draws them the same way.
    actions::WallView before = view;
    for (actions::UnitView& u : before.units)
        u = actions::UnitView{u.column, u.row, QStringLiteral("old"), false, false, {}};
    // A value is expected here, holding all eleven units, identical to the whole-wall array.
    const std::optional<QJsonArray> changed = web::changedUnitsJson(before, view);
    QVERIFY(changed);
    QCOMPARE(*changed, drawn);
}

// QTEST_MAIN supplies main() with a QApplication, which the grid widget needs.
QTEST_MAIN(TestUnitFaces)
#include "tst_unitfaces.moc"
