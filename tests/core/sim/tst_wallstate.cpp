/*
 * Checks the simulated video wall. Hex frames are decoded, applied to a WallState and judged four
 * ways: by the sentence apply returns, by per-unit state read through the local field helper, by
 * subtitle text assembled across frames, and by the text report. The fixed replies of queryReply
 * are checked as well. Every input passes through frame, so undecodable bytes still reach
 * WallState, marked as such. Checks write units as "column,row", and the expectations show the
 * address byte carrying the column in its high nibble and the row in its low one, so 0x32 is
 * column 3, row 2.
 */
#include "sim/queryreply.h"
#include "sim/wallstate.h"

#include <QTest>

using namespace qv::sim;

namespace {

// Spaces are removed before QByteArray::fromHex so the tables can group bytes. When decodeFrame
// rejects the bytes, the kind is forced to Undecodable, which apply reports as "undecodable" (the
// garbage row).
Decoded frame(const QString& hexText)
{
    const QByteArray bytes = QByteArray::fromHex(hexText.toLatin1().replace(' ', ""));
    Decoded d;
    d.bytes = bytes;
    if (!decodeFrame(bytes, &d.kind))
        d.kind = Decoded::Kind::Undecodable;
    return d;
}

// "power", "source", "frozen", "saved", "recalled", "shown", "setting 0x31", "colour 0x3D"
QString field(const UnitState& u, const QString& name)
{
    // power is optional: unset prints "-", which is also what a power value other than 0 or 1
    // leaves behind.
    if (name == "power")
        return !u.power ? "-" : *u.power ? "on" : "off";
    if (name == "source")
        return QString::number(u.source);
    if (name == "frozen")
        return u.frozen ? "yes" : "no";
    if (name == "saved")
        return QString::number(u.sceneSaved);
    if (name == "recalled")
        return QString::number(u.sceneRecalled);
    if (name == "shown")
        return QString::number(u.sceneShown);
    // For names like "setting 0x31" or "colour 0x3D", the part after the first space is parsed as
    // base 16. Names starting with "colour" read the colour table and all others read the settings
    // map; an absent command prints "none", so a check can show that a frame did not land in the
    // other map.
    const int command = name.section(u' ', 1).toInt(nullptr, 16);
    const QMap<int, int>& map = name.startsWith("colour") ? u.colourTable : u.settings;
    return map.contains(command) ? QString::number(map[command]) : "none";
}

}  // namespace

class TestWallState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void meaning_data();
    void meaning();
    void stateAfterFrames_data();
    void stateAfterFrames();
    void subtitles_data();
    void subtitles();
    void reportShowsTheGrid();
    void sourceNamesFollowTheModel_data();
    void sourceNamesFollowTheModel();
    void queriesHaveFixedReplies_data();
    void queriesHaveFixedReplies();
};

// Each row pairs a raw frame with the exact sentence apply returns on a 3 x 3 wall. A second
// address byte 0xFF after 0x11 means the whole wall, and EE FF means the front end.
void TestWallState::meaning_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("block") << "D5 11 32 20 02 AA" << QStringLiteral("units 1,1–3,2: source 2 (RGB)");
    QTest::newRow("whole wall") << "D5 11 FF 10 01 AA" << "whole wall: power on";
    QTest::newRow("front end") << "D5 EE FF 31 01 AA" << "front end (all units): brightness step 1";
    // FF FF names unit 15,15, beyond a 3 x 3 wall; the sentence is still produced, with a note
    // instead of a failure.
    QTest::newRow("one unit outside this wall") << "D5 FF FF 10 00 AA"
                                                << "unit 15,15: power off (no unit of this 3 x 3 wall)";
    QTest::newRow("freeze") << "D5 22 22 5C 01 AA" << "unit 2,2: freeze";
    QTest::newRow("scene recall") << "D5 11 FF A1 03 AA" << "whole wall: recall scene 3";
    // A low nibble of 0 is no unit address, so the first byte is shown as a raw range 0x10–0x33.
    QTest::newRow("address with row 0") << "D5 10 33 10 01 AA"
                                        << QStringLiteral("range 0x10–0x33 (no unit address): power on (no unit of this 3 x 3 wall)");
    QTest::newRow("command the program never sends") << "D5 11 33 99 07 AA" << QStringLiteral("units 1,1–3,3: command 0x99 value 7");
    QTest::newRow("colour table") << "C6 11 32 3D 05 AA" << QStringLiteral("colour table, units 1,1–3,2: colour-table cell 5");
    QTest::newRow("identification code") << "D5 55 55 55 AA 55" << "identification code: view";
    QTest::newRow("soft address") << "D5 12 34 ED 23 CB" << "soft address: the unit with codes 18/52 becomes row 2, column 3";
    QTest::newRow("soft address off") << "D5 12 34 ED 20 CB" << "soft address off for the unit with codes 18/52";
    // A subtitle frame is 15 bytes. The second byte is the text offset (0 here, so bytes 0–11),
    // and the last byte is the offset plus the twelve text bytes modulo 256: 0x41 + 0x42 = 0x83.
    QTest::newRow("subtitle text") << "37 00 41 00 42 00 00 00 00 00 00 00 00 00 83"
                                   << QStringLiteral("subtitle text bytes 0–11: \"AB\"");
    // A summary (offset byte 0xFF) lists the checks of the text frames it expects, then the text
    // length (4 here). Its last byte is 0xFF + 0x83 + 0x04 = 0x186 modulo 256, 0x86. No text frame
    // with check 0x83 reached this fresh wall, so it reports the text incomplete.
    QTest::newRow("summary without its text") << "37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86"
                                              << QStringLiteral("subtitle summary, 4 text bytes: incomplete, bytes 0–11 never arrived");
    QTest::newRow("garbage") << "00 13" << "undecodable";
}

void TestWallState::meaning()
{
    QFETCH(QString, bytes);
    QFETCH(QString, meaning);
    // A fresh 3 x 3 wall per row means no frame sees another row's state, and the "no unit of this
    // 3 x 3 wall" notes depend on this size.
    WallState wall(3, 3);
    QCOMPARE(wall.apply(frame(bytes)), meaning);
}

void TestWallState::stateAfterFrames_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QStringList>("checks");  // "column,row field=value"

    // Units never addressed keep source -1. So 1,3 and 3,3 show that the 1,1–3,2 block stopped at
    // row 2, while 2,1 inside it was reached.
    QTest::newRow("a block switch leaves the rest alone")
        << QStringList{"D5 11 32 20 02 AA"}
        << QStringList{"1,1 source=2", "3,2 source=2", "2,1 source=2", "1,3 source=-1", "3,3 source=-1"};
    // A later frame for one unit overrides the whole-wall value there only.
    QTest::newRow("whole wall on, one unit off")
        << QStringList{"D5 11 FF 10 01 AA", "D5 22 22 10 00 AA"}
        << QStringList{"1,1 power=on", "3,3 power=on", "2,2 power=off"};
    QTest::newRow("front end reaches every unit")
        << QStringList{"D5 EE FF 31 01 AA"} << QStringList{"1,1 setting 0x31=1", "3,3 setting 0x31=1"};
    // Scene 5 is saved while every unit has source 3. After 1,1 is switched to 2, recalling scene
    // 5 brings 1,1 back to 3 and records saved=5 and recalled=5.
    QTest::newRow("a recalled scene brings the sources back")
        << QStringList{"D5 11 FF 20 03 AA", "D5 11 FF A0 05 AA", "D5 11 11 20 02 AA", "D5 11 FF A1 05 AA"}
        << QStringList{"1,1 source=3", "1,1 saved=5", "1,1 recalled=5", "2,2 source=3"};
    // Recalling scene 9, never saved, still records recalled=9 but leaves 1,1 at source 2. 0xA2
    // sets shown to 4 without saving, so saved stays 0.
    QTest::newRow("recalling a scene never saved changes no source")
        << QStringList{"D5 11 11 20 02 AA", "D5 11 FF A1 09 AA", "D5 11 FF A2 04 AA"}
        << QStringList{"1,1 source=2", "1,1 recalled=9", "3,3 shown=4", "1,1 saved=0"};
    QTest::newRow("freeze one unit") << QStringList{"D5 22 22 5C 01 AA"} << QStringList{"2,2 frozen=yes", "1,1 frozen=no"};
    // A C6 frame with command 0x3D lands in the colour table only; the settings map gets no 0x3D.
    QTest::newRow("colour-table frames are kept apart")
        << QStringList{"C6 11 33 3D 05 AA"} << QStringList{"2,2 colour 0x3D=5", "2,2 setting 0x3D=none"};
    QTest::newRow("the last value of a setting wins")
        << QStringList{"D5 11 11 31 01 AA", "D5 11 11 31 02 AA"} << QStringList{"1,1 setting 0x31=2"};
    // With the first address past the last (0x33 to 0x11), no unit falls inside the range.
    QTest::newRow("a reversed range reaches nobody")
        << QStringList{"D5 33 11 20 02 AA"} << QStringList{"2,2 source=-1", "1,1 source=-1"};
    QTest::newRow("a power value other than 0 or 1 leaves power unknown")
        << QStringList{"D5 11 FF 10 07 AA"} << QStringList{"1,1 power=-"};
}

void TestWallState::stateAfterFrames()
{
    QFETCH(QStringList, frames);
    QFETCH(QStringList, checks);
    // Frames are applied in order to one wall; their returned texts are ignored here and only the
    // resulting state is checked.
    WallState wall(3, 3);
    for (const QString& f : frames)
        wall.apply(frame(f));
    for (const QString& check : checks) {
        // For "3,2 source=2", where becomes "3,2", what becomes the text between the first space
        // and the first '=', and expected becomes what follows '='. A name with a space, like
        // "setting 0x31", survives because what is cut at '=' rather than at the next space.
        const QString where = check.section(u' ', 0, 0);
        const QString what = check.section(u' ', 1).section(u'=', 0, 0);
        const QString expected = check.section(u'=', 1);
        // wall.unit takes the column first and then the row, in the order the checks are written.
        const UnitState& u = wall.unit(where.section(u',', 0, 0).toInt(), where.section(u',', 1, 1).toInt());
        QCOMPARE(field(u, what), expected);
    }
}

void TestWallState::subtitles_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("complete");
    // A text frame followed by its summary completes one text: subtitleCount becomes 1 and
    // subtitle returns "AB".
    QTest::newRow("AB") << QStringList{"37 00 41 00 42 00 00 00 00 00 00 00 00 00 83",
                                       "37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86"}
                        << "AB" << 1;
    // "ABCDE\r" sums to 0x15C, so the first check wraps to 0x5C. The second frame starts at offset
    // 0x0C, and its check 0x0C + 0x0A = 0x16 includes the offset. The summary lists both checks
    // and 0x0E text bytes.
    QTest::newRow("ABCDE and a line break, two text frames")
        << QStringList{"37 00 41 00 42 00 43 00 44 00 45 00 0D 00 5C", "37 0C 0A 00 00 00 00 00 00 00 00 00 00 00 16",
                       "37 FF 5C 16 00 00 00 00 00 00 00 00 0E 00 7F"}
        << "ABCDE\r\n" << 1;
    QTest::newRow("a Chinese character") << QStringList{"37 00 2D 4E 00 00 00 00 00 00 00 00 00 00 7B",
                                                        "37 FF 7B 00 00 00 00 00 00 00 00 00 02 00 7C"}
                                         << QStringLiteral("中") << 1;
    // A summary with no check slots and length 0 completes an empty text by itself.
    QTest::newRow("empty text") << QStringList{"37 FF 00 00 00 00 00 00 00 00 00 00 00 00 FF"} << "" << 1;
    // The summary expects checks 0x5C and 0x16, but only the first text frame arrived, so nothing
    // completes and subtitle stays empty.
    QTest::newRow("second text frame missing")
        << QStringList{"37 00 41 00 42 00 43 00 44 00 45 00 0D 00 5C", "37 FF 5C 16 00 00 00 00 00 00 00 00 0E 00 7F"}
        << "" << 0;
    // The text frame's check 0x84 does not match the 0x83 the summary expects, so the text is not
    // taken.
    QTest::newRow("text frame of another text")
        << QStringList{"37 00 41 00 43 00 00 00 00 00 00 00 00 00 84", "37 FF 83 00 00 00 00 00 00 00 00 00 04 00 86"}
        << "" << 0;
}

void TestWallState::subtitles()
{
    QFETCH(QStringList, frames);
    QFETCH(QString, text);
    QFETCH(int, complete);
    WallState wall(2, 2);
    for (const QString& f : frames)
        wall.apply(frame(f));
    // subtitleCount counts completed texts only; the incomplete rows expect 0.
    QCOMPARE(wall.subtitleCount(), complete);
    QCOMPARE(wall.subtitle(), text);
}

void TestWallState::reportShowsTheGrid()
{
    // WallState(2, 3) is two rows of three columns, as the report's header and row lines show.
    WallState wall(2, 3);
    wall.apply(frame("D5 11 FF 10 01 AA"));
    // 0x11 to 0x21 covers columns 1 and 2 of row 1, which is why row 1 shows RGB twice and "-" in
    // column 3.
    wall.apply(frame("D5 11 21 20 02 AA"));
    // Freezing column 3, row 2 marks that cell with a trailing '*'.
    wall.apply(frame("D5 32 32 5C 01 AA"));
    wall.apply(frame("D5 12 12 31 04 AA"));
    const QStringList lines = wall.report().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(1).simplified(), QStringLiteral("col 1 col 2 col 3"));
    QCOMPARE(lines.value(2).simplified(), QStringLiteral("row 1 on RGB on RGB on -"));
    QCOMPARE(lines.value(3).simplified(), QStringLiteral("row 2 on - on - on -*"));
    // Settings are listed per unit below the grid, by name ("brightness step") rather than by
    // command number.
    QVERIFY(lines.contains(QStringLiteral("unit 1,2: brightness step=4")));

    WallState all(2, 2);
    all.apply(frame("D5 11 FF A0 03 AA"));
    // When every unit has the same extras, the report gives a single "every unit" line.
    QVERIFY(all.report().contains(QStringLiteral("\nevery unit: saved scene 3\n")));
    all.apply(frame("D5 22 22 31 01 AA"));
    // Once 2,2 has a setting the others lack, the shared line is replaced by lines per unit, each
    // still carrying its saved scene.
    QVERIFY(all.report().contains(QStringLiteral("\nunit 1,1: saved scene 3\n")));
    QVERIFY(all.report().contains(QStringLiteral("\nunit 2,2: saved scene 3, brightness step=1\n")));
}

void TestWallState::sourceNamesFollowTheModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QStringList>("names");  // codes 5, 6, 7, 8
    // Each model names codes 5 to 8 differently, and the model string is matched regardless of
    // case, as the "gorse" row shows.
    QTest::newRow("EBONY") << "EBONY" << QStringList{"HDMI", "YPBPR", "V2", "SDI"};
    QTest::newRow("KALMIA") << "KALMIA" << QStringList{"ExtDVI", "YUV", "V2", "V3"};
    QTest::newRow("LARCH") << "LARCH" << QStringList{"FLW_LINK", "YPBPR", "V2", "V3"};
    QTest::newRow("FIR") << "FIR" << QStringList{"HDMI", "YUV", "V2", "V3"};
    QTest::newRow("GORSE, any case") << "gorse" << QStringList{"HDMI", "YPBPR", "AV2", "V3"};
}

void TestWallState::sourceNamesFollowTheModel()
{
    QFETCH(QString, model);
    QFETCH(QStringList, names);
    WallState wall(1, 1, model);
    QStringList got;
    for (int code = 5; code <= 8; ++code)
        got << wall.apply(frame(QStringLiteral("D5 11 11 20 %1 AA").arg(code, 2, 10, QLatin1Char('0')))).section(u'(', 1).chopped(1);
    QCOMPARE(got, names);
    // Code 10 is written as 0A, since a padded decimal would give another byte. Every model in the
    // table names it SV.
    QCOMPARE(wall.apply(frame("D5 11 11 20 0A AA")), QStringLiteral("unit 1,1: source 10 (SV)"));
}

void TestWallState::queriesHaveFixedReplies_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("reply");  // empty: none
    // Only D5 frames of the three query commands get a reply, whatever their address. A setting, a
    // C6 frame reusing a query number, and the identification code get none.
    QTest::newRow("version") << "D5 11 23 82 01 AA" << "D5 82 02 00 03 AA";
    QTest::newRow("information, front end") << "D5 EE FF FB 01 AA" << "D5 FB 51 56 53 AA";
    QTest::newRow("usage time, whole wall") << "D5 11 FF FE 00 AA" << "D5 FE 00 30 39 AA";
    QTest::newRow("a setting") << "D5 11 23 90 01 AA" << "";
    QTest::newRow("a colour-table frame with a query's number") << "C6 11 23 82 01 AA" << "";
    QTest::newRow("identification code") << "D5 55 55 55 AA 55" << "";
}

void TestWallState::queriesHaveFixedReplies()
{
    QFETCH(QString, sent);
    QFETCH(QString, reply);
    const auto r = queryReply(frame(sent));
    // An empty expected reply means the optional must be empty; otherwise its bytes are compared
    // as upper-case, space-separated hex.
    QCOMPARE(r.has_value(), !reply.isEmpty());
    if (r)
        QCOMPARE(QString::fromLatin1(r->toHex(' ').toUpper()), reply);
}

QTEST_GUILESS_MAIN(TestWallState)
#include "tst_wallstate.moc"
