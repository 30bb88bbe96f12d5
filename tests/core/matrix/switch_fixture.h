#pragma once

// What the matrix row tests share: one switch context with IDs that differ
// from each other (so that a row reading the wrong ID shows), overrides as
// cfg.ini keys, and the expected plan lines written the way the tables read.

#include "matrix/switchcontext.h"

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

// settings: "key=value" as cfg.ini keys. options: "last-unit", "net" (with a
// client), "net-no-client", "no-admin", "channel=P:TEXT".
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
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown option ") + o));
        }
    }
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

inline QString familySignal(Family f)
{
    return f == Family::Vga ? QStringLiteral("RGB") : QStringLiteral("VIDEO");
}

}  // namespace fixture

namespace fixture {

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

}  // namespace fixture
