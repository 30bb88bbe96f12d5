/*
 * Prints every configuration value the program would use as section/name=value lines, after a '#'
 * header that names the cfg.ini read. Schema keys come first, with their effective value from the
 * file or the default. Then come the entries of each channel-name section as stored, then each
 * map's customer flag and its kMapEntries entries. Secret keys are masked through shown.
 */
#include "commands.h"

namespace qv::cli {

namespace {

// The value is returned unchanged unless isSecretKey holds. present only chooses between the two
// masked texts.
QString shown(const QString& section, const QString& name, const QString& value, bool present)
{
    if (!isSecretKey(section, name))
        return value;
    // Passwords and access codes are never printed; say only where they come from.
    return present ? QStringLiteral("(hidden, set in the file)") : QStringLiteral("(hidden, default)");
}

int runSettings(Context& ctx, const QStringList& args)
{
    if (!args.isEmpty())
        return usageError(ctx, "settings", QStringLiteral("settings takes no arguments"));
    const ConfigStore& cfg = ctx.config;
    // Which file this is; readers of the list skip lines starting with '#'.
    if (cfg.fileExisted())
        ctx.out << "# cfg.ini: " << cfg.path() << '\n';
    else if (cfg.path().isEmpty())
        ctx.out << "# cfg.ini: none, defaults\n";
    else
        ctx.out << "# cfg.ini: none, defaults (no file at " << cfg.path() << ")\n";
    // present comes from cfg.contains, so a key counts as set in the file whenever it appears
    // there, whatever its value.
    auto line = [&](const QString& section, const QString& name, const QString& value) {
        const bool present = cfg.contains(section, name);
        ctx.out << section << '/' << name << '=' << shown(section, name, value, present) << '\n';
    };
    for (const AnyKey& key : schemaKeys()) {
        // Each AnyKey alternative is printed by its type: string keys as stored, int keys in
        // decimal, and any other kind as 1 or 0 from the truth of its value.
        std::visit(
            [&](const auto& k) {
                using K = std::decay_t<decltype(k)>;
                if constexpr (std::is_same_v<K, StringKey>)
                    line(k.section, k.name, cfg.get(k));
                else if constexpr (std::is_same_v<K, IntKey>)
                    line(k.section, k.name, QString::number(cfg.get(k)));
                else
                    line(k.section, k.name, cfg.get(k) ? QStringLiteral("1") : QStringLiteral("0"));
            },
            key);
    }
    for (ChannelNameSet set : kChannelNameSets) {
        const QString section = channelNameSection(set);
        // These sections list only the names present in the file, with no defaults, and are not
        // passed through shown.
        for (const auto& [name, value] : cfg.readSection(section))
            ctx.out << section << '/' << name << '=' << value << '\n';
    }
    for (MapId map : kMapIds) {
        const BoolKey customer = mapCustomerKey(map);
        ctx.out << customer.section << '/' << customer.name << '=' << (cfg.get(customer) ? '1' : '0') << '\n';
        // Map entries are numbered from 1 to kMapEntries inclusive.
        for (int k = 1; k <= kMapEntries; ++k) {
            const IntKey entry = mapEntryKey(map, k);
            ctx.out << entry.section << '/' << entry.name << '=' << cfg.get(entry) << '\n';
        }
    }
    ctx.out.flush();
    return kExitOk;
}

}  // namespace

Command settingsCommand()
{
    return {"settings", "",
            "every key with the value the program would use (section/key=value)", runSettings};
}

}  // namespace qv::cli
