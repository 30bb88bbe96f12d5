#include "matrix/presets.h"

#include <QTest>

using namespace qv;
using namespace qv::matrix;

Q_DECLARE_METATYPE(qv::matrix::PresetOp)

namespace {

constexpr PresetOp VideoSave = PresetOp::VideoSave;
constexpr PresetOp VideoRecall = PresetOp::VideoRecall;
constexpr PresetOp OtherSave = PresetOp::OtherSave;
constexpr PresetOp OtherRecall = PresetOp::OtherRecall;
constexpr PresetOp SignalSave = PresetOp::SignalSave;
constexpr PresetOp SignalRecall = PresetOp::SignalRecall;

// Settings are cfg.ini keys; "text:FAMILY=TEXT" types a text into a list
// box with no row picked. Flags: "admin", "net" (with a client), "noclient".
SwitchContext contextFor(const QString& signal, const QStringList& settings, const QString& flags, int channel)
{
    SwitchContext ctx;
    ctx.signalName = signal;
    ctx.channelPosition = channel;
    for (const QString& kv : settings) {
        const qsizetype eq = kv.indexOf(u'=');
        if (kv.startsWith(QLatin1String("text:"))) {
            const QString family = kv.mid(5, eq - 5);
            const Family f = family == u"video" ? Family::Video
                             : family == u"vga" ? Family::Vga
                             : family == u"dvi" ? Family::Dvi
                                                : Family::Hdmi;
            ctx.settings.pick(f, -1);
            ctx.settings.text[int(f)] = kv.mid(eq + 1);
        } else if (!ctx.settings.setKey(kv.left(eq), kv.mid(eq + 1))) {
            qFatal("bad setting in test data: %s", qPrintable(kv));
        }
    }
    ctx.link.superAdmin = flags.contains(QLatin1String("admin"));
    if (flags.contains(QLatin1String("net")) || flags.contains(QLatin1String("noclient"))) {
        ctx.link.mode = LinkMode::Network;
        ctx.link.networkClient = !flags.contains(QLatin1String("noclient"));
    }
    return ctx;
}

QStringList sent(const char* port, const QString& hex)
{
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port), hex),
            QStringLiteral("log ") + QString(hex).replace(u' ', u',')};
}
QStringList sentText(const char* port, const QString& hex, const QString& text)
{
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port), hex), QStringLiteral("log ") + text};
}
QStringList written(const char* port, const QString& hex)
{
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port), hex)};
}

// The IDs every case starts from; each case adds its list positions.
const QStringList kIds{"video_id=01", "vga_id=02", "dvi_id=05", "HDMI_id=03"};

}  // namespace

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
    QTest::addColumn<PresetOp>("op");
    QTest::addColumn<int>("scene");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QStringList>("plan");
}

void TestPresets::check()
{
    QFETCH(PresetOp, op);
    QFETCH(int, scene);
    QFETCH(QString, signal);
    QFETCH(QStringList, settings);
    QFETCH(QString, flags);
    QFETCH(int, channel);
    QFETCH(QStringList, plan);
    Plan p;
    buildPreset(p, contextFor(signal, kIds + settings, flags, channel), op, scene);
    QCOMPARE(p.toLines(), plan);
}

namespace {
void add(const char* name, PresetOp op, int scene, const char* signal, const QStringList& settings,
         const QString& flags, const QStringList& plan, int channel = 0)
{
    QTest::newRow(name) << op << scene << QString::fromUtf8(signal) << settings << flags << channel << plan;
}
}  // namespace

// Video matrix ID "01" unless a case says otherwise.
void TestPresets::video_data()
{
    columns();
    add("2 ACV save", VideoSave, 12, "VIDEO", {"videomux=2"}, "admin", sent("video", "F2 01 13 0C 00 00 20"));
    add("2 ACV recall", VideoRecall, 12, "VIDEO", {"videomux=2"}, "admin", sent("video", "F2 01 14 0C 00 00 21"));
    add("2 ACV sum wraps", VideoSave, 16, "VIDEO", {"videomux=2", "video_id=240"}, "admin",
        sent("video", "F2 F0 13 10 00 00 13"));
    add("2 ACV without the super administrator", VideoSave, 12, "VIDEO", {"videomux=2"}, "",
        written("video", "F2 01 13 0C 00 00 20"));
    add("2 ACV stays on its port on a network link", VideoSave, 12, "VIDEO", {"videomux=2"}, "net",
        written("video", "F2 01 13 0C 00 00 20"));
    add("2 ACV ID not a number", VideoSave, 12, "VIDEO", {"videomux=2", "video_id=1a"}, "admin",
        {QStringLiteral("error '1a' is not a valid integer value (视频矩阵ID video_id)")});
    add("6 AV01 save", VideoSave, 3, "VIDEO", {"videomux=6"}, "admin", sent("video", "96 01 11 03 00 03 AE"));
    add("6 AV01 recall", VideoRecall, 3, "VIDEO", {"videomux=6"}, "admin", sent("video", "96 01 15 03 00 03 B2"));
    add("6 AV01 sum wraps", VideoSave, 16, "VIDEO", {"videomux=6", "video_id=0x70"}, "admin",
        sent("video", "96 70 11 03 00 10 2A"));
    add("13 JC-AV save", VideoSave, 7, "VIDEO", {"videomux=13"}, "admin",
        sentText("video", "30 31 50 53 37 21", "01PS7!"));
    add("13 JC-AV recall", VideoRecall, 7, "VIDEO", {"videomux=13"}, "admin",
        sentText("video", "30 31 50 4C 37 21", "01PL7!"));
    add("13 JC-AV ID as typed", VideoSave, 7, "VIDEO", {"videomux=13", "video_id=A1"}, "admin",
        sentText("video", "41 31 50 53 37 21", "A1PS7!"));
    add("18 baxall2 save", VideoSave, 16, "VIDEO", {"videomux=18"}, "admin", sent("video", "F2 00 10 28 00 04 00 3C"));
    add("18 baxall2 recall", VideoRecall, 16, "VIDEO", {"videomux=18"}, "admin",
        sent("video", "F2 00 10 28 00 00 00 38"));
    add("77 SISO save", VideoSave, 5, "VIDEO", {"videomux=77"}, "admin", sent("video", "F2 00 05 28 00 04 00 29"));
    add("77 SISO recall", VideoRecall, 5, "VIDEO", {"videomux=77"}, "admin", sent("video", "F2 00 05 28 00 00 00 2D"));
    add("Creator save", VideoSave, 9, "VIDEO", {"videomux=28"}, "admin",
        sentText("video", "53 61 76 65 39 2E", "Save9."));
    add("Creator recall", VideoRecall, 9, "VIDEO", {"videomux=28"}, "admin",
        sentText("video", "52 65 63 61 6C 6C 39 2E", "Recall9."));
    add("Creator typed with nothing picked", VideoSave, 9, "VIDEO", {"text:video=Creator"}, "admin",
        sentText("video", "53 61 76 65 39 2E", "Save9."));
    add("Creator no scene", VideoRecall, 0, "VIDEO", {"videomux=28"}, "admin",
        sentText("video", "52 65 63 61 6C 6C 30 2E", "Recall0."));
    add("31 save", VideoSave, 4, "VIDEO", {"videomux=31"}, "admin", sent("video", "BB 06 02 04 00 00 00 C7"));
    add("31 recall", VideoRecall, 4, "VIDEO", {"videomux=31"}, "admin", sent("video", "BB 06 01 04 00 00 00 C6"));
    add("48 AV-18 save", VideoSave, 11, "VIDEO", {"videomux=48"}, "admin",
        sentText("video", "2A 50 53 31 31 21", "*PS11!"));
    add("48 AV-18 recall", VideoRecall, 11, "VIDEO", {"videomux=48"}, "admin",
        sentText("video", "2A 50 4C 31 31 21", "*PL11!"));
    add("49 ZUL-AV save", VideoSave, 6, "VIDEO", {"videomux=49"}, "admin", sent("video", "FF 01 06 02 06 AA"));
    add("49 ZUL-AV recall", VideoRecall, 6, "VIDEO", {"videomux=49"}, "admin", sent("video", "FF 01 06 01 06 AA"));
    add("52 AV-21 save", VideoSave, 12, "VIDEO", {"videomux=52"}, "admin",
        sent("video", "02 30 32 77 31 35 30 45 30 43 03") + QStringList{"pause 200"}
            + sent("video", "02 30 32 6B 32 39 30 36 30 43 03"));
    add("52 AV-21 recall", VideoRecall, 16, "VIDEO", {"videomux=52"}, "admin",
        sent("video", "02 30 32 77 31 35 30 45 31 30 03") + QStringList{"pause 200"}
            + sent("video", "02 30 32 6B 32 41 30 36 31 30 03"));
    add("55 save on the RGB/DVI port", VideoSave, 8, "VIDEO", {"videomux=55"}, "admin",
        sentText("rgbdvi", "53 41 56 45 38", "SAVE8"));
    add("55 recall", VideoRecall, 8, "VIDEO", {"videomux=55"}, "admin", sentText("rgbdvi", "43 41 4C 4C 38", "CALL8"));
    add("56 Andy save", VideoSave, 5, "VIDEO", {"videomux=56"}, "admin", sent("video", "F2 01 13 05 00 00 54 00"));
    add("56 Andy recall", VideoRecall, 5, "VIDEO", {"videomux=56"}, "admin", sent("video", "F2 01 14 05 00 00 57 00"));
    add("70 AV-35 save", VideoSave, 2, "VIDEO", {"videomux=70"}, "admin", sent("video", "A5 05 00 16 02 00 01 1E"), 4);
    add("70 AV-35 recall", VideoRecall, 2, "VIDEO", {"videomux=70"}, "admin", sent("video", "A5 05 00 17 02 00 01 1F"),
        4);
    add("70 AV-35 high channel, sum wraps", VideoSave, 16, "VIDEO", {"videomux=70", "video_id=0xF0"}, "admin",
        sent("video", "A5 2C 01 16 10 00 F0 43"), 299);
    add("71 AV-36 save", VideoSave, 2, "VIDEO", {"videomux=71"}, "admin", sent("video", "FF 05 00 16 02 01 01 1F"), 4);
    add("71 AV-36 recall", VideoRecall, 2, "VIDEO", {"videomux=71"}, "admin", sent("video", "FF 05 00 17 02 01 01 20"),
        4);
    add("71 AV-36 sum wraps", VideoSave, 16, "VIDEO", {"videomux=71"}, "admin",
        sent("video", "FF F0 00 16 10 01 01 18"),
        239);
    add("26 flowvia recall, V2, serial", SignalRecall, 7, "V2", {"videomux=26"}, "",
        written("video", "50 41 30 31 52 46 30 37 30 30 4E 54"));
    add("26 flowvia recall, V2, network", SignalRecall, 7, "V2", {"videomux=26"}, "net admin",
        QStringList{"write net 50 41 30 31 52 46 30 37 30 30 4E 54", "pause 100", "log PA01RF0700NT"});
    add("26 flowvia network without a client", SignalRecall, 7, "V2", {"videomux=26"}, "noclient admin", {});
    add("26 flowvia save", SignalSave, 7, "VIDEO", {"videomux=26"}, "admin",
        sentText("video", "50 41 30 31 53 46 30 37 30 30 4E 54", "PA01SF0700NT"));
    add("27 flowvia-T save", SignalSave, 12, "V4", {"videomux=27"}, "admin",
        sentText("video", "50 41 30 31 53 46 31 32 30 30 4E 54", "PA01SF1200NT"));
    add("27 flowvia-T recall", SignalRecall, 12, "V3", {"videomux=27"}, "admin",
        sentText("video", "50 41 30 31 52 46 31 32 30 30 4E 54", "PA01RF1200NT"));
    add("76 COOLCOLPR2 save", SignalSave, 3, "V1", {"videomux=76"}, "admin", sent("rgbdvi", "FF 01 06 02 03 AA"));
    add("76 COOLCOLPR2 recall", SignalRecall, 3, "VIDEO", {"videomux=76"}, "admin",
        sent("rgbdvi", "FF 01 06 01 03 AA"));
}

void TestPresets::video()
{
    check();
}

// VGA matrix ID "02", signal "RGB" unless a case says otherwise.
void TestPresets::vga_data()
{
    columns();
    add("CREATEK save", OtherSave, 5, "RGB", {"vgamux=0"}, "admin",
        sentText("rgbdvi", "53 61 76 65 30 35 2E", "Save05."));
    add("CREATEK recall", OtherRecall, 5, "RGB", {"vgamux=0"}, "admin",
        sentText("rgbdvi", "52 65 63 61 6C 6C 30 35 2E", "Recall05."));
    add("CREATEK typed with nothing picked", OtherRecall, 5, "RGB", {"text:vga=CREATEK"}, "admin",
        sentText("rgbdvi", "52 65 63 61 6C 6C 30 35 2E", "Recall05."));
    add("CREATEK needs RGB, not VGA", OtherSave, 5, "VGA", {"vgamux=0"}, "admin", {});
    add("2 VGA01 save", OtherSave, 3, "RGB", {"vgamux=2"}, "admin", sent("rgbdvi", "96 02 11 03 00 03 AF"));
    add("2 VGA01 recall", OtherRecall, 3, "RGB", {"vgamux=2"}, "admin", sent("rgbdvi", "96 02 15 03 00 03 B3"));
    add("3 VGA02 save", OtherSave, 10, "RGB", {"vgamux=3"}, "admin", sent("rgbdvi", "96 02 11 03 00 0A B6"));
    add("3 VGA02 recall", OtherRecall, 10, "RGB", {"vgamux=3"}, "admin", sent("rgbdvi", "96 02 15 03 00 0A BA"));
    add("25 VGA-08 save, sum wraps", OtherSave, 16, "RGB", {"vgamux=25", "vga_id=0x70"}, "admin",
        sent("rgbdvi", "96 70 11 03 00 10 2A"));
    add("25 VGA-08 recall, sum wraps", OtherRecall, 16, "RGB", {"vgamux=25", "vga_id=0x70"}, "admin",
        sent("rgbdvi", "96 70 15 03 00 10 2E"));
    add("8 JC-VGA save", OtherSave, 4, "RGB", {"vgamux=8"}, "admin",
        sentText("rgbdvi", "30 32 50 53 34 21", "02PS4!"));
    add("8 JC-VGA recall", OtherRecall, 4, "RGB", {"vgamux=8"}, "admin",
        sentText("rgbdvi", "30 32 50 4C 34 21", "02PL4!"));
    add("13 MK-S save", OtherSave, 4, "RGB", {"vgamux=13"}, "admin", sent("rgbdvi", "BB 03 02 06 04 55"));
    add("13 MK-S recall", OtherRecall, 4, "RGB", {"vgamux=13"}, "admin", sent("rgbdvi", "BB 03 02 04 04 55"));
    add("30 VGA-10 save", OtherSave, 13, "RGB", {"vgamux=30"}, "admin",
        sentText("rgbdvi", "3C 31 33 2C 53 3E", "<13,S>"));
    add("30 VGA-10 recall", OtherRecall, 13, "RGB", {"vgamux=30"}, "admin",
        sentText("rgbdvi", "3C 31 33 2C 52 3E", "<13,R>"));
    add("30 VGA-10 no scene", OtherSave, 0, "RGB", {"vgamux=30"}, "admin",
        sentText("rgbdvi", "3C 30 2C 53 3E", "<0,S>"));
    add("34 ZUL-VGA02 saves under any signal", OtherSave, 6, "VIDEO", {"vgamux=34"}, "admin",
        sent("rgbdvi", "FF 02 06 02 06 AA"));
    add("34 ZUL-VGA02 recalls under RGB only", OtherRecall, 6, "VIDEO", {"vgamux=34"}, "admin", {});
    add("34 ZUL-VGA02 recall", OtherRecall, 6, "RGB", {"vgamux=34"}, "admin", sent("rgbdvi", "FF 02 06 01 06 AA"));
    add("36 VGA-14 saves under any signal", OtherSave, 2, "DVI", {"vgamux=36"}, "admin",
        sentText("rgbdvi", "2A 50 53 32 21", "*PS2!"));
    add("36 VGA-14 recalls under RGB only", OtherRecall, 2, "DVI", {"vgamux=36"}, "admin", {});
    add("36 VGA-14 recall", OtherRecall, 2, "RGB", {"vgamux=36"}, "admin",
        sentText("rgbdvi", "2A 50 4C 32 21", "*PL2!"));
    add("38 tuochuang save", OtherSave, 7, "RGB", {"vgamux=38"}, "admin", sentText("rgbdvi", "30 37 4B", "07K"));
    add("38 tuochuang recall", OtherRecall, 7, "RGB", {"vgamux=38"}, "admin", sentText("rgbdvi", "30 37 50", "07P"));
    add("38 tuochuang no scene", OtherSave, 0, "RGB", {"vgamux=38"}, "admin", sentText("rgbdvi", "30 30 4B", "00K"));
    add("39 VGA_16 save", OtherSave, 16, "RGB", {"vgamux=39"}, "admin", sent("rgbdvi", "BB 06 02 10 00 00 00 D3"));
    add("39 VGA_16 recall", OtherRecall, 16, "RGB", {"vgamux=39"}, "admin", sent("rgbdvi", "BB 06 01 10 00 00 00 D2"));
    add("42 save under any signal", OtherSave, 3, "HDMI", {"vgamux=42"}, "admin",
        sentText("rgbdvi", "30 32 56 53 41 56 45 33", "02VSAVE3"));
    add("42 recall under any signal", OtherRecall, 3, "HDMI", {"vgamux=42"}, "admin",
        sentText("rgbdvi", "30 32 56 52 45 54 55 33", "02VRETU3"));
    add("50 save scene 9, k 03", OtherSave, 9, "RGB", {"vgamux=50"}, "admin", sent("rgbdvi", "96 02 11 03 00 09 B5"));
    add("50 save scene 10, k 04", OtherSave, 10, "RGB", {"vgamux=50"}, "admin",
        sent("rgbdvi", "96 02 11 04 00 0A B7"));
    add("50 recall scene 10", OtherRecall, 10, "RGB", {"vgamux=50"}, "admin", sent("rgbdvi", "96 02 15 04 00 0A BB"));
    add("55 save", OtherSave, 5, "RGB", {"vgamux=55"}, "admin",
        sentText("rgbdvi", "5E 53 41 56 30 30 35 24", "^SAV005$"));
    add("55 recall", OtherRecall, 5, "RGB", {"vgamux=55"}, "admin",
        sentText("rgbdvi", "5E 4D 4F 44 30 30 35 24", "^MOD005$"));
    add("55 no scene", OtherSave, 0, "RGB", {"vgamux=55"}, "admin",
        sentText("rgbdvi", "5E 53 41 56 30 30 30 24", "^SAV000$"));
    add("58 coolcolor save", OtherSave, 1, "RGB", {"vgamux=58"}, "admin",
        sentText("rgbdvi", "53 41 56 45 31", "SAVE1"));
    add("58 coolcolor recall", OtherRecall, 1, "RGB", {"vgamux=58"}, "admin",
        sentText("rgbdvi", "43 41 4C 4C 31", "CALL1"));
    add("60 VGA-31 save on the video port", OtherSave, 2, "RGB", {"vgamux=60"}, "admin",
        sent("video", "FF 05 00 16 02 01 01 1F"), 4);
    add("60 VGA-31 recall", OtherRecall, 2, "RGB", {"vgamux=60"}, "admin", sent("video", "FF 05 00 17 02 01 01 20"), 4);
    add("20 flowvia save", SignalSave, 3, "RGB", {"vgamux=20"}, "admin",
        sentText("video", "50 56 30 32 53 46 30 33 30 30 4E 54", "PV02SF0300NT"));
    add("20 flowvia recall", SignalRecall, 3, "RGB", {"vgamux=20"}, "admin",
        sentText("video", "50 56 30 32 52 46 30 33 30 30 4E 54", "PV02RF0300NT"));
    add("21 flowvia-T save, network", SignalSave, 3, "RGB", {"vgamux=21"}, "net admin",
        QStringList{"write net 50 56 30 32 53 46 30 33 30 30 4E 54", "pause 100", "log PV02SF0300NT"});
    add("21 flowvia-T recall, network", SignalRecall, 3, "RGB", {"vgamux=21"}, "net",
        QStringList{"write net 50 56 30 32 52 46 30 33 30 30 4E 54", "pause 100"});
    add("66 COOLCOLPR2 save on the video port", SignalSave, 3, "RGB", {"vgamux=66"}, "admin",
        sent("video", "FF 02 06 02 03 AA"));
    add("66 COOLCOLPR2 recall", SignalRecall, 3, "RGB", {"vgamux=66"}, "admin", sent("video", "FF 02 06 01 03 AA"));
}

void TestPresets::vga()
{
    check();
}

// DVI matrix ID "05", HDMI ID "03".
void TestPresets::dviHdmi_data()
{
    columns();
    add("dvi 1 flowvia save is a B row", OtherSave, 4, "DVI", {"dvimux=1"}, "admin",
        sentText("rgbdvi", "50 44 30 35 53 46 30 34 30 30 4E 54", "PD05SF0400NT"));
    add("dvi 1 flowvia recall is an S row", SignalRecall, 4, "DVI", {"dvimux=1"}, "admin",
        sentText("rgbdvi", "50 44 30 35 52 46 30 34 30 30 4E 54", "PD05RF0400NT"));
    add("dvi 1 flowvia recall network", SignalRecall, 4, "DVI", {"dvimux=1"}, "net admin",
        QStringList{"write net 50 44 30 35 52 46 30 34 30 30 4E 54", "pause 100", "log PD05RF0400NT"});
    add("dvi 1 flowvia no B recall", OtherRecall, 4, "DVI", {"dvimux=1"}, "admin", {});
    add("dvi 1 flowvia no S save", SignalSave, 4, "DVI", {"dvimux=1"}, "admin", {});
    add("dvi 2 flowvia-T save on the video port", SignalSave, 4, "DVI", {"dvimux=2"}, "admin",
        sentText("video", "50 44 30 35 53 46 30 34 30 30 4E 54", "PD05SF0400NT"));
    add("dvi 2 flowvia-T recall", SignalRecall, 4, "DVI", {"dvimux=2"}, "admin",
        sentText("video", "50 44 30 35 52 46 30 34 30 30 4E 54", "PD05RF0400NT"));
    add("DVI-04 save", OtherSave, 14, "DVI", {"dvimux=4"}, "admin",
        sentText("rgbdvi", "53 61 76 65 31 34 2E", "Save14."));
    add("DVI-04 recall", OtherRecall, 14, "DVI", {"dvimux=4"}, "admin",
        sentText("rgbdvi", "52 65 63 61 6C 6C 31 34 2E", "Recall14."));
    add("DVI-04 typed with nothing picked", OtherSave, 14, "DVI", {"text:dvi=DVI-04"}, "admin",
        sentText("rgbdvi", "53 61 76 65 31 34 2E", "Save14."));
    add("DVI-04 needs the signal DVI", OtherSave, 14, "HDMI", {"dvimux=4"}, "admin", {});
    add("dvi 9 DVI-08 save", OtherSave, 6, "DVI", {"dvimux=9"}, "admin",
        sentText("rgbdvi", "23 31 30 33 53 30 36", "#103S06"));
    add("dvi 9 DVI-08 recall", OtherRecall, 6, "DVI", {"dvimux=9"}, "admin",
        sentText("rgbdvi", "23 31 30 33 43 30 36", "#103C06"));
    add("dvi 10 DVI-09 save", OtherSave, 6, "DVI", {"dvimux=10"}, "admin",
        sentText("rgbdvi", "5B 53 41 56 45 2C 30 35 2C 36 5D", "[SAVE,05,6]"));
    add("dvi 10 DVI-09 recall", OtherRecall, 6, "DVI", {"dvimux=10"}, "admin",
        sentText("rgbdvi", "5B 43 41 4C 4C 2C 30 35 2C 36 5D", "[CALL,05,6]"));
    add("dvi 15 DJ save", OtherSave, 6, "DVI", {"dvimux=15"}, "admin", sentText("rgbdvi", "53 41 56 45 36", "SAVE6"));
    add("dvi 15 DJ recall", OtherRecall, 6, "DVI", {"dvimux=15"}, "admin",
        sentText("rgbdvi", "43 41 4C 4C 36", "CALL6"));
    add("dvi 23 DVI-21 save", SignalSave, 6, "DVI", {"dvimux=23"}, "admin",
        sentText("video", "50 56 30 35 53 46 30 36 30 30 4E 54", "PV05SF0600NT"));
    add("dvi 23 DVI-21 recall, network", SignalRecall, 6, "DVI", {"dvimux=23"}, "net admin",
        QStringList{"write net 50 56 30 35 52 46 30 36 30 30 4E 54", "pause 100", "log PV05RF0600NT"});
    add("dvi 24 SISO save", OtherSave, 6, "DVI", {"dvimux=24"}, "admin", sent("rgbdvi", "F2 00 06 28 05 04 00 2F"));
    add("dvi 24 SISO recall", OtherRecall, 6, "DVI", {"dvimux=24"}, "admin", sent("rgbdvi", "F2 00 06 28 05 00 00 2B"));
    add("dvi 26 DVI-22 save scene 12", SignalSave, 12, "DVI", {"dvimux=26"}, "admin",
        sent("rgbdvi", "FF 05 11 01 00 AA"));
    add("dvi 26 DVI-22 save scene 9", SignalSave, 9, "DVI", {"dvimux=26"}, "admin",
        sent("rgbdvi", "FF 05 11 09 00 AA"));
    add("dvi 26 DVI-22 recall scene 9", SignalRecall, 9, "DVI", {"dvimux=26"}, "admin",
        sent("rgbdvi", "FF 05 21 09 00 AA"));
    add("dvi 26 DVI-22 recall scene 10", SignalRecall, 10, "DVI", {"dvimux=26"}, "admin",
        sent("rgbdvi", "FF 05 21 01 00 AA"));
    add("dvi 28 COOLCOLPR2 save", SignalSave, 6, "DVI", {"dvimux=28"}, "admin", sent("rgbdvi", "FF 05 06 02 06 AA"));
    add("dvi 28 COOLCOLPR2 recall", SignalRecall, 6, "DVI", {"dvimux=28"}, "admin",
        sent("rgbdvi", "FF 05 06 01 06 AA"));

    add("hdmi 4 flowvia save is a B row", OtherSave, 8, "HDMI", {"HDMImux=4"}, "admin",
        sentText("rgbdvi", "50 48 30 33 53 46 30 38 30 30 4E 54", "PH03SF0800NT"));
    add("hdmi 4 flowvia recall is an S row", SignalRecall, 8, "HDMI", {"HDMImux=4"}, "admin",
        sentText("rgbdvi", "50 48 30 33 52 46 30 38 30 30 4E 54", "PH03RF0800NT"));
    add("hdmi 5 flowvia-T save", SignalSave, 8, "HDMI", {"HDMImux=5"}, "admin",
        sentText("rgbdvi", "50 48 30 33 53 46 30 38 30 30 4E 54", "PH03SF0800NT"));
    add("hdmi 5 flowvia-T has no recall", SignalRecall, 8, "HDMI", {"HDMImux=5"}, "admin", {});
    add("hdmi 5 flowvia-T has no B recall either", OtherRecall, 8, "HDMI", {"HDMImux=5"}, "admin", {});
    add("hdmi 6 HDMI-05 save", OtherSave, 8, "HDMI", {"HDMImux=6"}, "admin",
        sentText("rgbdvi", "5B 53 41 56 45 2C 30 33 2C 38 5D", "[SAVE,03,8]"));
    add("hdmi 6 HDMI-05 recall", OtherRecall, 8, "HDMI", {"HDMImux=6"}, "admin",
        sentText("rgbdvi", "5B 43 41 4C 4C 2C 30 33 2C 38 5D", "[CALL,03,8]"));
    add("hdmi 11 HDMI-09 save", OtherSave, 8, "HDMI", {"HDMImux=11"}, "admin",
        sent("rgbdvi", "F2 00 08 28 03 04 00 27"));
    add("hdmi 11 HDMI-09 recall", OtherRecall, 8, "HDMI", {"HDMImux=11"}, "admin",
        sent("rgbdvi", "F2 00 08 28 03 00 00 23"));
    add("hdmi 15 HDMI-13 save", OtherSave, 8, "HDMI", {"HDMImux=15"}, "admin",
        sentText("rgbdvi", "50 56 30 33 53 46 30 38 30 30 4E 54", "PV03SF0800NT"));
    add("hdmi 15 HDMI-13 recall", SignalRecall, 8, "HDMI", {"HDMImux=15"}, "admin",
        sentText("rgbdvi", "50 56 30 33 52 46 30 38 30 30 4E 54", "PV03RF0800NT"));
    add("hdmi 16 HDMI-14 save", OtherSave, 8, "HDMI", {"HDMImux=16"}, "admin",
        sentText("rgbdvi", "30 33 56 53 41 56 45 38", "03VSAVE8"));
    add("hdmi 16 HDMI-14 recall", OtherRecall, 8, "HDMI", {"HDMImux=16"}, "admin",
        sentText("rgbdvi", "30 33 56 52 45 54 55 38", "03VRETU8"));
    add("hdmi 19 coolcolor save", OtherSave, 8, "HDMI", {"HDMImux=19"}, "admin",
        sentText("rgbdvi", "53 41 56 45 38", "SAVE8"));
    add("hdmi 19 coolcolor recall", OtherRecall, 8, "HDMI", {"HDMImux=19"}, "admin",
        sentText("rgbdvi", "43 41 4C 4C 38", "CALL8"));
    add("hdmi 35 FLW recall", SignalRecall, 8, "HDMI", {"HDMImux=35"}, "admin",
        sentText("rgbdvi", "50 48 30 33 52 46 30 38 30 30 4E 54", "PH03RF0800NT"));
    add("hdmi 35 FLW has no save", SignalSave, 8, "HDMI", {"HDMImux=35"}, "admin", {});
    add("hdmi 35 FLW has no B save either", OtherSave, 8, "HDMI", {"HDMImux=35"}, "admin", {});
}

void TestPresets::dviHdmi()
{
    check();
}

// Which families an operation covers, their order, and what stops it.
void TestPresets::operations_data()
{
    columns();
    add("video save needs VIDEO", VideoSave, 12, "V1", {"videomux=2"}, "admin", {});
    add("S rows go with any video name", SignalSave, 7, "V1", {"videomux=26"}, "",
        written("video", "50 41 30 31 53 46 30 37 30 30 4E 54"));
    add("YPbPr is no preset signal", SignalSave, 7, "YPbPr", {"videomux=26"}, "admin", {});
    add("video save ignores the other lists", VideoSave, 3, "VIDEO", {"videomux=0", "vgamux=42"}, "admin", {});
    add("other save ignores the video list", OtherSave, 3, "VIDEO", {"videomux=2"}, "admin", {});
    add("other save: VGA before DVI", OtherSave, 3, "DVI", {"vgamux=42", "dvimux=15"}, "admin",
        sentText("rgbdvi", "30 32 56 53 41 56 45 33", "02VSAVE3") + sentText("rgbdvi", "53 41 56 45 33", "SAVE3"));
    add("other save: VGA before HDMI", OtherSave, 3, "HDMI", {"vgamux=34", "HDMImux=19"}, "admin",
        sent("rgbdvi", "FF 02 06 02 03 AA") + sentText("rgbdvi", "53 41 56 45 33", "SAVE3"));
    add("a bad ID stops the rest of the operation", OtherSave, 3, "DVI", {"vgamux=34", "vga_id=zz", "dvimux=15"},
        "admin", {QStringLiteral("error 'zz' is not a valid integer value (VGA矩阵ID vga_id)")});
    add("nothing picked sends nothing", OtherSave, 3, "HDMI", {"HDMImux=-1"}, "admin", {});
    add("a typed text that is no list text sends nothing", VideoSave, 3, "VIDEO", {"text:video=creator"}, "admin", {});
}

void TestPresets::operations()
{
    check();
}

QTEST_GUILESS_MAIN(TestPresets)
#include "tst_presets.moc"
