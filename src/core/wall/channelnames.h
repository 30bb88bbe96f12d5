#pragma once

// Names of matrix input channels. Each of the signal types VIDEO, RGB, DVI and
// HDMI has its own set in cfg.ini: key = zero-based position in the channel
// box, value = the name shown instead of the channel's number.

#include "config/schema.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

namespace qv {
class ConfigStore;
}

namespace qv::wall {

inline constexpr int kMainChannelItems = 99;     // ComboBox5 (and V2..V4) after start-up
inline constexpr int kNormalChannelItems = 255;  // cbb2 of the "普通" page

// The set a signal-type name has, compared exactly; other names have none.
std::optional<ChannelNameSet> channelNameSetOf(const QString& signalName);

QStringList plainChannelItems(int count);  // "1" ... count

// The main channel box and the "普通" page's channel box.
struct ChannelBoxes {
    QStringList main = plainChannelItems(kMainChannelItems);
    QStringList normal = plainChannelItems(kNormalChannelItems);
    bool operator==(const ChannelBoxes&) const = default;
};

// Puts the names of one set into both boxes (at start-up: the VIDEO set into
// the boxes as first filled). A key that is not the decimal
// text of a position the box holds is ignored for that box; an empty name
// leaves the number in the main box and empties the item of the "普通" box.
void applyChannelNames(ChannelBoxes& boxes, const QList<QPair<QString, QString>>& entries);

// The refill when the signal type changes: every item becomes its plain
// number again (the boxes keep their size, so repeated changes never grow
// them and no name of another set stays behind), then the names of the new
// type's set, if it has one, go in. The caller selects the first items.
ChannelBoxes refillChannelBoxes(ChannelBoxes boxes, const QString& signalName, const ConfigStore& config);

// "修改" of the rename window: stores the name of the channel at a position
// for the signal type (key = position as decimal text). Returns false when
// the type has no set or the position is negative (nothing is written; the
// caller, which checks channelNameSetOf first, leaves the boxes alone) or
// when the file could not be written (ConfigStore::lastError says why).
bool writeChannelName(ConfigStore& config, const QString& signalType, int position, const QString& name);

}  // namespace qv::wall
