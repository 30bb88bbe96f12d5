#include "web/webpanelstart.h"

#include "session/appstate.h"
#include "common/notifier.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace qv::ui {

namespace {

void report(QWidget* window, const AppState& state, Notifier& notifier, const web::WebRefusal& why)
{
    std::fputs(qPrintable(QStringLiteral("quorvane: web panel not started: %1\n").arg(why.english)), stderr);
    std::fflush(stderr);
    // Once the window runs, so that the box has it behind it.
    QTimer::singleShot(0, window, [window, &state, &notifier, why] {
        notifier.error(window, errorCaption(state.english()),
                       state.english() ? QStringLiteral("The web panel did not start: %1.\nThe program runs without it.")
                                             .arg(why.english)
                                       : QStringLiteral("网页面板未启动：%1。\n程序不带网页面板运行。").arg(why.chinese));
    });
}

}  // namespace

std::unique_ptr<web::WebPanel> startWebPanel(actions::FrontEndActions& actions, const ConfigStore& config,
                                             const AppState& state, Notifier& notifier, QWidget* window,
                                             const std::optional<QString>& listenOverride)
{
    web::WebRefusal why;
    auto panel = web::startWebPanel(actions, config, listenOverride, &why);
    if (!panel) {
        if (!why.isEmpty())
            report(window, state, notifier, why);
        return nullptr;
    }
    std::fputs(qPrintable(QStringLiteral("quorvane: web panel at %1\n").arg(panel->url().toString())), stdout);
    std::fflush(stdout);
    return panel;
}

}  // namespace qv::ui
