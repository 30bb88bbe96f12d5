/*
 * Loads, saves and edits the operator's matrix settings. Every list position goes through pick,
 * which checks it against that family's protocol list and keeps the shown text in step with it.
 * The SDI design text set by the constructor is the one case where text and position differ. load
 * starts from the defaults and overwrites them from the store, save writes all keys while one
 * ConfigStore::Batch is alive, and setKey applies a single key matched without regard to case.
 */
#include "matrix/matrixsettings.h"

#include "config/configstore.h"
#include "matrix/protocollists.h"

namespace qv::matrix {

namespace {
// SDI has no stored position key, so it gets nullptr and is skipped by the constructor's fallback,
// by load and by setKey.
const IntKey* positionKey(Family f)
{
    switch (f) {
    case Family::Video: return &keys::VideoMux;
    case Family::Vga: return &keys::VgaMux;
    case Family::Dvi: return &keys::DviMux;
    case Family::Hdmi: return &keys::HdmiMux;
    default: return nullptr;
    }
}
}  // namespace

MatrixSettings::MatrixSettings()
{
    // SDI picks -1 here, which clears its position and text, before its text is replaced with the
    // design text.
    for (Family f : kFamilies)
        pick(f, positionKey(f) ? positionKey(f)->fallback : -1);
    // The SDI list box shows its design text while nothing is picked.
    text[int(Family::Sdi)] = designText(Family::Sdi);
}

void MatrixSettings::pick(Family f, int listPosition)
{
    const QStringList& list = protocolList(f);
    // An out-of-range position, such as 40 on a 30-entry list or -1, clears both the position and
    // the text instead of keeping an old choice.
    if (listPosition >= 0 && listPosition < list.size()) {
        position[int(f)] = listPosition;
        text[int(f)] = list[listPosition];
    } else {
        position[int(f)] = -1;
        text[int(f)] = QString();
    }
}

MatrixSettings MatrixSettings::load(const ConfigStore& c)
{
    MatrixSettings s;
    for (Family f : kFamilies) {
        if (const IntKey* k = positionKey(f))
            s.pick(f, c.get(*k));
    }
    s.outStart = c.get(keys::MuxOut0);
    s.inStart = c.get(keys::MuxIn0);
    s.videoId = c.get(keys::VideoId);
    s.vgaId = c.get(keys::VgaId);
    s.customerId = c.get(keys::UseId);
    s.dviId = c.get(keys::DviId);
    s.hdmiId = c.get(keys::HdmiId);
    s.temporary = c.get(keys::Temporary);
    s.responseTime = c.get(keys::MuxDelay1);
    s.intervalTime = c.get(keys::MuxDelay2);
    s.sendOrder = c.get(keys::CommSendCfg);
    return s;
}

void MatrixSettings::save(ConfigStore& c) const
{
    ConfigStore::Batch batch(c);
    c.set(keys::VideoMux, pos(Family::Video));
    c.set(keys::VgaMux, pos(Family::Vga));
    c.set(keys::DviMux, pos(Family::Dvi));
    c.set(keys::HdmiMux, pos(Family::Hdmi));
    c.set(keys::MuxOut0, outStart);
    c.set(keys::MuxIn0, inStart);
    c.set(keys::VideoId, videoId);
    c.set(keys::VgaId, vgaId);
    c.set(keys::UseId, customerId);
    c.set(keys::DviId, dviId);
    c.set(keys::HdmiId, hdmiId);
    c.set(keys::Temporary, temporary);
    c.set(keys::MuxDelay1, responseTime);
    c.set(keys::MuxDelay2, intervalTime);
    c.set(keys::CommSendCfg, sendOrder);
}

bool MatrixSettings::setKey(const QString& key, const QString& value)
{
    for (Family f : kFamilies) {
        const IntKey* k = positionKey(f);
        if (k && key.compare(k->name, Qt::CaseInsensitive) == 0) {
            // A position value that is not an integer rejects the key. An integer outside the list
            // is still accepted and clears the pick.
            const auto n = parseInteger(value);
            if (!n)
                return false;
            pick(f, *n);
            return true;
        }
    }
    // These keys are stored exactly as typed, with no check, so an empty or non-numeric ID only
    // fails where a protocol converts it.
    const struct {
        const StringKey* key;
        QString* field;
    } texts[] = {
        {&keys::MuxOut0, &outStart}, {&keys::MuxIn0, &inStart}, {&keys::VideoId, &videoId},
        {&keys::UseId, &customerId}, {&keys::VgaId, &vgaId}, {&keys::DviId, &dviId},
        {&keys::HdmiId, &hdmiId}, {&keys::Temporary, &temporary}, {&keys::MuxDelay1, &responseTime},
        {&keys::MuxDelay2, &intervalTime},
    };
    for (const auto& t : texts) {
        if (key.compare(t.key->name, Qt::CaseInsensitive) == 0) {
            *t.field = value;
            return true;
        }
    }
    // comm_send_cfg is the only integer key besides the positions. Any integer is stored, not only
    // 0 or 1.
    if (key.compare(keys::CommSendCfg.name, Qt::CaseInsensitive) == 0) {
        const auto n = parseInteger(value);
        if (!n)
            return false;
        sendOrder = *n;
        return true;
    }
    return false;
}

FieldName responseTimeField()
{
    return {QStringLiteral("响应时间 mux_delay1"), QStringLiteral("The response time mux_delay1")};
}

FieldName intervalTimeField()
{
    return {QStringLiteral("间隔时间 mux_delay2"), QStringLiteral("Time interval mux_delay2")};
}

}  // namespace qv::matrix
