// What each signal-type name means to the three places that ask: the matrix
// family an execute switches, the output map it selects, and the set of
// channel names its channel boxes show.

#include "matrix/family.h"
#include "matrix/outputmaps.h"
#include "wall/channelnames.h"
#include "wall/signalcodes.h"
#include "wall/unitmodels.h"

#include <QSet>
#include <QTest>

using namespace qv;
using matrix::Family;

namespace {

constexpr int kNone = -1;

struct Meaning {
    const char* name;
    Family family;
    int map;  // MapId, or kNone: the current map stays
    int set;  // ChannelNameSet, or kNone: no names
};

constexpr int Av = int(MapId::Av), VgaMap = int(MapId::Vga), DviMap = int(MapId::Dvi), HdmiMap = int(MapId::Hdmi);
constexpr int VideoSet = int(ChannelNameSet::Video), RgbSet = int(ChannelNameSet::Rgb),
              DviSet = int(ChannelNameSet::Dvi), HdmiSet = int(ChannelNameSet::Hdmi);

// Every name the program offers or codes, and the spellings that must not match.
const Meaning kMeanings[] = {
    {"VIDEO", Family::Video, Av, VideoSet},
    {"V1", Family::Video, kNone, kNone},
    {"V2", Family::Video, kNone, kNone},
    {"V3", Family::Video, kNone, kNone},
    {"V4", Family::Video, kNone, kNone},
    {"4IN1", Family::Video, kNone, kNone},
    {"YPbPr", Family::Video, kNone, kNone},
    {"YPBPR", Family::Video, kNone, kNone},  // the signal-code slot's spelling
    {"ypbpr", Family::Video, kNone, kNone},  // the one name matched without case
    {"RGB", Family::Vga, VgaMap, RgbSet},
    {"VGA", Family::Vga, kNone, kNone},
    {"RGBHV", Family::Vga, kNone, kNone},
    {"DVI", Family::Dvi, DviMap, DviSet},
    {"HDMI", Family::Hdmi, HdmiMap, HdmiSet},
    {"SDI", Family::Sdi, kNone, kNone},
    {"SV", Family::None, kNone, kNone},
    {"AV", Family::None, kNone, kNone},
    {"AV2", Family::None, kNone, kNone},
    {"YUV", Family::None, kNone, kNone},
    {"ExtDVI", Family::None, kNone, kNone},
    {"FLW_LINK", Family::None, kNone, kNone},
    {"video", Family::None, kNone, kNone},
    {"Video", Family::None, kNone, kNone},
    {"v1", Family::None, kNone, kNone},
    {"4in1", Family::None, kNone, kNone},
    {"rgb", Family::None, kNone, kNone},
    {"vga", Family::None, kNone, kNone},
    {"RGBhv", Family::None, kNone, kNone},
    {"dvi", Family::None, kNone, kNone},
    {"Hdmi", Family::None, kNone, kNone},
    {"sdi", Family::None, kNone, kNone},
    {"", Family::None, kNone, kNone},
    {" VIDEO", Family::None, kNone, kNone},
    {"VIDEO ", Family::None, kNone, kNone},
    {"YPbPr ", Family::None, kNone, kNone},
    {"7", Family::None, kNone, kNone},
};

}  // namespace

class TestSignalNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void meanings_data();
    void meanings();
    void everyKnownNameIsInTheTable();
};

void TestSignalNames::meanings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("map");
    QTest::addColumn<int>("set");
    for (const Meaning& m : kMeanings)
        QTest::newRow(*m.name ? m.name : "(empty)") << QString::fromLatin1(m.name) << int(m.family) << m.map << m.set;
}

void TestSignalNames::meanings()
{
    QFETCH(QString, name);
    QFETCH(int, family);
    QFETCH(int, map);
    QFETCH(int, set);
    QCOMPARE(int(matrix::familyOfSignal(name)), family);
    const auto chosenMap = matrix::mapForSignal(name);
    QCOMPARE(chosenMap ? int(*chosenMap) : kNone, map);
    const auto chosenSet = wall::channelNameSetOf(name);
    QCOMPARE(chosenSet ? int(*chosenSet) : kNone, set);
}

// A name added to a model's list or to the signal codes must get a row above.
void TestSignalNames::everyKnownNameIsInTheTable()
{
    QSet<QString> listed;
    for (const Meaning& m : kMeanings)
        listed.insert(QString::fromLatin1(m.name));
    QStringList known{QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("RGBHV"),
                      QStringLiteral("YUV")};  // the loop-through page's box
    QList<std::optional<wall::Model>> models{std::nullopt};
    for (int k = 0; k < wall::kModelCount; ++k) {
        known << wall::signalList(wall::Model(k));
        models << wall::Model(k);
    }
    for (const auto& model : models) {
        const wall::SignalCodes codes(model);
        for (const QString& slot : codes.slots())
            known << slot;
    }
    for (const QString& name : known)
        QVERIFY2(listed.contains(name), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestSignalNames)
#include "tst_signalnames.moc"
