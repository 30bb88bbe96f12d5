/*
 * Tabulates the preset save and recall plans that buildPreset produces for each matrix list entry,
 * signal name and link option. Every _data function first calls columns, then adds rows through
 * add or pair, which push values in the same six-column order. Each test slot runs check. check
 * builds a context from the starting IDs plus the row's cfg.ini keys and options, lets buildPreset
 * fill a Plan for the operation and scene, and compares Plan::toLines with the expected lines. An
 * empty expected list means the operation plans nothing for that row.
 */
#include "core/matrix/switch_fixture.h"
#include "matrix/presets.h"

#include <QTest>

using namespace fixture;
using qv::matrix::PresetOp;

// Registering PresetOp as a metatype lets it serve as a QTest column type and be read back with
// QFETCH.
Q_DECLARE_METATYPE(qv::matrix::PresetOp)

namespace {

// Short aliases keep the row tables readable; CycleRecall stands for CycleSignalRecall.
constexpr PresetOp VideoSave = PresetOp::VideoSave;
constexpr PresetOp VideoRecall = PresetOp::VideoRecall;
constexpr PresetOp OtherSave = PresetOp::OtherSave;
constexpr PresetOp OtherRecall = PresetOp::OtherRecall;
constexpr PresetOp SignalSave = PresetOp::SignalSave;
constexpr PresetOp SignalRecall = PresetOp::SignalRecall;
constexpr PresetOp CycleRecall = PresetOp::CycleSignalRecall;

// The IDs every case starts from, on those of a missing cfg.ini; each case
// adds its list positions.
QStringList presetIds()
{
    // A case's own ID key comes after these defaults, and the "ID not a number" rows show that the
    // case's value is the one read.
    return freshIds() + QStringList{"video_id=01", "vga_id=02", "dvi_id=05", "HDMI_id=03"};
}

// Settings are cfg.ini keys, options the fixture's (super administrator on
// unless "no-admin").
void add(const char* tag, PresetOp op, int scene, const char* signal, const QStringList& settings,
         const QStringList& expected, const QStringList& options = {})
{
    // The values must follow the order that columns declares: op, scene, signal, settings,
    // options, expected. The signal text is decoded from UTF-8.
    QTest::newRow(tag) << op << scene << QString::fromUtf8(signal) << settings << options << expected;
}

// The save and the recall of one row, alike but for the operation:
// "<name> save" and "<name> recall".
void pair(const char* name, PresetOp save, int scene, const char* signal, const QStringList& settings,
          const QStringList& saved, const QStringList& recalled, const QStringList& options = {})
{
    // Any save other than VideoSave or OtherSave, which is SignalSave in every call here, pairs
    // with SignalRecall; CycleSignalRecall rows can only come from add.
    const PresetOp recall = save == VideoSave ? VideoRecall : save == OtherSave ? OtherRecall : SignalRecall;
    // Both rows share scene, signal, settings and options, so the two differ only in operation and
    // expected lines.
    add(QByteArray(name).append(" save").constData(), save, scene, signal, settings, saved, options);
    add(QByteArray(name).append(" recall").constData(), recall, scene, signal, settings, recalled, options);
}

}  // namespace

// Each _data and slot pair is one table and its runner. All four runners call check; columns and
// check are private helpers, not test slots.
class TestPresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void video_data();
    void video();
    void vga_data();
    void vga();
    void dviHdmi_data();
    void dviHdmi();
    void operations_data();
    void operations();

private:
    void columns();
    void check();
};

void TestPresets::columns()
{
    // Every _data function must call this before adding rows, since add streams its values into
    // these columns in this order.
    QTest::addColumn<PresetOp>("op");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
}

void TestPresets::check()
{
    QFETCH(PresetOp, op);
    QFETCH(int, scene);
    QFETCH(QString, signal);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    qv::Plan plan;
    // The context is rebuilt for each row from the starting IDs followed by the row's keys, so no
    // state carries over between rows.
    qv::matrix::buildPreset(plan, context(signal, presetIds() + settings, options), op, scene);
    QCOMPARE(plan.toLines(), expected);
}

// Video matrix ID "01" unless a case says otherwise.
void TestPresets::video_data()
{
    columns();
    pair("2 ACV", VideoSave, 12, "VIDEO", {"videomux=2"}, B("video", "F2 01 13 0C 00 00 20"),
        B("video", "F2 01 14 0C 00 00 21"));
    add("2 ACV sum wraps", VideoSave, 16, "VIDEO", {"videomux=2", "video_id=240"}, B("video", "F2 F0 13 10 00 00 13"));
    // The no-admin row expects the same bytes in a different expected form, so the administrator
    // setting changes how the write is planned, not its bytes.
    add("2 ACV without the super administrator", VideoSave, 12, "VIDEO", {"videomux=2"},
        {W("video", "F2 01 13 0C 00 00 20")}, {"no-admin"});
    // On a network link this video save still targets the video port, unlike the signal rows
    // further down, which write to net.
    add("2 ACV stays on its port on a network link", VideoSave, 12, "VIDEO", {"videomux=2"},
        {W("video", "F2 01 13 0C 00 00 20")}, {"net", "no-admin"});
    // A non-numeric ID gives a single error line naming the text and the key, and no bytes are
    // planned.
    add("2 ACV ID not a number", VideoSave, 12, "VIDEO", {"videomux=2", "video_id=1a"},
        {QStringLiteral("error “1a”不是有效的整数（视频矩阵ID video_id）")});
    pair("6 AV01", VideoSave, 3, "VIDEO", {"videomux=6"}, B("video", "96 01 11 03 00 03 AE"),
        B("video", "96 01 15 03 00 03 B2"));
    add("6 AV01 sum wraps", VideoSave, 16, "VIDEO", {"videomux=6", "video_id=0x70"},
        B("video", "96 70 11 03 00 10 2A"));
    pair("13 JC-AV", VideoSave, 7, "VIDEO", {"videomux=13"}, BT("video", "30 31 50 53 37 21", "01PS7!"),
        BT("video", "30 31 50 4C 37 21", "01PL7!"));
    // This protocol sends the ID characters as typed, so A1 passes here while 1a is refused in the
    // numeric 2 ACV row.
    add("13 JC-AV ID as typed", VideoSave, 7, "VIDEO", {"videomux=13", "video_id=A1"},
        BT("video", "41 31 50 53 37 21", "A1PS7!"));
    pair("18 baxall2", VideoSave, 16, "VIDEO", {"videomux=18"}, B("video", "F2 00 10 28 00 04 00 3C"),
        B("video", "F2 00 10 28 00 00 00 38"));
    pair("77 SISO", VideoSave, 5, "VIDEO", {"videomux=77"}, B("video", "F2 00 05 28 00 04 00 29"),
        B("video", "F2 00 05 28 00 00 00 2D"));
    pair("Creator", VideoSave, 9, "VIDEO", {"videomux=28"}, BT("video", "53 61 76 65 39 2E", "Save9."),
        BT("video", "52 65 63 61 6C 6C 39 2E", "Recall9."));
    // With no entry picked, the typed option selects the entry by its list text and gives the same
    // bytes as picking it; a lowercase text sends nothing, as the operations table shows.
    add("Creator typed with nothing picked", VideoSave, 9, "VIDEO", {}, BT("video", "53 61 76 65 39 2E", "Save9."),
        {"typed=video:Creator"});
    // Scene 0 is planned like any other scene, not refused.
    add("Creator no scene", VideoRecall, 0, "VIDEO", {"videomux=28"},
        BT("video", "52 65 63 61 6C 6C 30 2E", "Recall0."));
    pair("31", VideoSave, 4, "VIDEO", {"videomux=31"}, B("video", "BB 06 02 04 00 00 00 C7"),
        B("video", "BB 06 01 04 00 00 00 C6"));
    pair("48 AV-18", VideoSave, 11, "VIDEO", {"videomux=48"}, BT("video", "2A 50 53 31 31 21", "*PS11!"),
        BT("video", "2A 50 4C 31 31 21", "*PL11!"));
    pair("49 ZUL-AV", VideoSave, 6, "VIDEO", {"videomux=49"}, B("video", "FF 01 06 02 06 AA"),
        B("video", "FF 01 06 01 06 AA"));
    add("52 AV-21 save", VideoSave, 12, "VIDEO", {"videomux=52"},
        B("video", "02 30 32 77 31 35 30 45 30 43 03") + P(200) + B("video", "02 30 32 6B 32 39 30 36 30 43 03"));
    add("52 AV-21 recall", VideoRecall, 16, "VIDEO", {"videomux=52"},
        B("video", "02 30 32 77 31 35 30 45 31 30 03") + P(200) + B("video", "02 30 32 6B 32 41 30 36 31 30 03"));
    // This entry sits in the video list, yet its rows expect output on the rgbdvi port, so the
    // target port is not fixed by which list holds the entry.
    add("55 save on the RGB/DVI port", VideoSave, 8, "VIDEO", {"videomux=55"}, BT("rgbdvi", "53 41 56 45 38", "SAVE8"));
    add("55 recall", VideoRecall, 8, "VIDEO", {"videomux=55"}, BT("rgbdvi", "43 41 4C 4C 38", "CALL8"));
    pair("56 Andy", VideoSave, 5, "VIDEO", {"videomux=56"}, B("video", "F2 01 13 05 00 00 54 00"),
        B("video", "F2 01 14 05 00 00 57 00"));
    pair("70 AV-35", VideoSave, 2, "VIDEO", {"videomux=70"}, B("video", "A5 05 00 16 02 00 01 1E"),
        B("video", "A5 05 00 17 02 00 01 1F"), {"channel=4:1"});
    add("70 AV-35 high channel, sum wraps", VideoSave, 16, "VIDEO", {"videomux=70", "video_id=0xF0"},
        B("video", "A5 2C 01 16 10 00 F0 43"), {"channel=299:1"});
    pair("71 AV-36", VideoSave, 2, "VIDEO", {"videomux=71"}, B("video", "FF 05 00 16 02 01 01 1F"),
        B("video", "FF 05 00 17 02 01 01 20"), {"channel=4:1"});
    add("71 AV-36 sum wraps", VideoSave, 16, "VIDEO", {"videomux=71"}, B("video", "FF F0 00 16 10 01 01 18"),
        {"channel=239:1"});
    // Signal rows accept names such as V2, not only VIDEO; over a serial link the write stays on
    // the video port.
    add("26 flowvia recall, V2, serial", SignalRecall, 7, "V2", {"videomux=26"},
        {W("video", "50 41 30 31 52 46 30 37 30 30 4E 54")}, {"no-admin"});
    // Over a network link the same bytes go to net, followed by pause 100 and, with the super
    // administrator on, a log line of the command text.
    add("26 flowvia recall, V2, network", SignalRecall, 7, "V2", {"videomux=26"},
        QStringList{"write net 50 41 30 31 52 46 30 37 30 30 4E 54", "pause 100", "log PA01RF0700NT"}, {"net"});
    // A network link with no client plans nothing at all, not even the pause.
    add("26 flowvia network without a client", SignalRecall, 7, "V2", {"videomux=26"}, {}, {"net-no-client"});
    add("26 flowvia save", SignalSave, 7, "VIDEO", {"videomux=26"},
        BT("video", "50 41 30 31 53 46 30 37 30 30 4E 54", "PA01SF0700NT"));
    add("27 flowvia-T save", SignalSave, 12, "V4", {"videomux=27"},
        BT("video", "50 41 30 31 53 46 31 32 30 30 4E 54", "PA01SF1200NT"));
    add("27 flowvia-T recall", SignalRecall, 12, "V3", {"videomux=27"},
        BT("video", "50 41 30 31 52 46 31 32 30 30 4E 54", "PA01RF1200NT"));
    // The save is run under V1 and the recall under VIDEO, both on the rgbdvi port, so this
    // entry's signal rows accept either name.
    add("76 COOLCOLPR2 save", SignalSave, 3, "V1", {"videomux=76"}, B("rgbdvi", "FF 01 06 02 03 AA"));
    add("76 COOLCOLPR2 recall", SignalRecall, 3, "VIDEO", {"videomux=76"}, B("rgbdvi", "FF 01 06 01 03 AA"));
}

void TestPresets::video()
{
    check();
}

// VGA matrix ID "02", signal "RGB" unless a case says otherwise.
void TestPresets::vga_data()
{
    columns();
    pair("CREATEK", OtherSave, 5, "RGB", {"vgamux=0"}, BT("rgbdvi", "53 61 76 65 30 35 2E", "Save05."),
        BT("rgbdvi", "52 65 63 61 6C 6C 30 35 2E", "Recall05."));
    add("CREATEK typed with nothing picked", OtherRecall, 5, "RGB", {},
        BT("rgbdvi", "52 65 63 61 6C 6C 30 35 2E", "Recall05."), {"typed=vga:CREATEK"});
    // The same entry sends nothing under VGA: the signal name must be exactly RGB.
    add("CREATEK needs RGB, not VGA", OtherSave, 5, "VGA", {"vgamux=0"}, {});
    pair("2 VGA01", OtherSave, 3, "RGB", {"vgamux=2"}, B("rgbdvi", "96 02 11 03 00 03 AF"),
        B("rgbdvi", "96 02 15 03 00 03 B3"));
    pair("3 VGA02", OtherSave, 10, "RGB", {"vgamux=3"}, B("rgbdvi", "96 02 11 03 00 0A B6"),
        B("rgbdvi", "96 02 15 03 00 0A BA"));
    add("25 VGA-08 save, sum wraps", OtherSave, 16, "RGB", {"vgamux=25", "vga_id=0x70"},
        B("rgbdvi", "96 70 11 03 00 10 2A"));
    add("25 VGA-08 recall, sum wraps", OtherRecall, 16, "RGB", {"vgamux=25", "vga_id=0x70"},
        B("rgbdvi", "96 70 15 03 00 10 2E"));
    pair("8 JC-VGA", OtherSave, 4, "RGB", {"vgamux=8"}, BT("rgbdvi", "30 32 50 53 34 21", "02PS4!"),
        BT("rgbdvi", "30 32 50 4C 34 21", "02PL4!"));
    pair("13 MK-S", OtherSave, 4, "RGB", {"vgamux=13"}, B("rgbdvi", "BB 03 02 06 04 55"),
        B("rgbdvi", "BB 03 02 04 04 55"));
    pair("30 VGA-10", OtherSave, 13, "RGB", {"vgamux=30"}, BT("rgbdvi", "3C 31 33 2C 53 3E", "<13,S>"),
        BT("rgbdvi", "3C 31 33 2C 52 3E", "<13,R>"));
    // Scene 0 is written as 0 with no padding, matching the unpadded 13 above.
    add("30 VGA-10 no scene", OtherSave, 0, "RGB", {"vgamux=30"}, BT("rgbdvi", "3C 30 2C 53 3E", "<0,S>"));
    // This entry saves under any signal but recalls only under RGB, as the next two rows show; the
    // 36 rows repeat the same split.
    add("34 ZUL-VGA02 saves under any signal", OtherSave, 6, "VIDEO", {"vgamux=34"}, B("rgbdvi", "FF 02 06 02 06 AA"));
    add("34 ZUL-VGA02 recalls under RGB only", OtherRecall, 6, "VIDEO", {"vgamux=34"}, {});
    add("34 ZUL-VGA02 recall", OtherRecall, 6, "RGB", {"vgamux=34"}, B("rgbdvi", "FF 02 06 01 06 AA"));
    add("36 VGA-14 saves under any signal", OtherSave, 2, "DVI", {"vgamux=36"},
        BT("rgbdvi", "2A 50 53 32 21", "*PS2!"));
    add("36 VGA-14 recalls under RGB only", OtherRecall, 2, "DVI", {"vgamux=36"}, {});
    add("36 VGA-14 recall", OtherRecall, 2, "RGB", {"vgamux=36"}, BT("rgbdvi", "2A 50 4C 32 21", "*PL2!"));
    pair("38 tuochuang", OtherSave, 7, "RGB", {"vgamux=38"}, BT("rgbdvi", "30 37 4B", "07K"),
        BT("rgbdvi", "30 37 50", "07P"));
    // Here the scene keeps two digits, so scene 0 becomes 00 just as 7 becomes 07.
    add("38 tuochuang no scene", OtherSave, 0, "RGB", {"vgamux=38"}, BT("rgbdvi", "30 30 4B", "00K"));
    pair("39 VGA_16", OtherSave, 16, "RGB", {"vgamux=39"}, B("rgbdvi", "BB 06 02 10 00 00 00 D3"),
        B("rgbdvi", "BB 06 01 10 00 00 00 D2"));
    add("42 save under any signal", OtherSave, 3, "HDMI", {"vgamux=42"},
        BT("rgbdvi", "30 32 56 53 41 56 45 33", "02VSAVE3"));
    add("42 recall under any signal", OtherRecall, 3, "HDMI", {"vgamux=42"},
        BT("rgbdvi", "30 32 56 52 45 54 55 33", "02VRETU3"));
    // Scenes 9 and 10 sit on either side of the change of the k field named in the tags, and the
    // recall row shows that scene 10 keeps k 04.
    add("50 save scene 9, k 03", OtherSave, 9, "RGB", {"vgamux=50"}, B("rgbdvi", "96 02 11 03 00 09 B5"));
    add("50 save scene 10, k 04", OtherSave, 10, "RGB", {"vgamux=50"}, B("rgbdvi", "96 02 11 04 00 0A B7"));
    add("50 recall scene 10", OtherRecall, 10, "RGB", {"vgamux=50"}, B("rgbdvi", "96 02 15 04 00 0A BB"));
    pair("55", OtherSave, 5, "RGB", {"vgamux=55"}, BT("rgbdvi", "5E 53 41 56 30 30 35 24", "^SAV005$"),
        BT("rgbdvi", "5E 4D 4F 44 30 30 35 24", "^MOD005$"));
    add("55 no scene", OtherSave, 0, "RGB", {"vgamux=55"}, BT("rgbdvi", "5E 53 41 56 30 30 30 24", "^SAV000$"));
    pair("58 coolcolor", OtherSave, 1, "RGB", {"vgamux=58"}, BT("rgbdvi", "53 41 56 45 31", "SAVE1"),
        BT("rgbdvi", "43 41 4C 4C 31", "CALL1"));
    // A VGA list entry can plan its write on the video port, and it takes the same channel option
    // as the video rows.
    add("60 VGA-31 save on the video port", OtherSave, 2, "RGB", {"vgamux=60"}, B("video", "FF 05 00 16 02 01 01 1F"),
        {"channel=4:1"});
    add("60 VGA-31 recall", OtherRecall, 2, "RGB", {"vgamux=60"}, B("video", "FF 05 00 17 02 01 01 20"),
        {"channel=4:1"});
    pair("20 flowvia", SignalSave, 3, "RGB", {"vgamux=20"},
        BT("video", "50 56 30 32 53 46 30 33 30 30 4E 54", "PV02SF0300NT"),
        BT("video", "50 56 30 32 52 46 30 33 30 30 4E 54", "PV02RF0300NT"));
    // Network signal rows log the command text only with the super administrator on; the no-admin
    // recall ends at the pause.
    add("21 flowvia-T save, network", SignalSave, 3, "RGB", {"vgamux=21"},
        QStringList{"write net 50 56 30 32 53 46 30 33 30 30 4E 54", "pause 100", "log PV02SF0300NT"}, {"net"});
    add("21 flowvia-T recall, network", SignalRecall, 3, "RGB", {"vgamux=21"},
        QStringList{"write net 50 56 30 32 52 46 30 33 30 30 4E 54", "pause 100"}, {"net", "no-admin"});
    add("66 COOLCOLPR2 save on the video port", SignalSave, 3, "RGB", {"vgamux=66"}, B("video", "FF 02 06 02 03 AA"));
    add("66 COOLCOLPR2 recall", SignalRecall, 3, "RGB", {"vgamux=66"}, B("video", "FF 02 06 01 03 AA"));
}

void TestPresets::vga()
{
    check();
}

// DVI matrix ID "05", HDMI ID "03".
void TestPresets::dviHdmi_data()
{
    columns();
    // This DVI entry saves under OtherSave but recalls under SignalRecall; the crossed operations
    // two rows below send nothing.
    add("dvi 1 flowvia save is a B row", OtherSave, 4, "DVI", {"dvimux=1"},
        BT("rgbdvi", "50 44 30 35 53 46 30 34 30 30 4E 54", "PD05SF0400NT"));
    add("dvi 1 flowvia recall is an S row", SignalRecall, 4, "DVI", {"dvimux=1"},
        BT("rgbdvi", "50 44 30 35 52 46 30 34 30 30 4E 54", "PD05RF0400NT"));
    add("dvi 1 flowvia recall network", SignalRecall, 4, "DVI", {"dvimux=1"},
        QStringList{"write net 50 44 30 35 52 46 30 34 30 30 4E 54", "pause 100", "log PD05RF0400NT"}, {"net"});
    add("dvi 1 flowvia no B recall", OtherRecall, 4, "DVI", {"dvimux=1"}, {});
    add("dvi 1 flowvia no S save", SignalSave, 4, "DVI", {"dvimux=1"}, {});
    // Same command text as dvi 1, but planned on the video port and saved under SignalSave.
    add("dvi 2 flowvia-T save on the video port", SignalSave, 4, "DVI", {"dvimux=2"},
        BT("video", "50 44 30 35 53 46 30 34 30 30 4E 54", "PD05SF0400NT"));
    add("dvi 2 flowvia-T recall", SignalRecall, 4, "DVI", {"dvimux=2"},
        BT("video", "50 44 30 35 52 46 30 34 30 30 4E 54", "PD05RF0400NT"));
    pair("DVI-04", OtherSave, 14, "DVI", {"dvimux=4"}, BT("rgbdvi", "53 61 76 65 31 34 2E", "Save14."),
        BT("rgbdvi", "52 65 63 61 6C 6C 31 34 2E", "Recall14."));
    add("DVI-04 typed with nothing picked", OtherSave, 14, "DVI", {}, BT("rgbdvi", "53 61 76 65 31 34 2E", "Save14."),
        {"typed=dvi:DVI-04"});
    // Under HDMI this DVI entry sends nothing: its signal must match its family.
    add("DVI-04 needs the signal DVI", OtherSave, 14, "HDMI", {"dvimux=4"}, {});
    pair("dvi 9 DVI-08", OtherSave, 6, "DVI", {"dvimux=9"}, BT("rgbdvi", "23 31 30 33 53 30 36", "#103S06"),
        BT("rgbdvi", "23 31 30 33 43 30 36", "#103C06"));
    pair("dvi 10 DVI-09", OtherSave, 6, "DVI", {"dvimux=10"},
        BT("rgbdvi", "5B 53 41 56 45 2C 30 35 2C 36 5D", "[SAVE,05,6]"),
        BT("rgbdvi", "5B 43 41 4C 4C 2C 30 35 2C 36 5D", "[CALL,05,6]"));
    pair("dvi 15 DJ", OtherSave, 6, "DVI", {"dvimux=15"}, BT("rgbdvi", "53 41 56 45 36", "SAVE6"),
        BT("rgbdvi", "43 41 4C 4C 36", "CALL6"));
    add("dvi 23 DVI-21 save", SignalSave, 6, "DVI", {"dvimux=23"},
        BT("video", "50 56 30 35 53 46 30 36 30 30 4E 54", "PV05SF0600NT"));
    add("dvi 23 DVI-21 recall, network", SignalRecall, 6, "DVI", {"dvimux=23"},
        QStringList{"write net 50 56 30 35 52 46 30 36 30 30 4E 54", "pause 100", "log PV05RF0600NT"}, {"net"});
    pair("dvi 24 SISO", OtherSave, 6, "DVI", {"dvimux=24"}, B("rgbdvi", "F2 00 06 28 05 04 00 2F"),
        B("rgbdvi", "F2 00 06 28 05 00 00 2B"));
    // Save and recall are each checked at scenes on both sides of 9, where the expected frames
    // change form.
    add("dvi 26 DVI-22 save scene 12", SignalSave, 12, "DVI", {"dvimux=26"}, B("rgbdvi", "FF 05 11 01 00 AA"));
    add("dvi 26 DVI-22 save scene 9", SignalSave, 9, "DVI", {"dvimux=26"}, B("rgbdvi", "FF 05 11 09 00 AA"));
    add("dvi 26 DVI-22 recall scene 9", SignalRecall, 9, "DVI", {"dvimux=26"}, B("rgbdvi", "FF 05 21 09 00 AA"));
    add("dvi 26 DVI-22 recall scene 10", SignalRecall, 10, "DVI", {"dvimux=26"}, B("rgbdvi", "FF 05 21 01 00 AA"));
    pair("dvi 28 COOLCOLPR2", SignalSave, 6, "DVI", {"dvimux=28"}, B("rgbdvi", "FF 05 06 02 06 AA"),
        B("rgbdvi", "FF 05 06 01 06 AA"));

    // The HDMI entries follow the DVI pattern: save under OtherSave, recall under SignalRecall.
    add("hdmi 4 flowvia save is a B row", OtherSave, 8, "HDMI", {"HDMImux=4"},
        BT("rgbdvi", "50 48 30 33 53 46 30 38 30 30 4E 54", "PH03SF0800NT"));
    add("hdmi 4 flowvia recall is an S row", SignalRecall, 8, "HDMI", {"HDMImux=4"},
        BT("rgbdvi", "50 48 30 33 52 46 30 38 30 30 4E 54", "PH03RF0800NT"));
    add("hdmi 5 flowvia-T save", SignalSave, 8, "HDMI", {"HDMImux=5"},
        BT("rgbdvi", "50 48 30 33 53 46 30 38 30 30 4E 54", "PH03SF0800NT"));
    // Some entries work in only one direction: this one saves only, and FLW below recalls only.
    // The missing direction sends nothing under either operation family.
    add("hdmi 5 flowvia-T has no recall", SignalRecall, 8, "HDMI", {"HDMImux=5"}, {});
    add("hdmi 5 flowvia-T has no B recall either", OtherRecall, 8, "HDMI", {"HDMImux=5"}, {});
    pair("hdmi 6 HDMI-05", OtherSave, 8, "HDMI", {"HDMImux=6"},
        BT("rgbdvi", "5B 53 41 56 45 2C 30 33 2C 38 5D", "[SAVE,03,8]"),
        BT("rgbdvi", "5B 43 41 4C 4C 2C 30 33 2C 38 5D", "[CALL,03,8]"));
    pair("hdmi 11 HDMI-09", OtherSave, 8, "HDMI", {"HDMImux=11"}, B("rgbdvi", "F2 00 08 28 03 04 00 27"),
        B("rgbdvi", "F2 00 08 28 03 00 00 23"));
    add("hdmi 15 HDMI-13 save", OtherSave, 8, "HDMI", {"HDMImux=15"},
        BT("rgbdvi", "50 56 30 33 53 46 30 38 30 30 4E 54", "PV03SF0800NT"));
    add("hdmi 15 HDMI-13 recall", SignalRecall, 8, "HDMI", {"HDMImux=15"},
        BT("rgbdvi", "50 56 30 33 52 46 30 38 30 30 4E 54", "PV03RF0800NT"));
    pair("hdmi 16 HDMI-14", OtherSave, 8, "HDMI", {"HDMImux=16"}, BT("rgbdvi", "30 33 56 53 41 56 45 38", "03VSAVE8"),
        BT("rgbdvi", "30 33 56 52 45 54 55 38", "03VRETU8"));
    pair("hdmi 19 coolcolor", OtherSave, 8, "HDMI", {"HDMImux=19"}, BT("rgbdvi", "53 41 56 45 38", "SAVE8"),
        BT("rgbdvi", "43 41 4C 4C 38", "CALL8"));
    add("hdmi 35 FLW recall", SignalRecall, 8, "HDMI", {"HDMImux=35"},
        BT("rgbdvi", "50 48 30 33 52 46 30 38 30 30 4E 54", "PH03RF0800NT"));
    add("hdmi 35 FLW has no save", SignalSave, 8, "HDMI", {"HDMImux=35"}, {});
    add("hdmi 35 FLW has no B save either", OtherSave, 8, "HDMI", {"HDMImux=35"}, {});
}

void TestPresets::dviHdmi()
{
    check();
}

// Which families an operation covers, their order, and what stops it.
void TestPresets::operations_data()
{
    columns();
    // A video save needs the exact name VIDEO, while the signal operations below accept a video
    // name such as V1, but not YPbPr.
    add("video save needs VIDEO", VideoSave, 12, "V1", {"videomux=2"}, {});
    add("S rows go with any video name", SignalSave, 7, "V1", {"videomux=26"},
        {W("video", "50 41 30 31 53 46 30 37 30 30 4E 54")}, {"no-admin"});
    add("YPbPr is no preset signal", SignalSave, 7, "YPbPr", {"videomux=26"}, {});
    // Each operation reads only its own lists: a video save ignores the picked VGA entry, and an
    // other save ignores the video entry.
    add("video save ignores the other lists", VideoSave, 3, "VIDEO", {"videomux=0", "vgamux=42"}, {});
    add("other save ignores the video list", OtherSave, 3, "VIDEO", {"videomux=2"}, {});
    // When several families are picked, other save plans VGA before DVI or HDMI, each with its own
    // frame.
    add("other save: VGA before DVI", OtherSave, 3, "DVI", {"vgamux=42", "dvimux=15"},
        BT("rgbdvi", "30 32 56 53 41 56 45 33", "02VSAVE3") + BT("rgbdvi", "53 41 56 45 33", "SAVE3"));
    add("other save: VGA before HDMI", OtherSave, 3, "HDMI", {"vgamux=34", "HDMImux=19"},
        B("rgbdvi", "FF 02 06 02 03 AA") + BT("rgbdvi", "53 41 56 45 33", "SAVE3"));
    // The bad VGA ID gives the single error line, and the DVI entry after it is not planned.
    add("a bad ID stops the rest of the operation", OtherSave, 3, "DVI", {"vgamux=34", "vga_id=zz", "dvimux=15"},
        {QStringLiteral("error “zz”不是有效的整数（VGA矩阵ID vga_id）")});
    // A list position of -1 picks no entry, so nothing is planned.
    add("nothing picked sends nothing", OtherSave, 3, "HDMI", {"HDMImux=-1"}, {});
    add("a typed text that is no list text sends nothing", VideoSave, 3, "VIDEO", {}, {}, {"typed=video:creator"});
    // The scene cycle recalls five flowvia-shaped rows only.
    const QStringList quiet{"no-admin"};
    // Each accepted entry's cycle recall expects the same port and bytes as its signal recall, at
    // the row's scene.
    add("cycle recall: video flowvia", CycleRecall, 7, "V2", {"videomux=26"},
        {W("video", "50 41 30 31 52 46 30 37 30 30 4E 54")}, quiet);
    add("cycle recall: VGA flowvia", CycleRecall, 7, "RGB", {"vgamux=20"},
        {W("video", "50 56 30 32 52 46 30 37 30 30 4E 54")}, quiet);
    add("cycle recall: DVI flowvia", CycleRecall, 7, "DVI", {"dvimux=1"},
        {W("rgbdvi", "50 44 30 35 52 46 30 37 30 30 4E 54")}, quiet);
    add("cycle recall: HDMI flowvia", CycleRecall, 12, "HDMI", {"HDMImux=4"},
        {W("rgbdvi", "50 48 30 33 52 46 31 32 30 30 4E 54")}, quiet);
    add("cycle recall: HDMI-13", CycleRecall, 7, "HDMI", {"HDMImux=15"},
        {W("rgbdvi", "50 56 30 33 52 46 30 37 30 30 4E 54")}, quiet);
    // Over the network, cycle recall writes to net and then pauses; with no-admin there is no log
    // line.
    add("cycle recall: video flowvia over the network", CycleRecall, 7, "VIDEO", {"videomux=26"},
        {W("net", "50 41 30 31 52 46 30 37 30 30 4E 54"), "pause 100"}, {"net", "no-admin"});
    // These loops add one row per left-out entry, tagged with its key; each runs under its
    // family's own signal and expects an empty plan.
    for (const char* other : {"videomux=27", "videomux=76"})
        add(QByteArray("cycle recall leaves out ").append(other).constData(), CycleRecall, 7, "VIDEO", {other}, {});
    for (const char* other : {"vgamux=21", "vgamux=66"})
        add(QByteArray("cycle recall leaves out ").append(other).constData(), CycleRecall, 7, "RGB", {other}, {});
    for (const char* other : {"dvimux=2", "dvimux=23", "dvimux=26", "dvimux=28"})
        add(QByteArray("cycle recall leaves out ").append(other).constData(), CycleRecall, 7, "DVI", {other}, {});
    add("cycle recall leaves out FLW", CycleRecall, 7, "HDMI", {"HDMImux=35"}, {});
    // An HDMI entry under RGB sends nothing, so a cycle-recall entry also needs its family's
    // signal.
    add("cycle recall needs the family's signal", CycleRecall, 7, "RGB", {"HDMImux=4"}, {});
}

void TestPresets::operations()
{
    check();
}

// QTEST_GUILESS_MAIN runs every slot without a GUI application; the moc include supplies the code
// for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
