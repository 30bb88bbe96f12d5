#include "wall/channelnames.h"

#include "config/configstore.h"
#include "matrix/signalnames.h"

#include <QSet>

namespace qv::wall {

namespace {

// The position a key names when it is plain decimal text within the box.
std::optional<int> positionOf(const QString& key, qsizetype boxSize)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || k.size() > 9)
        return std::nullopt;
    for (QChar c : k) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int p = k.toInt();
    return p < boxSize ? std::optional<int>(p) : std::nullopt;
}

void restoreNumbers(QStringList& items)
{
    for (qsizetype k = 0; k < items.size(); ++k)
        items[k] = QString::number(k + 1);
}

}  // namespace

std::optional<ChannelNameSet> channelNameSetOf(const QString& signalName)
{
    const matrix::SignalName* row = matrix::signalName(signalName);
    return row ? row->channelNames : std::nullopt;
}

QStringList plainChannelItems(int count)
{
    QStringList items;
    items.reserve(count);
    for (int k = 1; k <= count; ++k)
        items << QString::number(k);
    return items;
}

void applyChannelNames(ChannelBoxes& boxes, const QList<QPair<QString, QString>>& entries)
{
    QSet<QString> seen;  // of duplicate keys the first wins, as a key lookup has it
    for (const auto& [key, name] : entries) {
        if (seen.contains(key.trimmed()))
            continue;
        seen.insert(key.trimmed());
        // The main box keeps its number for an empty name; the "普通" page's box takes it as it is.
        if (const auto p = positionOf(key, boxes.main.size()); p && !name.isEmpty())
            boxes.main[*p] = name;
        if (const auto p = positionOf(key, boxes.normal.size()))
            boxes.normal[*p] = name;
    }
}

ChannelBoxes refillChannelBoxes(ChannelBoxes boxes, const QString& signalName, const ConfigStore& config)
{
    restoreNumbers(boxes.main);
    restoreNumbers(boxes.normal);
    if (const auto set = channelNameSetOf(signalName))
        applyChannelNames(boxes, config.readSection(channelNameSection(*set)));
    return boxes;
}

bool writeChannelName(ConfigStore& config, const QString& signalType, int position, const QString& name)
{
    const auto set = channelNameSetOf(signalType);
    if (!set || position < 0)
        return false;
    return config.set(channelNameKey(*set, position), name);
}

}  // namespace qv::wall
