#pragma once

#include "link/linklifetime.h"

#include <QObject>

class QPushButton;
class QWidget;

namespace qv::ui {

class NoticeBar;
class Notifier;
class RightsPolicy;

struct LinkSessionDeps {
    LinkLifetime& lifetime;
    Notifier& notifier;
    NoticeBar& notice;  // a lost link: nobody has to answer for it
    RightsPolicy& policy;
    QWidget* window;  // parent of the boxes
};

// The link as the operator works it in the window: "打开连接" and "关闭连接"
// over the engine's link lifetime, whose reports it shows and after whose
// changes it refreshes the controls.
class LinkSession : public QObject {
    Q_OBJECT
public:
    explicit LinkSession(LinkSessionDeps deps, QObject* parent = nullptr);
    ~LinkSession() override;

    QPushButton* openButton() const { return openButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    LinkLifetime& lifetime() const { return d_.lifetime; }

    void open() { d_.lifetime.open(); }
    void close() { d_.lifetime.close(); }
    // The first show.
    void start() { d_.lifetime.start(); }
    // Later shows with "打开软件时自动点亮大屏".
    void powerOnAtShow() { d_.lifetime.powerOnWhenReady(); }
    PlanId switchOff() { return d_.lifetime.switchOff(); }
    void closeAtExit() { d_.lifetime.closeAtExit(); }

    actions::LinkState linkState() const { return d_.lifetime.linkState(); }
    bool isOpen() const { return d_.lifetime.isOpen(); }
    bool reopening() const { return d_.lifetime.reopening(); }
    void setRetryDelays(int firstMs, int longestMs) { d_.lifetime.setRetryDelays(firstMs, longestMs); }
    void retranslate(int language);

Q_SIGNALS:
    void statusText(const QString& text);
    void logLine(const QString& text);

private:
    LinkSessionDeps d_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
};

}  // namespace qv::ui
