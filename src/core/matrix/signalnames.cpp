/*
 * Finds the row of a signal-type name by a linear search of a fixed table, so the first row whose
 * name matches wins. Each row's anyCase flag sets how that one comparison treats case. Callers get
 * a pointer into static storage, or null when no row matches.
 */
#include "matrix/signalnames.h"

namespace qv::matrix {

namespace {

constexpr std::nullopt_t none = std::nullopt;

// Of these rows only YPbPr compares without regard to case; rows with none for map or channel
// names keep the current map and show plain numbers.
const SignalName kNames[] = {
    {"VIDEO", false, Family::Video, MapId::Av, ChannelNameSet::Video},
    {"V1", false, Family::Video, none, none},
    {"V2", false, Family::Video, none, none},
    {"V3", false, Family::Video, none, none},
    {"V4", false, Family::Video, none, none},
    {"4IN1", false, Family::Video, none, none},
    {"YPbPr", true, Family::Video, none, none},
    {"RGB", false, Family::Vga, MapId::Vga, ChannelNameSet::Rgb},
    {"VGA", false, Family::Vga, none, none},
    {"RGBHV", false, Family::Vga, none, none},
    {"DVI", false, Family::Dvi, MapId::Dvi, ChannelNameSet::Dvi},
    {"HDMI", false, Family::Hdmi, MapId::Hdmi, ChannelNameSet::Hdmi},
    {"SDI", false, Family::Sdi, none, none},
};

}  // namespace

const SignalName* signalName(const QString& name)
{
    for (const SignalName& row : kNames) {
        if (name.compare(QLatin1String(row.name), row.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
            return &row;
    }
    return nullptr;
}

}  // namespace qv::matrix
