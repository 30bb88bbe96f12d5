#include "matrix/row.h"
#include "matrix/row_shapes.h"

namespace qv::matrix {

namespace {
// VGA_19: its matrix also follows video switches (see buildSwitch).
constexpr int kVga19Position = 43;

std::span<const ProtocolRow> rowsOf(Family f)
{
    switch (f) {
    case Family::Video: return videoRows();
    case Family::Vga: return vgaRows();
    case Family::Dvi: return dviRows();
    case Family::Hdmi: return hdmiRows();
    case Family::Sdi: return sdiRows();
    case Family::None: break;
    }
    return {};
}
}  // namespace

void buildSwitch(Plan& plan, const SwitchContext& ctx, int o, int i)
{
    const Family family = familyOfSignal(ctx.signalName);
    const auto rows = rowsOf(family);
    const int position = ctx.settings.pos(family);
    if (position >= 0 && position < int(rows.size())) {
        const ProtocolRow& row = rows[position];
        Row r(plan, ctx, family, o, i, row.alwaysEcho);
        row.build(r);
    }
    // With VGA_19 picked, a video switch also goes to the RGB/DVI matrix, after
    // the video row's own command and whatever video row is picked; always logged.
    if (family == Family::Video && ctx.settings.pos(Family::Vga) == kVga19Position) {
        Row extra(plan, ctx, Family::Vga, o, i, true);
        extra.text(kRgbDvi, lit("<") + decByte(i) + lit(",") + decByte(extra.out) + lit(",V>"));
    }
}

}  // namespace qv::matrix
