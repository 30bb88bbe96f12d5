#pragma once

// A base execute snapshot and a short recipe language to vary it, so that a
// table row reads as the situation it tests. Base: model EBONY, signal
// "VIDEO" (position 0), channel "3" (position 2), units rows 1-2 × columns
// 1-2 of a wall with 3 columns, video protocol AV02 (FF id 03 in out AA) with
// video ID 00, every switch off, serial link, "后端" on.

#include "wall/execute.h"

#include <QStringList>
#include <QTest>

namespace fixture {

using namespace qv;
using namespace qv::wall;

inline ExecuteSnapshot baseSnapshot()
{
    ExecuteSnapshot s;
    s.signalText = QStringLiteral("VIDEO");
    s.signalPosition = 0;
    s.channelText = QStringLiteral("3");
    s.channelPosition = 2;
    s.models = ModelViews::fromStored(QStringLiteral("EBONY"));
    s.selection = {1, 1, 2, 2};
    s.wallColumns = 3;
    s.settings.pick(matrix::Family::Video, 7);
    return s;
}

inline MapId mapNamed(const QString& name)
{
    static const QStringList names{"av", "vga", "dvi", "hdmi"};
    return MapId(names.indexOf(name));
}

// Recipe items:
//  model=ID  signal=TEXT:POS  channel=TEXT:POS  quad=V2,V3,V4  cbb1=TEXT  cbb2=TEXT
//  toolbar=CAPTION:TEXT:POS  normal-page  select=C1,R1:C2,R2  columns=N
//  linkage  video-linkage  rgb-linkage  matrix-first  set=KEY=VALUE
//  map=NAME:UNIT=OUTPUT  current=NAME  front-end  admin  net
inline void apply(ExecuteSnapshot& s, const QStringList& recipe)
{
    for (const QString& item : recipe) {
        const QString key = item.section(u'=', 0, 0);
        const QString value = item.section(u'=', 1);
        if (key == u"model") {
            s.models = ModelViews::fromStored(value);
        } else if (key == u"signal") {
            s.signalText = value.section(u':', 0, 0);
            s.signalPosition = value.section(u':', 1).toInt();
        } else if (key == u"channel") {
            s.channelText = value.section(u':', 0, 0);
            s.channelPosition = value.section(u':', 1).toInt();
        } else if (key == u"quad") {
            const QStringList v = value.split(u',');
            s.v2Text = v.value(0);
            s.v3Text = v.value(1);
            s.v4Text = v.value(2);
        } else if (key == u"cbb1") {
            s.normalSignalText = value;
        } else if (key == u"cbb2") {
            s.normalChannelText = value;
        } else if (key == u"toolbar") {
            s.origin = ExecuteOrigin::Toolbar;
            s.toolbarCaption = value.section(u':', 0, 0);
            s.toolbarChannelText = value.section(u':', 1, 1);
            s.toolbarChannelPosition = value.section(u':', 2).toInt();
        } else if (key == u"normal-page") {
            s.origin = ExecuteOrigin::NormalPageButton;
        } else if (key == u"select") {
            const auto sel = parseSelectionText(value);
            QVERIFY2(sel, qPrintable(item));
            s.selection = *sel;
        } else if (key == u"columns") {
            s.wallColumns = value.toInt();
        } else if (key == u"linkage") {
            s.linkage = true;
        } else if (key == u"video-linkage") {
            s.videoLinkage = true;
        } else if (key == u"rgb-linkage") {
            s.rgbDviLinkage = true;
        } else if (key == u"matrix-first") {
            s.settings.sendOrder = 1;
        } else if (key == u"set") {
            QVERIFY2(s.settings.setKey(value.section(u'=', 0, 0), value.section(u'=', 1)), qPrintable(item));
        } else if (key == u"map") {
            const QString assignment = value.section(u':', 1);
            s.maps.setEntry(mapNamed(value.section(u':', 0, 0)), assignment.section(u'=', 0, 0).toInt(),
                            assignment.section(u'=', 1).toInt());
        } else if (key == u"current") {
            s.maps.setCurrent(mapNamed(value));
        } else if (key == u"front-end") {
            s.backEnd = false;
        } else if (key == u"admin") {
            s.link.superAdmin = true;
        } else if (key == u"net") {
            s.link.mode = LinkMode::Network;
            s.link.networkClient = true;
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown recipe item ") + item));
        }
    }
}

inline ExecuteSnapshot snapshot(const QStringList& recipe)
{
    ExecuteSnapshot s = baseSnapshot();
    apply(s, recipe);
    return s;
}

// Plan lines.
inline QString W(const char* port, const char* hex)
{
    return QStringLiteral("write %1 %2").arg(QLatin1String(port), QLatin1String(hex));
}
inline QString P(int ms)
{
    return QStringLiteral("pause %1").arg(ms);
}
// A text written to a port, as its bytes.
inline QString T(const char* port, const char* text)
{
    return QStringLiteral("write %1 %2").arg(QLatin1String(port),
                                             QString::fromLatin1(QByteArray(text).toHex(' ').toUpper()));
}
inline QString L(const char* text)
{
    return QStringLiteral("log ") + QString::fromUtf8(text);
}
inline QString E(const char* text)
{
    return QStringLiteral("error ") + QString::fromUtf8(text);
}

}  // namespace fixture
