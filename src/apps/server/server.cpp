/*
 * Drives the engine without a window. The constructor builds the engine and the start retry and
 * routes their messages. start() opens the link, starts the front ends and reports readiness to
 * the service manager. stop() and reload() answer the stop and reload signals. say() puts a line
 * on stderr and in the action journal; note() puts it on stderr alone.
 */
#include "server.h"

#include "actions/actionjournal.h"
#include "config/configstore.h"
#include "engine.h"
#include "link/linklifetime.h"
#include "link/linksettings.h"
#include "timed/timedfunctions.h"

#include <QDateTime>

#include <csignal>
#include <cstdio>

namespace qv::server {

namespace {

// The origin recorded on every journal entry the server writes.
const QString kOrigin = QStringLiteral("server");

QString signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    // Any other number is shown as such: 1 gives "signal 1".
    default: return QStringLiteral("signal %1").arg(signalNumber);
    }
}

QString oneLine(QString text)
{
    // CRLF is replaced first so that it becomes one space rather than two. simplified() then
    // collapses runs of whitespace and trims, so "a\r\nb\n  c" gives "a b c".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    return text.simplified();
}

}  // namespace

Server::Server(ServerOptions options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
{
    EngineOptions engineOptions;
    engineOptions.configPath = options_.configPath;
    engine_ = std::make_unique<Engine>(engineOptions);
    // Every box the window would show: the link's (a failed attempt to reopen
    // it is only a status line there), the actions', the timed functions'.
    LinkLifetime& lifetime = engine_->linkLifetime();
    // The retry watches the engine's link and lifetime and reads auto reconnect from the engine's
    // configuration.
    startRetry_ = std::make_unique<StartRetry>(engine_->link(), lifetime, engine_->config());
    connect(startRetry_.get(), &StartRetry::note, this, &Server::note);
    // The first argument, the box's title, is not used.
    connect(&lifetime, &LinkLifetime::errorToShow, this, [this](const QString&, const QString& text) {
        // The failure of an attempt at start was said at the first: the others are notes.
        if (startRetry_->retrying())
            note(text);
        else
            say(text);
    });
    connect(&lifetime, &LinkLifetime::standingErrorToShow, this,
            [this](const QString&, const QString&, const QString& text) { say(text); });
    connect(&lifetime, &LinkLifetime::logLine, this, &Server::note);
    // Failures of the timed functions and of the operator actions are said, which also journals
    // them.
    connect(&engine_->timed(), &timed::TimedFunctions::errorToShow, this, &Server::say);
    connect(&engine_->actions(), &OperatorActions::errorToShow, this, &Server::say);
    // Written straight to stderr, not through say(), because say() would append to the journal
    // that just failed.
    connect(&engine_->journal(), &actions::ActionJournal::failed, this,
            [](const QString& why) {
                std::fputs(qPrintable(QStringLiteral("quorvane-server: the journal cannot be written: %1\n").arg(why)),
                           stderr);
            });
}

Server::~Server()
{
    // Nobody reaches the engine from outside once it starts going.
    webPanel_.reset();
    remoteControl_.reset();
    clients_.reset();
}

void Server::start()
{
    // Journalled before the link is opened, so the start entry comes first.
    journal(QStringLiteral("start"), QStringLiteral("done"));
    engine_->startHeadless(serialPortNames(options_.extraPorts));
    // Called after startHeadless so that it judges the outcome of that first attempt.
    startRetry_->watch();
    startFrontEnds();
    service_.status(QStringLiteral("serving"));
    service_.ready();
}

void Server::startFrontEnds()
{
    const auto sayIt = [this](const QString& text) { say(text); };
    // Made once and kept across reloads; both front ends are given it.
    if (!clients_)
        clients_ = std::make_unique<frontends::ClientActions>(engine_->actions());
    // Snapshots of the values each front end started from, compared by reload().
    remoteControlSettings_ = remoteControlSettings(engine_->config());
    webPanelSettings_ = webPanelSettings(engine_->config());
    // Only a front end not already running is started, so one that a reload kept is left
    // untouched.
    if (!remoteControl_) {
        remoteControl_ = startRemoteControl(*clients_, engine_->config(), options_.controlListen, sayIt);
        if (remoteControl_)
            remoteControl_->setTimedCommands(&engine_->frontEndTimed());
    }
    if (!webPanel_) {
        webPanel_ = startWebPanel(*clients_, engine_->config(), options_.webListen, sayIt);
        if (webPanel_)
            webPanel_->setLinkCommands(&engine_->frontEndLink());
    }
}

void Server::stop(int signalNumber)
{
    // A second stop signal, like any later reload, is ignored once stopping has begun.
    if (stopping_)
        return;
    stopping_ = true;
    service_.stopping();
    const QString why = signalName(signalNumber);
    std::fputs(qPrintable(QStringLiteral("quorvane-server: %1: stopping\n").arg(why)), stderr);
    std::fflush(stderr);
    // No new action from outside, nor attempt on the link, while the closing sequence runs.
    webPanel_.reset();
    remoteControl_.reset();
    startRetry_->stop();
    // finished(0) is emitted even when the settings were not written; that outcome goes only to
    // the journal.
    engine_->closeHeadless([this, why](bool written) {
        journal(QStringLiteral("stop (%1)").arg(why),
                written ? QStringLiteral("done") : QStringLiteral("error: the settings were not written"));
        Q_EMIT finished(0);
    });
}

void Server::reload()
{
    if (stopping_)
        return;
    service_.reloading();
    std::fputs("quorvane-server: SIGHUP: reading cfg.ini again\n", stderr);
    std::fflush(stderr);
    engine_->reload();
    // Watching again lets a link that the reload reopened be retried if it fails.
    startRetry_->watch();
    journal(QStringLiteral("reload"), QStringLiteral("done"));
    // Only a front end whose settings changed starts again: its clients and sessions go.
    if (!options_.controlListen && remoteControlSettings(engine_->config()) != remoteControlSettings_)
        remoteControl_.reset();
    if (!options_.webListen && webPanelSettings(engine_->config()) != webPanelSettings_)
        webPanel_.reset();
    // Starts again whatever was reset above; a front end that stayed is left running.
    startFrontEnds();
    service_.ready();
}

void Server::say(const QString& text)
{
    note(text);
    journal(QStringLiteral("message"), oneLine(text));
}

void Server::note(const QString& text)
{
    // Local time, to the second, at the start of every stderr line.
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    std::fputs(qPrintable(QStringLiteral("%1 quorvane-server: %2\n").arg(time, oneLine(text))), stderr);
    std::fflush(stderr);
}

void Server::journal(const QString& action, const QString& outcome)
{
    engine_->journal().append(actions::JournalEntry{QDateTime::currentDateTime(), kOrigin, action, outcome});
}

}  // namespace qv::server
