/*
 * Starts the web panel for the main window: startAndShow gets the panel's name, a two-language
 * refusal text and a closure over web::startWebPanel, and its result is returned as is.
 */
#include "web/webpanelstart.h"

#include "frontends/refusalbox.h"

namespace qv::ui {

std::unique_ptr<web::WebPanel> startWebPanel(frontends::ClientActions& clients, const ConfigStore& config,
                                             const AppState& state, Notifier& notifier, QWidget* window,
                                             const std::optional<QString>& listenOverride)
{
    const RefusalBox box{QStringLiteral("The web panel did not start: %1.\nThe program runs without it."),
                         QStringLiteral("网页面板未启动：%1。\n程序不带网页面板运行。")};
    // The lambda holds references to this function's arguments, so it stays valid only while they
    // live.
    return startAndShow(
        web::kWebPanelName, box,
        [&](frontends::Refusal* why) { return web::startWebPanel(clients, config, listenOverride, why); }, window,
        state, notifier);
}

}  // namespace qv::ui
