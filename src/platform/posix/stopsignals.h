#pragma once

#include <QObject>

class QSocketNotifier;

namespace qv::posix {

// SIGTERM, SIGINT and SIGHUP delivered on the event loop instead of in a
// signal handler, where almost nothing is safe to do. The first SIGTERM or
// SIGINT asks for an orderly stop; a second one, while that stop runs, ends
// the process at once from the handler itself (exit status 128 + the
// signal), so that a stop that hangs can always be cut short. One instance
// at a time: the handlers are the process's.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;

    // False when the pipe or the handlers could not be set up (errorString() says why).
    bool isActive() const { return notifier_ != nullptr; }
    QString errorString() const { return error_; }

Q_SIGNALS:
    void stopRequested(int signalNumber);
    void reloadRequested();

private:
    void drain();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    QString error_;
};

}  // namespace qv::posix
