#pragma once

#include "closing/closingrun.h"
#include "plan/sequencer.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace qv {
class ConfigStore;
}

namespace qv {
class OperatorActions;
}

namespace qv::ui {

class LinkSession;
class Notifier;

// What happens when the main window is asked to close: while an action plays
// or a timed function runs the operator is asked first; then what waits is
// not sent, the action under way finishes (its stop button stays usable, and
// the window says it waits for it), the switch-off frame goes out when set
// to, then every setting is written in one go and the window may close. Runs
// once, however often it is asked.
class ClosingSequence : public QObject {
    Q_OBJECT
public:
    struct Deps {
        OperatorActions& actions;
        Sequencer& sequencer;
        LinkSession& link;
        ConfigStore& config;
        Notifier& notifier;
        QWidget* window;
        // Every value the closing sequence writes, inside one batch.
        std::function<void()> writeSettings;
        // The language of the moment, for the message of a failed write.
        std::function<bool()> english;
        // The browses, cycles and the schedule that run, by name.
        std::function<QStringList()> runningTimedFunctions;
        // Shows, until the window closes, that the close waits for the action under way.
        std::function<void(const QString&)> showWaiting;
    };
    explicit ClosingSequence(Deps deps, QObject* parent = nullptr);

    // The close request: true when the window may close now.
    bool requestClose();
    // "退出": nothing is written, nothing is sent; `exit` ends the program,
    // at once, or once a firmware upgrade under way has sent its last frame.
    void exitAtOnce(std::function<void()> exit);

    bool done() const { return done_; }
    // From the close request on, nothing new may be queued before the closing sequence.
    bool closing() const { return started_ || done_ || exiting_; }

Q_SIGNALS:
    // The settings are written: the window closes.
    void finished();

private:
    // True when nothing runs or the operator agrees to close all the same.
    bool closingAgreed();
    // The name of the plan under way, in the interface language; none when none plays.
    std::optional<QString> playingName(bool english) const;
    void finish(bool written);

    Deps d_;
    ClosingRun run_;
    bool started_ = false;
    bool done_ = false;
    bool exiting_ = false;
    bool exitWaiting_ = false;  // "退出" waits for the end of an uncuttable stretch
};

}  // namespace qv::ui
