#pragma once

#include "config/schema.h"
#include "scenes/cycle.h"

#include <QList>
#include <QStringList>
#include <QTime>

#include <array>

namespace qv {
class ConfigStore;
}

namespace qv::timed {

// The texts of a browse's boxes, as typed: each step reads them as they
// stand. Section `scene` keeps them from the moment the browse is switched.
class BrowseSettings {
public:
    explicit BrowseSettings(QList<const StringKey*> keys);

    int size() const { return int(texts_.size()); }
    QString text(int field) const { return texts_.value(field); }
    void setText(int field, const QString& text);

    void load(const ConfigStore& config);
    // All of them in one write; false when it failed.
    bool store(ConfigStore& config) const;

private:
    QList<const StringKey*> keys_;
    QStringList texts_;
};

// The matrix cycle: the texts of its boxes as typed, read when it starts, and
// the numbers it last started with, which section `schedule` keeps.
struct MatrixCycleSettings {
    // In the order of scenes::MatrixCycleSettings: matrix start and end, screen start and end, seconds.
    std::array<QString, 5> texts;
    scenes::MatrixCycleSettings started;

    MatrixCycleSettings() { showStarted(); }
    // The boxes show the numbers taken.
    void showStarted();
    void load(const ConfigStore& config);
    // Without a write of its own: the caller decides whether it is one batch.
    void store(ConfigStore& config) const;
};

// The scene cycle's boxes; nothing of them is stored.
struct SceneCycleSettings {
    QString start = QStringLiteral("1");  // "起始预案"
    QString end = QStringLiteral("16");   // "终止预案"
    int seconds = 10;                     // "间隔时间(s)"

    scenes::SceneCycleFields fields() const { return {start, end}; }
};

// The daily power-on and power-off times and "开启", in section `scene` and `setting`.
struct PowerScheduleSettings {
    QTime onTime{22, 21, 15};
    QTime offTime{10, 21, 15};
    bool on = false;

    // A stored time that is not a time of day takes the default, so that start-up goes on.
    void load(const ConfigStore& config);
    bool storeOnTime(ConfigStore& config) const;
    bool storeOffTime(ConfigStore& config) const;
    bool storeOn(ConfigStore& config) const;
};

}  // namespace qv::timed
