#pragma once

// What the matrix row tests share: one switch context with IDs that differ
// from each other (so that a row reading the wrong ID shows), overrides as
// cfg.ini keys, the expected plan lines written the way the tables read, and
// the checks that every family's table runs.

#include "matrix/protocollists.h"
#include "matrix/row.h"
#include "matrix/switchcontext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace fixture {

using qv::matrix::Family;
using qv::matrix::SwitchContext;

// video_id 05, vga_id 09, use_id 12, HDMI_id 03, dvi_id 01, start ports 1;
// super administrator logged in, so every write shows its echo.
inline SwitchContext baseContext()
{
    SwitchContext ctx;
    ctx.settings.videoId = QStringLiteral("05");
    ctx.settings.vgaId = QStringLiteral("09");
    ctx.settings.customerId = QStringLiteral("12");
    ctx.settings.hdmiId = QStringLiteral("03");
    ctx.settings.dviId = QStringLiteral("01");
    ctx.link.superAdmin = true;
    ctx.channelPosition = 0;
    ctx.channelText = QStringLiteral("1");
    return ctx;
}

// The IDs of a missing cfg.ini, for tables worked out from those; a table's
// own IDs go after them.
inline QStringList freshIds()
{
    return {"video_id=00", "vga_id=01", "use_id=01", "dvi_id=01", "HDMI_id=01"};
}

// settings: "key=value" as cfg.ini keys. options: "last-unit", "net" (with a
// client), "net-no-client", "no-admin", "channel=P:TEXT", "typed=FAMILY:TEXT"
// (a text typed into a list box, no row picked).
inline void apply(SwitchContext& ctx, const QStringList& settings, const QStringList& options)
{
    for (const QString& s : settings) {
        const qsizetype eq = s.indexOf(u'=');
        QVERIFY2(ctx.settings.setKey(s.left(eq), s.mid(eq + 1)), qPrintable(s));
    }
    for (const QString& o : options) {
        if (o == u"last-unit") {
            ctx.lastUnit = true;
        } else if (o == u"net" || o == u"net-no-client") {
            ctx.link.mode = qv::LinkMode::Network;
            ctx.link.networkClient = o == u"net";
        } else if (o == u"no-admin") {
            ctx.link.superAdmin = false;
        } else if (o.startsWith(u"channel=")) {
            const QString value = o.mid(8);
            ctx.channelPosition = value.section(u':', 0, 0).toInt();
            ctx.channelText = value.section(u':', 1);
        } else if (o.startsWith(u"typed=")) {
            const QString value = o.mid(6);
            Family f = Family::None;
            for (Family k : qv::matrix::kFamilies) {
                if (qv::matrix::familyName(k) == value.section(u':', 0, 0))
                    f = k;
            }
            QVERIFY2(f != Family::None, qPrintable(o));
            ctx.settings.pick(f, -1);
            ctx.settings.text[int(f)] = value.section(u':', 1);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown option ") + o));
        }
    }
}

// The base context under a signal name, with the overrides.
inline SwitchContext context(const QString& signal, const QStringList& settings, const QStringList& options)
{
    SwitchContext ctx = baseContext();
    ctx.signalName = signal;
    apply(ctx, settings, options);
    return ctx;
}

// A byte template written and echoed: B("video", "FC 01 00") gives
// "write video FC 01 00" and "log FC,01,00".
inline QStringList B(const char* port, const char* hex)
{
    const QString h = QLatin1String(hex);
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port), h),
            QStringLiteral("log ") + QString(h).replace(u' ', u',')};
}

// A text template written and echoed: T("video", "3V5") gives the bytes of
// the text and "log 3V5".
inline QStringList T(const char* port, const QString& text)
{
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port),
                                              QString::fromLatin1(text.toLatin1().toHex(' ').toUpper())),
            QStringLiteral("log ") + text};
}

// The bytes as worked out, echoed as the text they spell.
inline QStringList BT(const char* port, const char* hex, const QString& text)
{
    return {QStringLiteral("write %1 %2").arg(QLatin1String(port), QLatin1String(hex)),
            QStringLiteral("log ") + text};
}

// Over the network link: the write, the link's own pause, then the echo.
inline QStringList TNet(const QString& text)
{
    QStringList lines = T("net", text);
    lines.insert(1, QStringLiteral("pause 100"));
    return lines;
}

inline QStringList BNet(const char* hex)
{
    QStringList lines = B("net", hex);
    lines.insert(1, QStringLiteral("pause 100"));
    return lines;
}

// The write alone, for runs without the echo.
inline QString W(const char* port, const char* hex)
{
    return QStringLiteral("write %1 %2").arg(QLatin1String(port), QLatin1String(hex));
}

inline QStringList P(int ms)
{
    return {QStringLiteral("pause %1").arg(ms)};
}

// A signal name of the family.
inline QString familySignal(Family f)
{
    switch (f) {
    case Family::Vga: return QStringLiteral("RGB");
    case Family::Dvi: return QStringLiteral("DVI");
    case Family::Hdmi: return QStringLiteral("HDMI");
    case Family::Sdi: return QStringLiteral("SDI");
    default: return QStringLiteral("VIDEO");
    }
}

// Switch(o, i) for a family's list position, on the base context with the
// overrides; the plan as lines.
inline QStringList switchLines(Family family, int position, int o, int i, const QStringList& settings,
                               const QStringList& options)
{
    SwitchContext ctx = baseContext();
    ctx.signalName = familySignal(family);
    ctx.settings.pick(family, position);
    apply(ctx, settings, options);
    qv::Plan plan;
    qv::matrix::buildSwitch(plan, ctx, o, i);
    return plan.toLines();
}

// Rows of a vector table: position, o, i, settings, options, expected lines.
inline void addColumns()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("o");
    QTest::addColumn<int>("i");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("expected");
}

inline void row(const char* tag, int position, int o, int i, const QStringList& expected,
                const QStringList& settings = {}, const QStringList& options = {})
{
    QTest::newRow(tag) << position << o << i << settings << options << expected;
}

// The test half of a vector table on the family's list; tableSettings go
// before each row's own settings.
inline void checkRow(Family family, const QStringList& tableSettings = {})
{
    QFETCH(int, position);
    QFETCH(int, o);
    QFETCH(int, i);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, options);
    QFETCH(QStringList, expected);
    QCOMPARE(switchLines(family, position, o, i, tableSettings + settings, options), expected);
}

inline std::span<const qv::matrix::ProtocolRow> rowsOf(Family family)
{
    switch (family) {
    case Family::Video: return qv::matrix::videoRows();
    case Family::Vga: return qv::matrix::vgaRows();
    case Family::Dvi: return qv::matrix::dviRows();
    case Family::Hdmi: return qv::matrix::hdmiRows();
    case Family::Sdi: return qv::matrix::sdiRows();
    default: return {};
    }
}

// A row that slips by one position switches every matrix of that protocol wrongly.
inline void checkTableFollowsTheList(Family family)
{
    const auto rows = rowsOf(family);
    const QStringList& list = qv::matrix::protocolList(family);
    QCOMPARE(qsizetype(rows.size()), list.size());
    for (size_t k = 0; k < rows.size(); ++k)
        QCOMPARE(QString::fromUtf8(rows[k].name), list[qsizetype(k)]);
}

// Every row of a family's list but those that send nothing per unit, tagged
// "position text", and whether it logs whoever is logged in.
inline void echoRuleRows(Family family, const QList<int>& alwaysLogged, const QList<int>& sendNothing)
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("always");
    const QStringList& list = qv::matrix::protocolList(family);
    for (int p = 0; p < list.size(); ++p) {
        if (!sendNothing.contains(p))
            QTest::addRow("%d %s", p, qPrintable(list[p])) << p << alwaysLogged.contains(p);
    }
}

// Without the super administrator only the always-logged rows log, one line
// right after each write (after every one of a row that sends several).
inline void checkEchoRule(Family family)
{
    QFETCH(int, position);
    QFETCH(bool, always);
    const QStringList lines = switchLines(family, position, 4, 3, {}, {"no-admin", "channel=2:3"});
    int writes = 0;
    for (int k = 0; k < lines.size(); ++k) {
        if (!lines[k].startsWith(u"write "))
            continue;
        ++writes;
        const bool logged = k + 1 < lines.size() && lines[k + 1].startsWith(u"log ");
        QCOMPARE(logged, always);
    }
    QVERIFY(writes > 0);
    QCOMPARE(lines.filter(QRegularExpression("^log ")).size(), always ? writes : 0);
}

}  // namespace fixture
