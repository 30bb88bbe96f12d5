#include "link/linksession.h"

#include "base/rightspolicy.h"
#include "common/named.h"
#include "common/noticebar.h"
#include "common/notifier.h"
#include "i18n/captions.h"

#include <QPushButton>

namespace qv::ui {

namespace {

QPushButton* button(const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text), name);
    b->setMinimumHeight(28);
    return b;
}

}  // namespace

LinkSession::LinkSession(LinkSessionDeps deps, QObject* parent)
    : QObject(parent)
    , d_(deps)
    , openButton_(button("BitBtn1", QStringLiteral("打开串口")))
    , closeButton_(button("BitBtn2", QStringLiteral("关闭串口")))
{
    d_.policy.add(openButton_, Rule::LinkClosed);
    // "关闭连接" also ends the attempts to open a lost link again.
    d_.policy.add(closeButton_, Rule::LinkOpenOrReopening);
    // The operator takes over from the automatic attempts.
    connect(openButton_, &QPushButton::clicked, &d_.lifetime, [this] { d_.lifetime.open(); });
    connect(closeButton_, &QPushButton::clicked, &d_.lifetime, [this] { d_.lifetime.close(); });

    LinkLifetime* lifetime = &d_.lifetime;
    connect(lifetime, &LinkLifetime::statusText, this, &LinkSession::statusText);
    connect(lifetime, &LinkLifetime::logLine, this, &LinkSession::logLine);
    connect(lifetime, &LinkLifetime::controlsChanged, this, [this] { d_.policy.refresh(); });
    connect(lifetime, &LinkLifetime::errorToShow, this,
            [this](const QString& caption, const QString& text) { d_.notifier.error(d_.window, caption, text); });
    // A lost link may be lost again and again (a flaky line, a peer that
    // restarts): a notice counts the losses, a box each time would pile up.
    connect(lifetime, &LinkLifetime::standingErrorToShow, this,
            [this](const QString& key, const QString&, const QString& text) { d_.notice.post(text, key); });
    connect(lifetime, &LinkLifetime::withdrawStanding, this, [this](const QString& key) { d_.notice.withdraw(key); });
}

LinkSession::~LinkSession()
{
    // The buttons sit in the main window's panel, which deletes them; one never placed is ours.
    for (QPushButton* b : {openButton_, closeButton_}) {
        if (!b->parent())
            delete b;
    }
}

void LinkSession::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(openButton_), "Open Comm", "打开连接"},
                                {textOf(closeButton_), "Close Comm", "关闭连接"},
                            });
}

}  // namespace qv::ui
