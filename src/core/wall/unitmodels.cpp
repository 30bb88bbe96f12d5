/*
 * Holds one table row per model in selector order: identifier, comma-separated signal list and six
 * control visibilities. The identifier list, signal lists, controls and the start-up reading of
 * the stored model text are all derived from it. Every lookup indexes the table by the Model
 * enum's integer value, so the enum order and the row order must match.
 */
#include "wall/unitmodels.h"

namespace qv::wall {

namespace {

struct ModelRow {
    const char* identifier;
    const char* signals;
    ModelControls controls;
};

// One-letter aliases keep the control columns of the table readable.
constexpr Visibility S = Visibility::Shown;
constexpr Visibility H = Visibility::Hidden;
constexpr Visibility U = Visibility::Unchanged;

// Selector order. Controls: size/start, edge, play mode, single-screen mode,
// upgrade tab, colour presets.
const ModelRow kRows[kModelCount] = {
    {"ALDER", "VIDEO,RGB", {H, S, H, H, H, H}},
    {"BIRCH", "VIDEO,RGB,DVI,HDMI", {H, S, H, H, H, H}},
    {"CEDAR", "VIDEO,SV,RGB,DVI,RGBHV,YPbPr", {S, H, S, H, H, H}},
    {"DAPHNE", "VIDEO,SV,RGB,DVI,RGBHV,YPbPr", {S, H, H, H, H, H}},
    {"EBONY", "VIDEO,RGB,DVI,HDMI", {S, H, H, H, S, H}},
    {"FIR", "VIDEO,RGB,DVI,RGBHV,YUV", {U, U, U, U, H, H}},
    {"GORSE", "VIDEO,SV,RGB,DVI,AV2,HDMI,YPbPr", {H, S, H, H, H, H}},
    {"HAZEL", "V1,V2,V3,V4,4IN1,RGB,DVI,RGBHV,YPbPr", {S, H, S, H, H, H}},
    {"IVY", "V1,V2,V3,V4,4IN1,RGB,DVI,YPbPr,SV", {S, H, H, H, H, H}},
    {"JUNIPER", "V1,V2,V3,V4,4IN1,RGB,DVI,RGBHV,HDMI,YPbPr", {S, H, S, H, S, H}},
    {"KALMIA", "VIDEO,SV,RGB,DVI,RGBHV,ExtDVI,YUV", {U, U, U, U, H, H}},
    {"LARCH", "VIDEO,RGB,DVI,FLW_LINK,YPbPr", {H, S, H, H, H, H}},
    {"MYRTLE", "VIDEO,RGB,DVI,HDMI", {S, H, H, H, S, H}},
};

// The enum value is the row index directly, so model must be one of the thirteen enumerators.
const ModelRow& rowOf(Model model)
{
    return kRows[int(model)];
}

}  // namespace

const QStringList& modelIdentifiers()
{
    // Built from the table on the first call; every later call returns the same list.
    static const QStringList ids = [] {
        QStringList list;
        for (const ModelRow& r : kRows)
            list << QLatin1String(r.identifier);
        return list;
    }();
    return ids;
}

QString modelIdentifier(Model model)
{
    return QLatin1String(rowOf(model).identifier);
}

QStringList signalList(Model model)
{
    // FIR, for example, gives VIDEO, RGB, DVI, RGBHV, YUV in that order.
    return QString::fromLatin1(rowOf(model).signals).split(u',');
}

ModelViews ModelViews::fromStored(const QString& text)
{
    ModelViews v;
    v.stored = text;
    const QStringList& ids = modelIdentifiers();
    // The selector keeps the first case-insensitive match, while the start-up model needs an exact
    // match. Stored "Fir" therefore selects FIR but leaves startup empty.
    for (int k = 0; k < ids.size(); ++k) {
        if (!v.selected && ids[k].compare(text, Qt::CaseInsensitive) == 0)
            v.selected = Model(k);
        if (ids[k] == text)
            v.startup = Model(k);
    }
    return v;
}

QString ModelViews::selectorText() const
{
    // Empty when the stored text matched no identifier.
    return selected ? modelIdentifier(*selected) : QString();
}

ModelControls modelControls(Model model)
{
    return rowOf(model).controls;
}

bool isQuadInput(std::optional<Model> selected)
{
    return selected == Model::Hazel || selected == Model::Juniper || selected == Model::Ivy;
}

bool showsLoopThroughPages(std::optional<Model> startup)
{
    return startup == Model::Fir;
}

ModelApplication applyModel(std::optional<Model> selected)
{
    // No model gives no controls and an empty signal list.
    if (!selected)
        return {};
    return {modelControls(*selected), signalList(*selected)};
}

ModelStartup modelStartup(const QString& storedModel)
{
    ModelStartup s;
    s.views = ModelViews::fromStored(storedModel);
    // The quad-input controls follow the selected model, and the loop-through pages follow the
    // start-up model. Stored "fir" gets FIR's controls and list but no loop-through pages.
    s.quadInputControls = isQuadInput(s.views.selected);
    s.loopThroughPages = showsLoopThroughPages(s.views.startup);
    // The stored text is applied first and the selector's entry after it; the
    // second application decides, and when both exist they are the same model.
    s.application = applyModel(s.views.selected);
    return s;
}

}  // namespace qv::wall
