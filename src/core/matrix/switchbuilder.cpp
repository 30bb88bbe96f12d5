/*
 * Turns a switch request into plan steps. The signal's family picks a table of protocol rows, the
 * settings' position for that family picks one row, and that row's build function writes through a
 * Row bound to the plan. unconvertedSetting runs switches, batches and presets on throwaway plans
 * to find which typed setting would make them stop. The overload with `noted` records which of the
 * steps it added are writes.
 */
#include "matrix/row.h"
#include "matrix/row_shapes.h"
#include "matrix/batch.h"
#include "matrix/presets.h"

namespace qv::matrix {

namespace {
// VGA_19: its matrix also follows video switches (see buildSwitch).
constexpr int kVga19Position = 43;

// Family::None and any value outside the switch give an empty span, so every position then fails
// the range check in buildSwitch.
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
    // A negative position, or one past the table's end, adds nothing for the family itself; the
    // VGA_19 extra below is still checked.
    if (position >= 0 && position < int(rows.size())) {
        const ProtocolRow& row = rows[position];
        Row r(plan, ctx, family, o, i, row.alwaysEcho);
        row.build(r);
    }
    // With VGA_19 picked, a video switch also goes to the RGB/DVI matrix, after
    // the video row's own command and whatever video row is picked; always logged.
    if (family == Family::Video && ctx.settings.pos(Family::Vga) == kVga19Position) {
        Row extra(plan, ctx, Family::Vga, o, i, true);
        // The input goes out as decimal i, but the output is the Row's out field rather than the
        // raw index o.
        extra.text(kRgbDvi, lit("<") + decByte(i) + lit(",") + decByte(extra.out) + lit(",V>"));
    }
}

std::optional<Field> unconvertedSetting(const MatrixSettings& settings)
{
    // A rehearsal of what an execute, a scene save and a recall build, for
    // one name of each family; the first stop names the setting.
    SwitchContext ctx;
    ctx.settings = settings;
    ctx.link = WallLink{LinkMode::Serial, true, false};
    for (const char* name : {"VIDEO", "RGB", "DVI", "HDMI", "SDI"}) {
        ctx.signalName = QString::fromLatin1(name);
        // Each name is tried with lastUnit both false and true.
        for (const bool last : {false, true}) {
            ctx.lastUnit = last;
            QList<Plan> plans(3);
            buildSwitch(plans[0], ctx, 0, 1);
            buildBatch(plans[1], ctx, {0});
            for (const PresetOp op : {PresetOp::VideoSave, PresetOp::VideoRecall, PresetOp::OtherSave,
                                      PresetOp::OtherRecall, PresetOp::SignalSave, PresetOp::SignalRecall,
                                      PresetOp::CycleSignalRecall}) {
                Plan preset;
                buildPreset(preset, ctx, op, 1);
                // Only a preset whose plan stopped is kept, and a later stopping op overwrites an
                // earlier one, so only the last stopping preset's message is checked.
                if (preset.stopped())
                    plans[2] = preset;
            }
            for (const Plan& plan : std::as_const(plans)) {
                if (!plan.stopped())
                    continue;
                // A stopped plan's last step is its Stop, and a toIntOrStop message ends with
                // "(caption)"; the field whose English caption closes the message is the one
                // returned.
                const QString message = plan.steps().back().english;
                for (const Field f : {Field::VideoId, Field::VgaId, Field::DviId, Field::HdmiId, Field::CustomerId,
                                      Field::Temporary, Field::OutStart, Field::InStart}) {
                    if (message.endsWith(QStringLiteral("(%1)").arg(fieldCaption(f).english)))
                        return f;
                }
            }
        }
    }
    // nullopt when nothing stops, or when every stop names none of the listed fields.
    return std::nullopt;
}

void buildSwitch(Plan& plan, const SwitchContext& ctx, int o, int i, QList<OutputSwitch>* noted)
{
    // Steps already in the plan are not counted; the noted indices are positions in the whole
    // plan, not in the part this call adds.
    const qsizetype from = plan.steps().size();
    buildSwitch(plan, ctx, o, i);
    if (!noted)
        return;
    OutputSwitch s{o, i, {}};
    for (qsizetype k = from; k < plan.steps().size(); ++k) {
        if (plan.steps()[k].kind == Step::Kind::Write)
            s.writeSteps.append(int(k));
    }
    // An output with no writes is not noted, for example when nothing is picked or a Stop came
    // before any write.
    if (!s.writeSteps.isEmpty())
        noted->append(s);
}

}  // namespace qv::matrix
