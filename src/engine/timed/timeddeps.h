#pragma once

#include <QDateTime>

#include <functional>

namespace qv {
class ConfigStore;
class OperatorActions;
class Sequencer;
struct AppState;
}  // namespace qv

namespace qv::timed {

// What every timed function is handed: the action layer its steps go
// through, the sequencer whose plans it watches, the store of its settings,
// the language of its messages, and the wall clock the schedule reads.
struct TimedDeps {
    OperatorActions& actions;
    Sequencer& sequencer;
    ConfigStore& config;
    AppState& state;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

}  // namespace qv::timed
