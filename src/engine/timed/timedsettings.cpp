/*
 * Loads and stores the settings of the timed functions through ConfigStore. BrowseSettings pairs
 * each string key with a text that starts as the key's fallback, and writes all of them in one
 * batch. MatrixCycleSettings reads five integer keys into a scenes::MatrixCycleSettings, keeps
 * what held() makes of them, and shows those numbers as texts. PowerScheduleSettings reads two
 * stored times and a flag, and writes each one on its own.
 */
#include "timed/timedsettings.h"

#include "config/configstore.h"
#include "scenes/schedule.h"

namespace qv::timed {

namespace {

QTime storedTime(const ConfigStore& config, const StringKey& key)
{
    // A stored text that does not parse as a time of day falls back to the key's own fallback
    // text, which is dereferenced directly and so has to parse.
    if (const auto t = scenes::parseStoredTime(config.get(key)))
        return *t;
    return *scenes::parseStoredTime(key.fallback);
}

// Index k here matches index k of values(), so store() pairs each number with its key by position.
const IntKey* const kMatrixCycleKeys[] = {&keys::MatrixStart, &keys::MatrixEnd, &keys::PanelStart, &keys::PanelEnd,
                                          &keys::Sec};

}  // namespace

BrowseSettings::BrowseSettings(QList<const StringKey*> keys)
    : keys_(std::move(keys))
{
    for (const StringKey* key : keys_)
        texts_ << key->fallback;
}

void BrowseSettings::setText(int field, const QString& text)
{
    // An index out of range is ignored, not appended.
    if (field >= 0 && field < texts_.size())
        texts_[field] = text;
}

void BrowseSettings::load(const ConfigStore& config)
{
    // texts_ was filled once per key in the constructor, so both lists have the same size here.
    for (int k = 0; k < keys_.size(); ++k)
        texts_[k] = config.get(*keys_[k]);
}

bool BrowseSettings::store(ConfigStore& config) const
{
    // The batch groups the writes, and what commit() returns is what store() returns.
    ConfigStore::Batch batch(config);
    for (int k = 0; k < keys_.size(); ++k)
        config.set(*keys_[k], texts_[k]);
    return batch.commit();
}

void MatrixCycleSettings::showStarted()
{
    const auto values = started.values();
    for (int k = 0; k < 5; ++k)
        texts[k] = QString::number(values[k]);
}

void MatrixCycleSettings::load(const ConfigStore& config)
{
    scenes::MatrixCycleSettings s;
    s.matrixStart = config.get(keys::MatrixStart);
    s.matrixEnd = config.get(keys::MatrixEnd);
    s.panelStart = config.get(keys::PanelStart);
    s.panelEnd = config.get(keys::PanelEnd);
    s.seconds = config.get(keys::Sec);
    // started keeps what held() returns, not the raw stored numbers, and the boxes then show that.
    started = s.held();
    showStarted();
}

void MatrixCycleSettings::store(ConfigStore& config) const
{
    const auto values = started.values();
    for (int k = 0; k < 5; ++k)
        config.set(*kMatrixCycleKeys[k], values[k]);
}

void PowerScheduleSettings::load(const ConfigStore& config)
{
    onTime = storedTime(config, keys::BootTime);
    offTime = storedTime(config, keys::ShutdownTime);
    on = config.get(keys::ScheduleOn);
}

bool PowerScheduleSettings::storeOnTime(ConfigStore& config) const
{
    return config.set(keys::BootTime, scenes::storedTimeText(onTime));
}

bool PowerScheduleSettings::storeOffTime(ConfigStore& config) const
{
    return config.set(keys::ShutdownTime, scenes::storedTimeText(offTime));
}

bool PowerScheduleSettings::storeOn(ConfigStore& config) const
{
    return config.set(keys::ScheduleOn, on);
}

}  // namespace qv::timed
