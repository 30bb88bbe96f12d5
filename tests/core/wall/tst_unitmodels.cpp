/*
 * Checks how a stored model name is read and what each model implies: the selected and start-up
 * model views, the signal list shown, the signal-code table, which control groups show, the
 * start-up settings, the wall frames for a unit signal switch and the matrix model text.
 * ModelViews::fromStored turns the text into an optional selected model, matched without regard to
 * case, and an optional start-up model, matched only in exact case. Most tests pass one of these
 * views to the function under test, so the letter case of each row decides which behaviour it
 * checks.
 */
#include "wall/matrixmodeldisplay.h"
#include "wall/signalcodes.h"
#include "wall/unitmodels.h"

#include <QTest>

using namespace qv;
using namespace qv::wall;

Q_DECLARE_METATYPE(qv::wall::ModelControls)

namespace {
// Turns an empty optional into "-" so that a missing model can appear in a string column.
QString idOrNone(std::optional<Model> m)
{
    return m ? modelIdentifier(*m) : QStringLiteral("-");
}
}  // namespace

class TestUnitModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void views_data();
    void views();
    void signalLists_data();
    void signalLists();
    void codes_data();
    void codes();
    void quadListPositionsMapToCodes_data();
    void quadListPositionsMapToCodes();
    void codeTableSlots_data();
    void codeTableSlots();
    void controls_data();
    void controls();
    void startup_data();
    void startup();
    void unitSwitch_data();
    void unitSwitch();
    void matrixModelDisplay_data();
    void matrixModelDisplay();
    void loopThroughDisplay_data();
    void loopThroughDisplay();
};

void TestUnitModels::views_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("startup");
    QTest::addColumn<QString>("saved");
    QTest::newRow("exact") << "EBONY" << "EBONY" << "EBONY" << "EBONY";
    // The selected model matches without regard to case and is saved in its canonical spelling,
    // while the start-up model needs the exact text. A trailing blank or an unknown name matches
    // neither and saves an empty text.
    QTest::newRow("other letter case: selected, no start-up model") << "kalmia" << "KALMIA" << "-" << "KALMIA";
    QTest::newRow("mixed case") << "Fir" << "FIR" << "-" << "FIR";
    QTest::newRow("no such model") << "OAK" << "-" << "-" << "";
    QTest::newRow("empty") << "" << "-" << "-" << "";
    QTest::newRow("a blank more is another text") << "IVY " << "-" << "-" << "";
}

void TestUnitModels::views()
{
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(QString, startup);
    QFETCH(QString, saved);
    const ModelViews v = ModelViews::fromStored(stored);
    QCOMPARE(v.stored, stored);
    QCOMPARE(idOrNone(v.selected), selected);
    QCOMPARE(idOrNone(v.startup), startup);
    QCOMPARE(v.selectorText(), saved);
}

void TestUnitModels::signalLists_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("list");
    QTest::newRow("EBONY, the default") << "EBONY" << "VIDEO,RGB,DVI,HDMI";
    QTest::newRow("HAZEL has YPbPr at 8 and no HDMI") << "HAZEL" << "V1,V2,V3,V4,4IN1,RGB,DVI,RGBHV,YPbPr";
    QTest::newRow("IVY ends with SV") << "IVY" << "V1,V2,V3,V4,4IN1,RGB,DVI,YPbPr,SV";
    QTest::newRow("GORSE offers AV2, not V2") << "GORSE" << "VIDEO,SV,RGB,DVI,AV2,HDMI,YPbPr";
    QTest::newRow("KALMIA") << "KALMIA" << "VIDEO,SV,RGB,DVI,RGBHV,ExtDVI,YUV";
    QTest::newRow("FIR") << "FIR" << "VIDEO,RGB,DVI,RGBHV,YUV";
    QTest::newRow("LARCH") << "LARCH" << "VIDEO,RGB,DVI,FLW_LINK,YPbPr";
}

void TestUnitModels::signalLists()
{
    QFETCH(QString, model);
    QFETCH(QString, list);
    // Only exact-case names have a start-up model, so every row here uses upper case; the QVERIFY
    // stops on a missing model before the dereference.
    const auto m = ModelViews::fromStored(model).startup;
    QVERIFY(m);
    QCOMPARE(signalList(*m).join(u','), list);
}

void TestUnitModels::codes_data()
{
    QTest::addColumn<QString>("model");  // the stored text
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    // Codes depend on the start-up table, so the case of the stored text matters. "KALMIA" maps
    // ExtDVI to 5 and YUV to 6 and leaves HDMI and YPbPr unknown, while "kalmia" has no start-up
    // model and keeps the default table, with HDMI 5 and YPbPr 6. Signal names match without
    // regard to case, as "sv" and "extdvi" show, and unknown names such as "Ext DVI" or the empty
    // text give 0.
    const struct {
        const char* model;
        const char* name;
        int code;
    } rows[] = {
        {"EBONY", "VIDEO", 0}, {"EBONY", "V1", 0},    {"EBONY", "4IN1", 1},  {"EBONY", "RGB", 2},
        {"EBONY", "DVI", 3},   {"EBONY", "RGBHV", 4}, {"EBONY", "HDMI", 5},  {"EBONY", "YPbPr", 6},
        {"EBONY", "V2", 7},    {"EBONY", "V3", 0},    {"EBONY", "SDI", 8},   {"EBONY", "V4", 9},
        {"EBONY", "SV", 1},    {"EBONY", "sv", 1},    {"EBONY", "rgb", 2},   {"EBONY", "Ext DVI", 0},
        {"EBONY", "", 0},      {"CEDAR", "SDI", 0},   {"CEDAR", "V3", 8},  // EBONY has SDI where V3 stands    {"CEDAR", "HDMI", 5},
        {"KALMIA", "HDMI", 0}, {"KALMIA", "ExtDVI", 5}, {"KALMIA", "extdvi", 5}, {"KALMIA", "YUV", 6},
        {"KALMIA", "YPbPr", 0}, {"kalmia", "ExtDVI", 0}, {"kalmia", "HDMI", 5}, {"kalmia", "YPbPr", 6},
        {"kalmia", "YUV", 0},  {"LARCH", "FLW_LINK", 5}, {"LARCH", "HDMI", 0}, {"FIR", "YUV", 6},
        {"FIR", "YPbPr", 0},   {"GORSE", "AV2", 7},   {"GORSE", "V2", 0},    {"EBONY", "AV2", 0},
        {"IVY", "SV", 10},     {"IVY", "Sv", 10},     {"IVY", "4IN1", 1},    {"HAZEL", "SV", 1},
        {"HAZEL", "YPbPr", 6}, {"HAZEL", "RGBHV", 4}, {"OAK", "HDMI", 5},    {"OAK", "SV", 1},
    };
    // Each row name joins the model and the signal, so "EBONY SV" and "EBONY sv" stay distinct
    // rows.
    for (const auto& r : rows)
        QTest::addRow("%s %s", r.model, r.name) << QString::fromLatin1(r.model) << QString::fromLatin1(r.name) << r.code;
}

void TestUnitModels::codes()
{
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(int, code);
    // An unknown model passes an empty optional, and the OAK rows show that this falls back to the
    // default table.
    QCOMPARE(SignalCodes(ModelViews::fromStored(model).startup).code(name), code);
}

void TestUnitModels::quadListPositionsMapToCodes_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QList<int>>("codes");
    // Each list gives the codes of the selected model's signals in display order. For HAZEL, V1 V2
    // V3 V4 4IN1 RGB DVI RGBHV YPbPr map to 0 7 8 9 1 2 3 4 6, so a signal's position in the list
    // and its code differ.
    QTest::newRow("JUNIPER") << "JUNIPER" << QList<int>{0, 7, 8, 9, 1, 2, 3, 4, 5, 6};
    QTest::newRow("HAZEL") << "HAZEL" << QList<int>{0, 7, 8, 9, 1, 2, 3, 4, 6};
    QTest::newRow("IVY") << "IVY" << QList<int>{0, 7, 8, 9, 1, 2, 3, 6, 10};
}

void TestUnitModels::quadListPositionsMapToCodes()
{
    QFETCH(QString, model);
    QFETCH(QList<int>, codes);
    const ModelViews v = ModelViews::fromStored(model);
    const SignalCodes table(v.startup);
    QList<int> got;
    // The names come from the selected model and the codes from the start-up table. Each row must
    // therefore name a known model in exact case, because selected is dereferenced here.
    for (const QString& name : signalList(*v.selected))
        got << table.code(name);
    QCOMPARE(got, codes);
}

void TestUnitModels::codeTableSlots_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("slots");
    // slots() lists the table in slot order with fixed spellings such as YPBPR. Each model differs
    // from the defaults only in the slots it replaces: EBONY puts SDI in slot 8, counting from 0,
    // and KALMIA puts ExtDVI and YUV where HDMI and YPBPR stand.
    QTest::newRow("EBONY: SDI in slot 8") << "EBONY" << "V1 4IN1 RGB DVI RGBHV HDMI YPBPR V2 SDI V4 SV";
    QTest::newRow("KALMIA") << "KALMIA" << "V1 4IN1 RGB DVI RGBHV ExtDVI YUV V2 V3 V4 SV";
    QTest::newRow("kalmia in another case keeps the defaults") << "kalmia"
                                                              << "V1 4IN1 RGB DVI RGBHV HDMI YPBPR V2 V3 V4 SV";
    QTest::newRow("LARCH") << "LARCH" << "V1 4IN1 RGB DVI RGBHV FLW_LINK YPBPR V2 V3 V4 SV";
    QTest::newRow("FIR") << "FIR" << "V1 4IN1 RGB DVI RGBHV HDMI YUV V2 V3 V4 SV";
    QTest::newRow("GORSE") << "GORSE" << "V1 4IN1 RGB DVI RGBHV HDMI YPBPR AV2 V3 V4 SV";
}

void TestUnitModels::codeTableSlots()
{
    QFETCH(QString, model);
    QFETCH(QString, slots);
    const auto table = SignalCodes(ModelViews::fromStored(model).startup).slots();
    QCOMPARE(QStringList(table.begin(), table.end()).join(u' '), slots);
}

void TestUnitModels::controls_data()
{
    using V = Visibility;
    QTest::addColumn<QString>("model");
    QTest::addColumn<ModelControls>("controls");
    // The six Visibility values fill ModelControls in field order. Unchanged means the model
    // leaves that control group as it is, instead of forcing it shown or hidden.
    QTest::newRow("ALDER: the edge group") << "ALDER" << ModelControls{V::Hidden, V::Shown, V::Hidden, V::Hidden,
                                                                         V::Hidden, V::Hidden};
    QTest::newRow("CEDAR: size group and play mode")
        << "CEDAR" << ModelControls{V::Shown, V::Hidden, V::Shown, V::Hidden, V::Hidden, V::Hidden};
    QTest::newRow("EBONY: the upgrade tab") << "EBONY" << ModelControls{V::Shown, V::Hidden, V::Hidden, V::Hidden,
                                                                          V::Shown, V::Hidden};
    QTest::newRow("FIR leaves four groups as they are")
        << "FIR" << ModelControls{V::Unchanged, V::Unchanged, V::Unchanged, V::Unchanged, V::Hidden, V::Hidden};
    QTest::newRow("KALMIA likewise")
        << "KALMIA" << ModelControls{V::Unchanged, V::Unchanged, V::Unchanged, V::Unchanged, V::Hidden, V::Hidden};
    QTest::newRow("JUNIPER: play mode and the upgrade tab")
        << "JUNIPER" << ModelControls{V::Shown, V::Hidden, V::Shown, V::Hidden, V::Shown, V::Hidden};
    QTest::newRow("MYRTLE") << "MYRTLE" << ModelControls{V::Shown, V::Hidden, V::Hidden, V::Hidden, V::Shown,
                                                           V::Hidden};
}

void TestUnitModels::controls()
{
    QFETCH(QString, model);
    QFETCH(ModelControls, controls);
    // The lookup uses the selected model, so every row must name a known model.
    QVERIFY(modelControls(*ModelViews::fromStored(model).selected) == controls);
}

void TestUnitModels::startup_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("quad");
    QTest::addColumn<bool>("pages");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("controlsApplied");
    // Quad-input boxes follow the selected model and loop-through pages follow the start-up model.
    // That is why "ivy" stays quad-input while "fir" loses its pages yet keeps its signal list.
    QTest::newRow("HAZEL: quad-input boxes") << "HAZEL" << true << false << "V1,V2,V3,V4,4IN1,RGB,DVI,RGBHV,YPbPr"
                                             << true;
    QTest::newRow("ivy in another case is still quad-input (selected model)")
        << "ivy" << true << false << "V1,V2,V3,V4,4IN1,RGB,DVI,YPbPr,SV" << true;
    QTest::newRow("FIR: loop-through pages") << "FIR" << false << true << "VIDEO,RGB,DVI,RGBHV,YUV" << true;
    QTest::newRow("fir in another case: no pages (start-up model)") << "fir" << false << false
                                                                   << "VIDEO,RGB,DVI,RGBHV,YUV" << true;
    // An unknown name gives an empty list and no controls value, so the controls keep the state
    // they were designed with.
    QTest::newRow("no such model: empty list, controls as designed") << "OAK" << false << false << "" << false;
}

void TestUnitModels::startup()
{
    QFETCH(QString, stored);
    QFETCH(bool, quad);
    QFETCH(bool, pages);
    QFETCH(QString, list);
    QFETCH(bool, controlsApplied);
    const ModelStartup s = modelStartup(stored);
    QCOMPARE(s.quadInputControls, quad);
    QCOMPARE(s.loopThroughPages, pages);
    QCOMPARE(s.application.signalList.join(u','), list);
    QCOMPARE(s.application.controls.has_value(), controlsApplied);
}

// The wall command table on its own; the execute's plans cover it in context.
void TestUnitModels::unitSwitch_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matrixFirst");
    QTest::addColumn<QString>("normalPage");
    QTest::addColumn<QStringList>("plan");
    const QString p20 = QStringLiteral("pause 20");
    // frame builds the expected wall write to the selection corners 1,1 and 3,2 with the given
    // trailing bytes, so frame("20 06") yields "write wall D5 11 32 20 06 AA".
    auto frame = [](const char* hex) { return QStringLiteral("write wall D5 11 32 ") + QLatin1String(hex) + " AA"; };
    // EBONY sends SDI as 08 whichever comes first. CEDAR sends 08 only when the screen goes first
    // and gives 00 otherwise, which matches the code 0 in its table. AV2 with the matrix first
    // gets 07 even on KALMIA, whose table has no AV2 slot.
    QTest::newRow("EBONY SDI screen first") << "EBONY" << "SDI" << false << "" << QStringList{frame("20 08"), p20};
    QTest::newRow("EBONY SDI matrix first") << "EBONY" << "SDI" << true << "" << QStringList{frame("20 08"), p20};
    QTest::newRow("CEDAR SDI screen first") << "CEDAR" << "SDI" << false << "" << QStringList{frame("20 08"), p20};
    QTest::newRow("CEDAR SDI matrix first") << "CEDAR" << "SDI" << true << "" << QStringList{frame("20 00"), p20};
    QTest::newRow("AV2 matrix first beats KALMIA") << "KALMIA" << "AV2" << true << ""
                                                   << QStringList{frame("20 07"), p20};
    // Some models follow the switch with 200 ms, a 21 01 frame and 20 ms. FIR does so as well, and
    // it first replaces SDI with the normalPage box, RGBHV here, which gives code 04.
    QTest::newRow("KALMIA follow-up") << "KALMIA" << "YUV" << false << ""
                                      << QStringList{frame("20 06"), p20, "pause 200", frame("21 01"), p20};
    QTest::newRow("FIR uses the 普通 page's box before the SDI rule")
        << "FIR" << "SDI" << false << "RGBHV" << QStringList{frame("20 04"), p20, "pause 200", frame("21 01"), p20};
    QTest::newRow("quad model: plain lookup") << "HAZEL" << "V3" << false << "" << QStringList{frame("20 08"), p20};
}

void TestUnitModels::unitSwitch()
{
    QFETCH(QString, model);
    QFETCH(QString, name);
    QFETCH(bool, matrixFirst);
    QFETCH(QString, normalPage);
    QFETCH(QStringList, plan);
    const auto startup = ModelViews::fromStored(model).startup;
    Plan p;
    // Whatever the two flags start as, the override flag must read false once the switch is done.
    Addressing addressing{Selection{1, 1, 3, 2}, true, true};
    switchUnitSignal(p, WallLink{}, addressing, SignalCodes(startup), startup, {name, matrixFirst, normalPage});
    QCOMPARE(p.toLines(), plan);
    QVERIFY(!addressing.overrideFlag);
}

void TestUnitModels::matrixModelDisplay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withSdi");
    QTest::addColumn<QString>("shown");  // "-": left unchanged
    // With the video family picked, the video names here show AV02. ypbpr matches without regard
    // to case, yet "rgb" gives nothing, and SDI shows only inside the signal-type change.
    QTest::newRow("AV counts as video") << "AV" << false << "AV02";
    QTest::newRow("V3") << "V3" << false << "AV02";
    QTest::newRow("4IN1") << "4IN1" << false << "AV02";
    QTest::newRow("ypbpr without case") << "ypbpr" << false << "AV02";
    QTest::newRow("RGBHV") << "RGBHV" << false << "CREATEK";
    QTest::newRow("VGA") << "VGA" << false << "CREATEK";
    QTest::newRow("rgb is no name (case)") << "rgb" << false << "-";
    QTest::newRow("DVI") << "DVI" << false << "DVI-01";
    QTest::newRow("HDMI") << "HDMI" << false << "TIDE-HDMI";
    QTest::newRow("SDI in the signal-type change") << "SDI" << true << "ANDY";
    QTest::newRow("SDI elsewhere") << "SDI" << false << "-";
    QTest::newRow("SV") << "SV" << true << "-";
    QTest::newRow("YUV") << "YUV" << true << "-";
}

void TestUnitModels::matrixModelDisplay()
{
    QFETCH(QString, name);
    QFETCH(bool, withSdi);
    QFETCH(QString, shown);
    // This is the same pick that baseSnapshot makes in the loop-through tests.
    matrix::MatrixSettings settings;
    settings.pick(matrix::Family::Video, 7);
    QCOMPARE(matrixModelText(name, settings, withSdi).value_or(QStringLiteral("-")), shown);
}

void TestUnitModels::loopThroughDisplay_data()
{
    QTest::addColumn<QString>("mainSignal");
    QTest::addColumn<QString>("loopSignal");
    QTest::addColumn<QString>("shown");
    // RGBHV on the loop-through box shows CREATEK whatever the main box holds. Otherwise the name
    // on the main box decides, and YUV or SDI there gives nothing.
    QTest::newRow("YUV on both boxes: unchanged") << "YUV" << "YUV" << "-";
    QTest::newRow("the main box's name decides") << "VIDEO" << "YUV" << "VINET";
    QTest::newRow("RGBHV on the loop-through box shows VGA") << "YUV" << "RGBHV" << "CREATEK";
    QTest::newRow("RGBHV on the loop-through box wins") << "DVI" << "RGBHV" << "CREATEK";
    QTest::newRow("never SDI") << "SDI" << "DVI" << "-";
}

void TestUnitModels::loopThroughDisplay()
{
    QFETCH(QString, mainSignal);
    QFETCH(QString, loopSignal);
    QFETCH(QString, shown);
    // Passes default MatrixSettings, with no pick made as there is in matrixModelDisplay.
    QCOMPARE(loopThroughMatrixModelText(mainSignal, loopSignal, matrix::MatrixSettings{}).value_or(QStringLiteral("-")),
             shown);
}

QTEST_GUILESS_MAIN(TestUnitModels)
#include "tst_unitmodels.moc"
