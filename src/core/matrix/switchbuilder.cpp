#include "matrix/row.h"

namespace qv::matrix {

namespace {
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
    if (position < 0 || position >= int(rows.size()))
        return;
    const ProtocolRow& row = rows[position];
    Row r(plan, ctx, family, o, i, row.alwaysEcho);
    row.build(r);
}

}  // namespace qv::matrix
