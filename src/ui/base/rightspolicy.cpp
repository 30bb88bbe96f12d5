/*
 * Keeps a list of registered controls and actions, each with a rule, and applies to them the state
 * read from the supplied source: enabling them, showing them, asking the owner to show or hide a
 * page tab, and recording why a control cannot act. refresh() re-reads the state into current_
 * before applying it, and add() applies the last state read at once. Model show and hide decisions
 * arrive through modelApplied() and are remembered per group, so later refreshes and later
 * controls reuse them. The reason is kept as a dynamic property, and a shared event filter appends
 * it to the tooltip of a disabled widget.
 */
#include "base/rightspolicy.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace qv::ui {

namespace {

// Only widgets and actions are acted on; any other object is left as it is.
void setEnabled(QObject* target, bool on)
{
    if (auto* w = qobject_cast<QWidget*>(target))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(target))
        a->setEnabled(on);
}

void setShown(QObject* target, bool on)
{
    if (auto* w = qobject_cast<QWidget*>(target)) {
        // A change relays out its parent; most calls change nothing. A control
        // never shown or hidden yet is hidden only until its parent shows:
        // hiding it must be said, or the parent's show brings it up.
        if (w->isHidden() == on || !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->setVisible(on);
    } else if (auto* a = qobject_cast<QAction*>(target)) {
        a->setVisible(on);
    }
}

// The dynamic property that holds the reason; an absent property reads as an empty string, which
// means the control can act.
const char* const kWhyDisabled = "qvWhyDisabled";

// A disabled control's tooltip: its own text, then why it cannot act. Its
// own tooltip stays as it is, so a retranslation never meets ours.
class WhyDisabledTips : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every other event passes on untouched; returning true below consumes the tooltip event,
        // so the ordinary tooltip is not shown as well.
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        const QString why = watched->property(kWhyDisabled).toString();
        // Enabled widgets, and widgets without a reason, show their ordinary tooltip.
        if (!w || w->isEnabled() || why.isEmpty())
            return false;
        const QString own = w->toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           own.isEmpty() ? why : own + QStringLiteral("\n") + why, w);
        return true;
    }
};

WhyDisabledTips* tips()
{
    static WhyDisabledTips* shared = new WhyDisabledTips;  // lives as long as the controls may
    return shared;
}

// Why the control cannot act; empty: it can.
void explain(QObject* target, const QString& why)
{
    // An unchanged reason returns early, so repeated refreshes do not touch the property or the
    // filter. An empty reason removes the property; the filter stays installed but lets tooltips
    // through. An action gets only the property, which whyDisabled() still reads.
    if (target->property(kWhyDisabled).toString() == why)
        return;
    target->setProperty(kWhyDisabled, why.isEmpty() ? QVariant() : QVariant(why));
    if (!why.isEmpty() && qobject_cast<QWidget*>(target)) {
        // Removing the filter before installing it leaves the widget with one installation of the
        // shared filter, however often its reason changes.
        target->removeEventFilter(tips());
        target->installEventFilter(tips());
    }
}

QString linkWhy(const RightsState& s)
{
    // Reopening is checked before connecting; a link that is neither reopening nor connecting is
    // reported as not open.
    if (s.reopening)
        return s.english ? QStringLiteral("The link is being reopened") : QStringLiteral("连接正在重新打开");
    if (s.connecting)
        return s.english ? QStringLiteral("The link is connecting") : QStringLiteral("正在连接");
    return s.english ? QStringLiteral("The link is not open: open it first") : QStringLiteral("连接未打开，请先打开连接");
}

std::optional<bool> decided(wall::Visibility v)
{
    // Unchanged gives no decision; Shown gives true and every other value gives false.
    if (v == wall::Visibility::Unchanged)
        return std::nullopt;
    return v == wall::Visibility::Shown;
}

}  // namespace

QString RightsPolicy::whyDisabled(const QObject* control)
{
    return control ? control->property(kWhyDisabled).toString() : QString();
}

RightsPolicy::RightsPolicy(StateSource state, SetPageVisible setPageVisible)
    : source_(std::move(state))
    , setPageVisible_(std::move(setPageVisible))
{
}

void RightsPolicy::add(QWidget* control, Rule rule)
{
    entries_.append({control, rule});
    applyTo(entries_.back());
}

void RightsPolicy::add(QWidget* control, Rule rule, std::function<bool()> running)
{
    entries_.append({control, rule, std::move(running)});
    applyTo(entries_.back());
}

void RightsPolicy::add(QAction* action, Rule rule)
{
    entries_.append({action, rule});
    applyTo(entries_.back());
}

void RightsPolicy::refresh()
{
    const RightsState now = source_();
    // Only the step from administrator to not administrator counts as a logout. For example,
    // administrator true before and false now gives loggedOut true; a login, or a second refresh
    // after the logout, gives false.
    const bool loggedOut = current_.administrator && !now.administrator;
    current_ = now;
    // Entries whose control was destroyed have a null QPointer and are dropped here.
    entries_.removeIf([](const Entry& e) { return e.target.isNull(); });
    // Taking rights away must not bring back a page that was out of sight.
    mayShowPages_ = !loggedOut;
    for (const Entry& e : entries_)
        applyTo(e);
    // This is restored so that add() and the rule-limited refresh may show pages again.
    mayShowPages_ = true;
}

void RightsPolicy::refresh(std::initializer_list<Rule> rules)
{
    // Entries of destroyed controls stay in the list until the next full refresh; applyTo skips
    // them.
    current_ = source_();
    for (const Entry& e : entries_) {
        if (std::find(rules.begin(), rules.end(), e.rule) != rules.end())
            applyTo(e);
    }
}

void RightsPolicy::modelApplied(const wall::ModelControls& c)
{
    // Only a decided group overwrites its slot. If one model shows the play mode and the next
    // leaves it Unchanged, playMode_ stays true and the control stays shown.
    auto keep = [](std::optional<bool>& slot, wall::Visibility v) {
        if (const auto d = decided(v))
            slot = d;
    };
    keep(overscanSizeStart_, c.overscanSizeStart);
    keep(overscanEdge_, c.overscanEdge);
    keep(playMode_, c.playMode);
    keep(singleScreen_, c.singleScreenMode);
    keep(colourPresets_, c.colourPresets);
    for (const Entry& e : entries_) {
        // Groups that were never decided leave their controls as they are, and enabling is not
        // touched here.
        if (e.target && modelShows(e.rule))
            setShown(e.target, *modelShows(e.rule));
    }
}

std::optional<bool> RightsPolicy::modelShows(Rule rule) const
{
    switch (rule) {
    case Rule::ModelOverscanSizeStart: return overscanSizeStart_;
    case Rule::ModelOverscanEdge: return overscanEdge_;
    case Rule::ModelPlayMode: return playMode_;
    case Rule::ModelSingleScreen: return singleScreen_;
    case Rule::ModelColourPresets: return colourPresets_;
    default: return std::nullopt;
    }
}

void RightsPolicy::applyTo(const Entry& e) const
{
    // The QPointer converts to null once the control is destroyed.
    QObject* t = e.target;
    if (!t)
        return;
    const RightsState& s = current_;
    switch (e.rule) {
    case Rule::LinkOpen:
        setEnabled(t, s.linkOpen);
        explain(t, s.linkOpen ? QString() : linkWhy(s));
        break;
    case Rule::LinkClosed: {
        const bool on = !s.linkOpen && !s.connecting;
        setEnabled(t, on);
        explain(t, on ? QString() : s.english ? QStringLiteral("Close the link first") : QStringLiteral("请先关闭连接"));
        break;
    }
    case Rule::LinkOpenOrReopening:
        setEnabled(t, s.linkOpen || s.reopening);
        explain(t, s.linkOpen || s.reopening ? QString() : linkWhy(s));
        break;
    case Rule::TimedFunctionButton: {
        // While the link is being reopened, the button can act only when its running callback says
        // the function runs, so that it can be stopped. Without a callback it counts as not
        // running.
        const bool on = s.linkOpen || (s.reopening && e.running && e.running());
        setEnabled(t, on);
        explain(t, on ? QString() : linkWhy(s));
        break;
    }
    case Rule::LinkOpenAdministrator: {
        setEnabled(t, s.linkOpen && s.administrator);
        QString why;
        // The link's reason comes first; the administrator reason appears only while the link is
        // open.
        if (!s.linkOpen)
            why = linkWhy(s);
        else if (!s.administrator)
            why = s.english ? QStringLiteral("An administrator must log in first") : QStringLiteral("请先以管理员身份登录");
        explain(t, why);
        break;
    }
    case Rule::SuperAdministratorPage:
        // Hiding always goes through; showing is held back only during a logout refresh. For
        // example, a logout refresh that still has the super-administrator flag set leaves the tab
        // as it was.
        if (!s.superAdministrator || mayShowPages_)
            setPageVisible_(qobject_cast<QWidget*>(t), s.superAdministrator);
        break;
    case Rule::SuperAdministratorTool: setShown(t, s.superAdministrator); break;
    case Rule::UpgradePage:
        // Any other model leaves the tab untouched, so a tab hidden for GORSE stays hidden after
        // the model changes.
        if (s.model == wall::Model::Gorse)
            setPageVisible_(qobject_cast<QWidget*>(t), false);
        break;
    case Rule::SubtitleSettings:
    case Rule::SubtitleSync:
    case Rule::SubtitleMenu: {
        const bool shown = e.rule == Rule::SubtitleSettings ? s.subtitleSettings
                           : e.rule == Rule::SubtitleSync   ? s.subtitleSync
                                                            : s.subtitleMenu;
        setShown(t, shown);
        // Visibility follows the rule's own flag, while enabling follows the link alone.
        setEnabled(t, s.linkOpen);
        break;
    }
    default:
        // The model rules take the remembered decision, so a control added after modelApplied()
        // gets it at once.
        if (const auto shown = modelShows(e.rule))
            setShown(t, *shown);
        break;
    }
}

}  // namespace qv::ui
