#pragma once

#include "actions/actionlabel.h"
#include "scenes/browse.h"
#include "timed/planslot.h"
#include "timed/timeddeps.h"
#include "timed/timedsettings.h"

#include <QObject>

namespace qv::timed {

// A browse: a position stepping through a range of its settings, one step
// every so many seconds of the clock that ticks it.
class BrowseRunner : public QObject {
    Q_OBJECT
public:
    bool browsing() const { return browsing_; }
    BrowseSettings& settings() { return settings_; }
    const BrowseSettings& settings() const { return settings_; }
    int startField() const { return startField_; }

    void load();  // the texts from cfg.ini
    // Switches the browse as its button does, then stores the settings. A
    // start that is no number is reported and starts nothing, stores nothing.
    void toggle();
    // True when it was browsing.
    bool stop();
    // One second of the clock: counts, and queues the step when one is due.
    void tick();
    // Every show of the main window: the position from the start, the counter
    // cleared. The plan holds a Stop when the start is no number (the position stays).
    Plan rewind();

    // The browse's name, as the question before closing gives it.
    virtual QString name(bool english) const = 0;

Q_SIGNALS:
    void browsingChanged(bool browsing);
    // The settings could not be stored: why, in the interface language.
    void errorToShow(const QString& message);

protected:
    BrowseRunner(const TimedDeps& deps, actions::Origin origin, QList<const StringKey*> keys, int startField,
                 QObject* parent);

    virtual scenes::Browse& machine() = 0;
    // The start taken: the plan holds a Stop when it is no number.
    virtual Plan begin() = 0;
    virtual Plan step() = 0;
    // What a step is called in the journal and on the progress display.
    virtual ActionLabel stepLabel(const Plan& plan) const = 0;
    // The matrix outputs the last step() switches.
    virtual QList<matrix::OutputSwitch> stepSwitches() const { return {}; }

    TimedDeps d_;

private:
    void setBrowsing(bool on);

    BrowseSettings settings_;
    int startField_;
    bool browsing_ = false;
    PlanSlot slot_;
};

// "矩阵浏览": one matrix output steps through a range of inputs.
class MatrixBrowseRunner : public BrowseRunner {
    Q_OBJECT
public:
    enum Field { StartInput, EndInput, Output, Interval };

    explicit MatrixBrowseRunner(const TimedDeps& deps, QObject* parent = nullptr);
    QString name(bool english) const override;

protected:
    scenes::Browse& machine() override { return browse_; }
    Plan begin() override;
    Plan step() override;
    ActionLabel stepLabel(const Plan& plan) const override;
    QList<matrix::OutputSwitch> stepSwitches() const override { return switches_; }

private:
    scenes::MatrixBrowse browse_;
    QList<matrix::OutputSwitch> switches_;
};

// "预案浏览": the wall and the matrices step through a range of scenes.
class SceneBrowseRunner : public BrowseRunner {
    Q_OBJECT
public:
    enum Field { StartScene, EndScene, Interval };

    explicit SceneBrowseRunner(const TimedDeps& deps, QObject* parent = nullptr);
    QString name(bool english) const override;

protected:
    scenes::Browse& machine() override { return browse_; }
    Plan begin() override;
    Plan step() override;
    ActionLabel stepLabel(const Plan& plan) const override;

private:
    scenes::SceneBrowse browse_;
};

}  // namespace qv::timed
