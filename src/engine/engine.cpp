/*
 * Builds one engine from cfg.ini and an optional outside link, wiring the session, action layer,
 * link lifetime and timed functions in dependency order. loadSettings fills the shared state from
 * the configuration in a fixed order, and startHeadless, reload and closeHeadless build on it.
 * Saving the stored system configuration runs through a pending flag: save writes at once,
 * saveAfterPlay defers the write until the sequencer is idle, and saveNow performs a write only
 * when the flag is set.
 */
#include "engine.h"

#include "link/senders.h"
#include "wall/unitmodels.h"

#include <QTimer>

namespace qv {

// ownLink_ holds a link only when options.link is null. Members initialise in declaration order,
// so ownLink_ exists before link_ points at it and before sequencer_ receives link_.
Engine::Engine(EngineOptions options, QObject* parent)
    : QObject(parent)
    , configPath_(std::move(options.configPath))
    , config_(configPath_)
    , ownLink_(options.link ? nullptr : std::make_unique<LinkController>())
    , link_(options.link ? options.link : ownLink_.get())
    , sequencer_(link_)
    , journal_(actions::ActionJournal::pathBeside(configPath_))
{
    session_ = std::make_unique<OperatorSession>(config_, state_, matrixSettings_);
    actions_ = std::make_unique<OperatorActions>(
        OperatorActionsDeps{sequencer_, *link_, state_, config_, comm_, matrixSettings_, maps_, wall_, &journal_});
    actions_->setSourceChoices(session_.get());
    actions_->setSystemConfiguration(this);
    // Another front end's execute shows its choice as the operator's own.
    connect(actions_.get(), &OperatorActions::executed, session_.get(), &OperatorSession::showExecuted);
    connect(session_.get(), &OperatorSession::changed, actions_.get(), &OperatorActions::notifySourceChanged);
    linkLifetime_ = std::make_unique<LinkLifetime>(LinkLifetimeDeps{*link_, comm_, config_, state_, *actions_});
    actions_->setLinkStateSource(linkLifetime_.get());
    frontEndLink_ = std::make_unique<FrontEndLink>(*linkLifetime_, *actions_);
    timed_ = std::make_unique<timed::TimedFunctions>(
        timed::TimedDeps{*actions_, sequencer_, config_, state_, [this] { return now_(); }});
    linkLifetime_->setTimedSending(timed_.get());
    frontEndTimed_ = std::make_unique<timed::FrontEndTimed>(*timed_, *actions_);
    // saveNow writes only when a save is pending, so an execute's deferred save reaches cfg.ini
    // once the last plan has ended.
    connect(&sequencer_, &Sequencer::idle, this, &Engine::saveNow);
}

// These reset in reverse order of construction, before the sequencer, link and other plain members
// are destroyed after this body.
Engine::~Engine()
{
    // The action layer goes before the link and the sequencer it uses, the
    // link's lifetime before the action layer.
    frontEndTimed_.reset();
    timed_.reset();
    frontEndLink_.reset();
    linkLifetime_.reset();
    actions_.reset();
}

void Engine::loadSettings()
{
    ConfigStore& c = config_;
    state_.language = c.get(keys::Language);
    link_->setLanguage(state_.language);
    state_.mainCaption = c.get(keys::Caption) + QString::fromLatin1(kVersionSuffix);
    comm_.load(c);
    state_.fQuinceKalmia = c.get(keys::FQuinceKalmia);
    state_.subtitleAccess = {c.get(keys::ZimuSettingsButton), c.get(keys::ZimuSyncButton), c.get(keys::ZimuMenuEntry)};
    session_->refillChannelNumbers();
    session_->loadLinkage();
    session_->loadChannelNames();
    timed_->load();
    matrixSettings_ = matrix::MatrixSettings::load(c);
    wall_.setSize(c.get(keys::Row), c.get(keys::Col));
    session_->modelStartup(c.get(keys::Model));
    maps_.load(c);
    session_->restoreStoredChoice();
    // Runs after modelStartup, because it reads the session's selected model.
    loadStoredWall();
}

void Engine::startHeadless(const QStringList& portNames)
{
    portNames_ = portNames;
    comm_.takePortList(portNames);
    loadSettings();
    link_->configure(comm_.toLinkSettings(state_.language));
    link_->open();
    // As the window does at its first show: after a network connect, once it is made.
    linkLifetime_->powerOnWhenReady();
}

void Engine::closeHeadless(std::function<void(bool)> done)
{
    // The run is made once. A later call reuses it, and its start returns at once after the first
    // time.
    if (!closing_) {
        closing_ = std::make_unique<ClosingRun>(ClosingRun::Deps{
            *actions_, sequencer_,
            [this] { return linkLifetime_->switchOff(); }, [this] { linkLifetime_->closeAtExit(); },
            [this] {
                // The batch's commit tells whether cfg.ini took the writes, and that result
                // becomes finished's `written`.
                ConfigStore::Batch batch(config_);
                writeSettingsAtExit();
                return batch.commit();
            }});
    }
    connect(closing_.get(), &ClosingRun::finished, this, [done = std::move(done)](bool written) { done(written); });
    closing_->start();
}

void Engine::stopNow(std::function<void()> exit)
{
    if (!closing_)
        closing_ = std::make_unique<ClosingRun>(ClosingRun::Deps{*actions_, sequencer_, {}, {}, [] { return true; }});
    closing_->stopNow(std::move(exit));
}

void Engine::reload()
{
    // Only the link's settings decide a reopen. For example, a changed caption leaves the link as
    // it is, while a changed wallBaud closes, reconfigures and reopens it.
    const LinkSettings before = comm_.toLinkSettings(state_.language);
    config_.reload();
    comm_.takePortList(portNames_);
    loadSettings();
    const LinkSettings after = comm_.toLinkSettings(state_.language);
    const auto same = [](const LinkSettings& a, const LinkSettings& b) {
        return a.mode == b.mode && a.portNames == b.portNames && a.wallPort == b.wallPort && a.videoPort == b.videoPort
               && a.rgbDviPort == b.rgbDviPort && a.wallBaud == b.wallBaud && a.videoBaud == b.videoBaud
               && a.rgbDviBaud == b.rgbDviBaud && a.videoLinkage == b.videoLinkage && a.rgbDviLinkage == b.rgbDviLinkage
               && a.host == b.host && a.portText == b.portText;
    };
    if (same(before, after))
        return;
    // Stopped first so that no frame queued for the old settings goes out on the reopened link.
    actions_->stopAll(OperatorActions::StopReason::LinkClosed);
    if (link_->isOpen())
        actions_->note(actions::Origin::Link, QStringLiteral("close"), QStringLiteral("closed by reload of its settings"));
    link_->close();
    link_->configure(after);
    link_->open();
}

void Engine::loadStoredWall()
{
    // The lists hold 1 to 15; any other value leaves them without an entry.
    const auto listValue = [](int n) { return n >= 1 && n <= 15 ? n : 0; };
    const wall::ModelViews models = session_->models();
    // The model index is -1 when no model is selected.
    session_->setStoredWall(StoredWall{config_.get(keys::Name), listValue(config_.get(keys::Row)),
                                       listValue(config_.get(keys::Col)), models.selected ? int(*models.selected) : -1});
}

void Engine::save()
{
    const StoredWall& v = session_->storedWall();
    session_->matrixSettingsSaved();
    // The flag is set so that saveNow does not return early; the write happens now and the flag is
    // cleared.
    savePending_ = true;
    saveNow();
    Q_EMIT systemConfigurationSaved(v.name, v.rows, v.columns);
}

void Engine::saveAfterPlay()
{
    const StoredWall& v = session_->storedWall();
    session_->matrixSettingsSaved();
    Q_EMIT systemConfigurationSaved(v.name, v.rows, v.columns);
    // A save already pending needs no second timer. Otherwise the zero-delay check writes only if
    // no plan plays; if one does, the flag stays set and the idle signal writes later.
    if (std::exchange(savePending_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (!sequencer_.isBusy())
            saveNow();
    });
}

void Engine::saveNow()
{
    // Clearing the flag here means a second call before another save request writes nothing.
    if (!std::exchange(savePending_, false))
        return;
    const StoredWall& v = session_->storedWall();
    // Made on the operator's behalf: a failure is reported by the next write the operator makes.
    ConfigStore::Batch batch(config_);
    config_.set(keys::Name, v.name);
    config_.set(keys::Row, v.rows);
    config_.set(keys::Col, v.columns);
    matrixSettings_.save(config_);
    config_.set(keys::Model, wall::modelIdentifiers().value(v.modelIndex));
    session_->saveAtExit();  // the matrix model display follows every execute
}

void Engine::writeSettingsAtExit()
{
    // Any deferred stored configuration goes into the same closing write as the keys below.
    saveNow();
    timed_->closing();
    session_->saveAtExit();
    config_.set(keys::ZimuSettingsButton, state_.subtitleAccess.settingsButton);
    config_.set(keys::ZimuSyncButton, state_.subtitleAccess.syncButton);
    config_.set(keys::ZimuMenuEntry, state_.subtitleAccess.menuEntry);
    comm_.saveAtExit(config_);
    maps_.save(config_);
}

}  // namespace qv
