/*
 * Owns the two rights windows, which are built only when first asked for, and carries out the
 * rights steps that reach beyond the administrator window. The administrator window gets a
 * callback into run(Step), so its program-wide steps land here. Its password-change signal opens
 * the password window. gridKeyPressed checks whether the wall selection equals the configured
 * access rectangle, then runs the grid steps with fromGrid_ set. This lets a super-administrator
 * grant be marked as coming from the grid. Subtitle access is written to the config store each
 * time it changes.
 */
#include "rights/operatorrights.h"

#include "session/appstate.h"
#include "base/pagenames.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "config/configstore.h"
#include "rights/administratorwindow.h"
#include "rights/passwordwindow.h"
#include "common/notifier.h"

namespace qv::ui {

OperatorRights::OperatorRights(ShellContext& context, PageVisibility& pages, QObject* parent)
    : QObject(parent)
    , context_(context)
    , pages_(pages)
    , administrator_([this] {
        // Factory for the lazy window; it runs on the first get(). The window is parented to the
        // main window and passes its program-wide steps back into run(Step).
        auto w = std::make_unique<AdministratorWindow>(context_, [this](const rights::Step& s) { run(s); },
                                                       context_.window);
        // The connection is made once, when the administrator window is built, so one request
        // opens the password window once.
        connect(w.get(), &AdministratorWindow::changePasswordRequested, this, [this] {
            PasswordWindow& p = password_.get();
            p.show();
            p.raise();
            p.activateWindow();
        });
        return w;
    })
    , password_([this] { return std::make_unique<PasswordWindow>(context_, context_.window); })
{
}

OperatorRights::~OperatorRights() = default;

AdministratorWindow& OperatorRights::administratorWindow()
{
    return administrator_.get();
}

PasswordWindow& OperatorRights::passwordWindow()
{
    return password_.get();
}

void OperatorRights::openAdministratorWindow()
{
    AdministratorWindow& w = administrator_.get();
    w.show();
    w.raise();
    w.activateWindow();
}

void OperatorRights::gridKeyPressed(const QString& text)
{
    const auto rect = parseSelectionText(context_.config.get(keys::GridAccessRect));
    // onRect needs a parsable rectangle, a one-character key and a current selection equal to that
    // rectangle. An empty or two-character key setting gives false however the selection lies.
    const QString key = context_.config.get(keys::GridAccessKey);
    // Without both settings the grid is no way in; keys only apply the flag again.
    const bool onRect = rect && key.size() == 1 && context_.commands->selection() == *rect;
    // Raised only for the duration of this run, so SetSuperAdministrator can tell a grid grant
    // from a login grant.
    fromGrid_ = true;
    run(rights::gridKeySteps(onRect, text == key, context_.state.superAdministrator, context_.models->selectedModel()));
    fromGrid_ = false;
}

void OperatorRights::storeSubtitleAccess()
{
    // Kept across runs from the moment it changes, not only by the closing sequence.
    ConfigStore& c = context_.config;
    const AppState::SubtitleAccess& a = context_.state.subtitleAccess;
    bool written;
    {
        // The three writes are grouped and committed together; the commit result alone decides
        // whether an error is shown.
        ConfigStore::Batch batch(c);
        c.set(keys::ZimuSettingsButton, a.settingsButton);
        c.set(keys::ZimuSyncButton, a.syncButton);
        c.set(keys::ZimuMenuEntry, a.menuEntry);
        written = batch.commit();
    }
    if (!written)
        context_.notifier.error(context_.window, errorCaption(context_.state.english()), c.lastError(context_.state.english()));
}

void OperatorRights::run(const rights::Steps& steps)
{
    for (const rights::Step& s : steps)
        run(s);
}

void OperatorRights::run(const rights::Step& step)
{
    using rights::Action;
    AppState& state = context_.state;
    switch (step.action) {
    case Action::SetAdministrator: state.administrator = true; break;
    case Action::ClearAdministrator: state.administrator = false; break;
    case Action::SetSuperAdministrator:
        state.superAdministrator = true;
        // The grid mark is sticky: a later login grant keeps it, and only ClearSuperAdministrator
        // resets it.
        state.superAdministratorByGrid = state.superAdministratorByGrid || fromGrid_;
        break;
    case Action::ClearSuperAdministrator:
        state.superAdministrator = false;
        state.superAdministratorByGrid = false;
        break;
    // Drops super-administrator rights that came from a login, but keeps those gained through the
    // grid.
    case Action::EndLoginSuperAdministrator:
        if (!state.superAdministratorByGrid)
            state.superAdministrator = false;
        break;
    case Action::ShowStatus: context_.setRightsStatus(rights::statusText(step.level, state.english())); break;
    case Action::RefreshRights: context_.policy.refresh(); break;
    case Action::ReapplyModel: context_.models->reapplyModel(); break;
    case Action::ShowPage:
    case Action::HidePage:
        // A show or hide step without a page is ignored.
        if (step.page)
            pages_.setPageVisible(*step.page, step.action == Action::ShowPage);
        break;
    case Action::ShowSubtitleControls:
    case Action::HideSubtitleControls: {
        const bool on = step.action == Action::ShowSubtitleControls;
        // All three subtitle controls get the same value; only their three rules are re-evaluated,
        // and the new state is then stored.
        state.subtitleAccess = {on, on, on};
        context_.policy.refresh({Rule::SubtitleSettings, Rule::SubtitleSync, Rule::SubtitleMenu});
        storeSubtitleAccess();
        break;
    }
    case Action::ShowTemporaryField: context_.setTemporaryFieldVisible(true); break;
    case Action::HideTemporaryField: context_.setTemporaryFieldVisible(false); break;
    default: break;  // the administrator window's own controls
    }
}

}  // namespace qv::ui
