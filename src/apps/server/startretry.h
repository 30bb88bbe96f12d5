#pragma once

#include <QObject>
#include <QTimer>

namespace qv {
class ConfigStore;
class LinkController;
class LinkLifetime;
}  // namespace qv

namespace qv::server {

// The window leaves a link that could not be opened at start to the
// operator's "打开连接"; a server has nobody to press it, and a wall is often
// powered after the machine that drives it. So the server tries again, 1, 2,
// 4 … 30 s apart (as a lost link is reopened), until the link opens, unless
// `auto reconnect=0`. A link lost later is the link lifetime's to reopen.
class StartRetry : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLongestRetryMs = 30000;

    StartRetry(LinkController& link, LinkLifetime& lifetime, const ConfigStore& config, QObject* parent = nullptr);

    // After the link was opened at start or by a reload: tries again if it did not open.
    void watch();
    void stop();
    // An attempt of its own is under way or failed: its failure is a note, not a box.
    bool retrying() const { return attempt_ > 0; }

Q_SIGNALS:
    void note(const QString& text);

private:
    void attemptEnded();
    void retry();

    LinkController& link_;
    LinkLifetime& lifetime_;
    const ConfigStore& config_;
    QTimer timer_;
    int retryMs_ = kFirstRetryMs;
    int attempt_ = 0;
    bool watching_ = false;
};

}  // namespace qv::server
