/*
 * Turns a preset operation into matrix commands appended to a plan. buildPreset decides between
 * save and recall and chooses which families and which step to visit. sendFamily walks each
 * family's preset table and keeps only rows whose side has that step, whose position or list text
 * is picked, and whose signal rule holds. It then runs each kept row's build function on a new
 * PresetWriter. The writer supplies scene numbers, channel bytes and the family ID, routes each
 * command to a matrix port or the network link, and echoes it for the super administrator.
 */
#include "matrix/presets.h"

#include "matrix/presetrow.h"

namespace qv::matrix {

PresetWriter::PresetWriter(Plan& plan, const SwitchContext& ctx, Family family, PresetPort port, bool saving,
                           int scene)
    : save(saving)
    , n(scene)
    , row_(plan, ctx, family, 0, 1, false)
    , ctx_(ctx)
    , plan_(plan)
    , port_(port)
{
}

QString PresetWriter::word(const char* saveWord, const char* recallWord) const
{
    return QLatin1String(save ? saveWord : recallWord);
}

int PresetWriter::marker(int saveByte, int recallByte) const
{
    return save ? saveByte : recallByte;
}

int PresetWriter::cl() const
{
    // Channel c is position + 1, computed in 64 bits so the largest position cannot overflow. For
    // example, position 299 gives c = 300, so cl = 0x2C and ch = 0x01.
    return int((qint64(ctx_.channelPosition) + 1) & 0xFF);
}

int PresetWriter::ch() const
{
    return int(((qint64(ctx_.channelPosition) + 1) >> 8) & 0xFF);
}

void PresetWriter::bytes(const Bytes& b)
{
    send(toWire(b), bytesEcho(b));
}

void PresetWriter::text(const QString& ascii)
{
    send(textBytes(ascii), ascii);
}

void PresetWriter::send(const QByteArray& wire, const QString& echo)
{
    const bool serial = ctx_.link.mode == LinkMode::Serial;
    switch (port_) {
    case PresetPort::Video: plan_.write(PortId::Video, wire); break;
    case PresetPort::RgbDvi: plan_.write(PortId::RgbDvi, wire); break;
    case PresetPort::VideoNet:
    case PresetPort::RgbDviNet:
        // On a serial wall link, the Net ports write to the matrix port of the same kind.
        if (serial)
            plan_.write(port_ == PresetPort::VideoNet ? PortId::Video : PortId::RgbDvi, wire);
        else if (ctx_.link.networkClient)
            networkSend(plan_, wire);
        else
            return;  // no network client: nothing leaves, nothing is echoed
        break;
    }
    if (ctx_.link.superAdmin)
        plan_.log(echo);
}

void preset96(PresetWriter& w, int k)
{
    // When w.id() fails, the plan has already been stopped with the field named, so the frame is
    // simply dropped.
    const auto id = w.id();
    if (!id)
        return;
    Bytes b{0x96, *id, w.marker(0x11, 0x15), k, 0x00, w.n};
    w.bytes(b << sum(b, 1, 6));
}

void presetF2(PresetWriter& w, bool withId)
{
    // Without the ID, the frame carries 0 in its place and no ID lookup can stop the plan.
    const auto id = withId ? w.id() : std::optional<int>(0);
    if (!id)
        return;
    Bytes b{0xF2, 0x00, w.n, 0x28, *id, w.marker(0x04, 0x00), 0x00};
    w.bytes(b << xorOf(b, 2, 7));
}

void presetFF06(PresetWriter& w)
{
    if (const auto id = w.id())
        w.bytes({0xFF, *id, 0x06, w.marker(0x02, 0x01), w.n, 0xAA});
}

void presetBB06(PresetWriter& w)
{
    Bytes b{0xBB, 0x06, w.marker(0x02, 0x01), w.n, 0x00, 0x00, 0x00};
    w.bytes(b << sum(b, 1, 7));
}

void presetChannel(PresetWriter& w)
{
    Bytes b{0xFF, w.cl(), w.ch(), w.marker(0x16, 0x17), w.n, 0x01, 0x01};
    w.bytes(b << sum(b, 2, 7));
}

void presetFlowvia(PresetWriter& w, const char* head)
{
    w.text(QLatin1String(head) + w.idText() + w.word("SF", "RF") + w.nn() + QStringLiteral("00NT"));
}

namespace {

bool videoName(const QString& s)
{
    return s == u"VIDEO" || s == u"V1" || s == u"V2" || s == u"V3" || s == u"V4";
}

bool signalHolds(Family family, Step step, When when, const QString& s)
{
    // When::Any rows are sent under any signal type, including an empty one.
    if (when == When::Any)
        return true;
    switch (family) {
    // Video B rows need exactly "VIDEO", while video S rows also accept V1 to V4.
    case Family::Video: return step == Step::B ? s == u"VIDEO" : videoName(s);
    case Family::Vga: return s == u"RGB";
    case Family::Dvi: return s == u"DVI";
    case Family::Hdmi: return s == u"HDMI";
    default: return false;
    }
}

std::span<const PresetRow> rowsOf(Family f)
{
    switch (f) {
    case Family::Video: return videoPresetRows();
    case Family::Vga: return vgaPresetRows();
    case Family::Dvi: return dviPresetRows();
    case Family::Hdmi: return hdmiPresetRows();
    default: return {};
    }
}

bool picked(const PresetRow& row, const MatrixSettings& s, Family f)
{
    // Three rows go by the list text, so a typed text matches with nothing picked.
    if (row.position < 0)
        return s.listText(f) == QLatin1String(row.text);
    // Rows matched by position need the picked position, so with nothing picked (-1) none of them
    // match.
    return s.pos(f) == row.position;
}

void sendFamily(Plan& plan, const SwitchContext& ctx, Family family, Step step, bool save, int scene,
                bool cycleOnly = false)
{
    for (const PresetRow& row : rowsOf(family)) {
        // Once a build stops the plan, for example over a bad ID, no further row is tried, and
        // later families return here as well.
        if (plan.stopped())
            return;
        const PresetSide& side = save ? row.save : row.recall;
        // Cycle recalls skip rows without the cycle flag. A None side never equals a B or S step,
        // so a protocol without that command sends nothing.
        if ((cycleOnly && !row.cycle) || side.step != step || !picked(row, ctx.settings, family)
            || !signalHolds(family, step, side.when, ctx.signalName))
            continue;
        PresetWriter w(plan, ctx, family, row.port, save, scene);
        row.build(w);
    }
}

}  // namespace

void buildPreset(Plan& plan, const SwitchContext& ctx, PresetOp op, int scene)
{
    // CycleSignalRecall counts as a recall.
    const bool save = op == PresetOp::VideoSave || op == PresetOp::OtherSave || op == PresetOp::SignalSave;
    switch (op) {
    case PresetOp::VideoSave:
    case PresetOp::VideoRecall:
        sendFamily(plan, ctx, Family::Video, Step::B, save, scene);
        return;
    case PresetOp::OtherSave:
    case PresetOp::OtherRecall:
        for (Family f : {Family::Vga, Family::Dvi, Family::Hdmi})
            sendFamily(plan, ctx, f, Step::B, save, scene);
        return;
    case PresetOp::SignalSave:
    case PresetOp::SignalRecall:
        for (Family f : {Family::Video, Family::Vga, Family::Dvi, Family::Hdmi})
            sendFamily(plan, ctx, f, Step::S, save, scene);
        return;
    // Works like SignalRecall, but only rows flagged cycle are sent.
    case PresetOp::CycleSignalRecall:
        for (Family f : {Family::Video, Family::Vga, Family::Dvi, Family::Hdmi})
            sendFamily(plan, ctx, f, Step::S, false, scene, true);
        return;
    }
}

}  // namespace qv::matrix
