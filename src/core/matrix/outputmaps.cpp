/*
 * Keeps the four unit-to-output maps in memory and moves them to and from the configuration store.
 * Every map holds kMapEntries entries, filled by resetToIdentity in the constructor and again at
 * the start of each load, so entry and setEntry need only a range check. Units outside the range
 * read 0, and writes to them are ignored. load also resets the current map to AV.
 */
#include "matrix/outputmaps.h"

#include "config/configstore.h"
#include "matrix/signalnames.h"

namespace qv::matrix {

OutputMaps::OutputMaps()
{
    for (MapId m : kMapIds)
        resetToIdentity(m);
}

int OutputMaps::entry(MapId map, int unit) const
{
    const auto& e = maps_[index(map)].entries;
    return unit >= 1 && unit <= int(e.size()) ? e[unit - 1] : 0;
}

void OutputMaps::setEntry(MapId map, int unit, int output)
{
    auto& e = maps_[index(map)].entries;
    if (unit >= 1 && unit <= int(e.size()))
        e[unit - 1] = output;
}

void OutputMaps::resetToIdentity(MapId map)
{
    auto& e = maps_[index(map)].entries;
    e.resize(kMapEntries);
    for (int k = 1; k <= kMapEntries; ++k)
        e[k - 1] = k;
}

void OutputMaps::load(const ConfigStore& config)
{
    // One pass over each section instead of 900 lookups; the first of
    // duplicate keys wins, as a lookup would have it.
    for (MapId m : kMapIds) {
        Map& map = maps_[index(m)];
        resetToIdentity(m);
        // The manual flag is read again from the store, and entries not named in the section keep
        // their identity value.
        map.manual = config.get(mapCustomerKey(m));
        std::vector<bool> seen(kMapEntries, false);
        for (const auto& [name, value] : config.readSection(mapSection(m))) {
            // Only the plain spelling counts: "07" or " 7" is not key 7.
            const auto number = asciiDecimal(name);
            const int k = number.value_or(0);
            // Out-of-range keys, keys with a leading zero and repeated keys are skipped. For
            // example, "7" sets entry 7, while a later "7" and a "07" are both ignored.
            if (k < 1 || k > kMapEntries || name.front() == u'0' || seen[k - 1])
                continue;
            seen[k - 1] = true;
            // A value that is not an integer leaves the identity entry, so key 5 = "x" stores 5.
            map.entries[k - 1] = parseInteger(value).value_or(k);
        }
    }
    current_ = MapId::Av;
}

bool OutputMaps::save(ConfigStore& config) const
{
    ConfigStore::Batch batch(config);
    for (MapId m : kMapIds) {
        const Map& map = maps_[index(m)];
        config.set(mapCustomerKey(m), map.manual);
        for (int k = 1; k <= kMapEntries; ++k)
            config.set(mapEntryKey(m, k), map.entries[k - 1]);
    }
    // The result reports whether the grouped writes were committed.
    return batch.commit();
}

std::optional<MapId> mapForSignal(const QString& name)
{
    const SignalName* row = signalName(name);
    return row ? row->map : std::nullopt;
}

}  // namespace qv::matrix
