#pragma once

#include "config/schema.h"

#include <array>
#include <vector>

namespace qv {
class ConfigStore;
}

namespace qv::matrix {

// The four maps from wall unit number (1..900) to matrix output number
// (from 1; 0 = the unit has no matrix output), each with its manual flag.
class OutputMaps {
public:
    OutputMaps();  // every map: unit k to output k, not manual

    int entry(MapId map, int unit) const;  // 0 for a unit outside 1..900
    void setEntry(MapId map, int unit, int output);
    bool manual(MapId map) const { return maps_[index(map)].manual; }
    void setManual(MapId map, bool on) { maps_[index(map)].manual = on; }
    void resetToIdentity(MapId map);  // entries only; the manual flag stays

    MapId current() const { return current_; }
    void setCurrent(MapId map) { current_ = map; }
    int currentEntry(int unit) const { return entry(current_, unit); }

    void load(const ConfigStore& config);
    // Customer, then keys 1 to 900, for AV, VGA, DVI, HDMI in that order; one file write.
    bool save(ConfigStore& config) const;

private:
    struct Map {
        bool manual = false;
        std::vector<int> entries;  // index k-1
    };
    static int index(MapId map) { return int(map); }
    std::array<Map, 4> maps_;
    MapId current_ = MapId::Av;
};

// The output index the switching paths pass for a map entry: entry − 1 in
// the entries' own 32-bit arithmetic, so any stored entry gives an index
// (the lowest one wraps round to the highest).
inline int outputIndexOf(int entry)
{
    return int(quint32(entry) - 1u);
}

// The map an executed signal-type name selects; other names keep the current one.
std::optional<MapId> mapForSignal(const QString& signalName);

// Unit number of the unit in wall row r and column c (both from 1) on a wall of C columns.
inline int unitNumber(int row, int column, int columns)
{
    return (row - 1) * columns + column;
}

}  // namespace qv::matrix
