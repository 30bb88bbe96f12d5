#pragma once

#include "wall/unitmodels.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <optional>

class QAction;
class QObject;
class QWidget;

namespace qv::ui {

// How the link state, the rights and the unit model decide over one control.
enum class Rule {
    LinkOpen,               // enabled while the link is open
    LinkClosed,             // enabled while the link is closed and no connect is under way
    LinkOpenOrReopening,    // enabled while the link is open or is being opened again on its own
    TimedFunctionButton,    // enabled while the link is open; while it is being opened again, only to stop
    LinkOpenAdministrator,  // enabled while the link is open and an administrator is logged in
    SuperAdministratorPage, // a page whose tab shows exactly while the super-administrator flag is set
    SuperAdministratorTool, // shown exactly while the super-administrator flag is set
    UpgradePage,            // a page whose tab the refresh hides for GORSE (and never shows)
    SubtitleSettings,       // "字幕设定": shown by its subtitle flag, enabled while the link is open
    SubtitleSync,           // "字幕同步": likewise
    SubtitleMenu,           // the menu entry "字幕设定": likewise
    // Controls the unit model shows or hides; a model that leaves one
    // unchanged keeps what the models before it left.
    ModelOverscanSizeStart,
    ModelOverscanEdge,
    ModelPlayMode,
    ModelSingleScreen,
    ModelColourPresets,
};

// What the refresh reads.
struct RightsState {
    bool linkOpen = false;
    bool connecting = false;
    bool administrator = false;
    bool superAdministrator = false;
    std::optional<wall::Model> model;  // the model selector's entry
    bool subtitleSettings = false;
    bool subtitleSync = false;
    bool subtitleMenu = false;
    bool reopening = false;  // a lost link is being opened again on its own
    bool english = false;    // the language of the tooltips that say why a control cannot act
};

// The one place where rights, link state and model reach the controls. A
// control the link state or the rights disable says why in its tooltip,
// after its own text. Each
// control is registered once with its rule; refresh() applies the current
// state to all of them. A control registered later (a page built when first
// shown) gets the current state at once.
class RightsPolicy {
public:
    using StateSource = std::function<RightsState()>;
    using SetPageVisible = std::function<void(QWidget* page, bool visible)>;
    RightsPolicy(StateSource state, SetPageVisible setPageVisible);

    void add(QWidget* control, Rule rule);
    void add(QAction* action, Rule rule);
    // A button that starts and stops a timed function; running says whether it runs.
    void add(QWidget* control, Rule rule, std::function<bool()> running);

    // Re-reads the state and applies it: after every login, logout, key in
    // the wall grid, link open and close. The refresh of a logout (the
    // administrator gone) hides pages but shows none.
    void refresh();
    // Re-reads the state and applies it to the controls of these rules only.
    void refresh(std::initializer_list<Rule> rules);
    // "Model changed": the model's show and hide decisions.
    void modelApplied(const wall::ModelControls& controls);

    const RightsState& state() const { return current_; }
    // Why the link state or the rights keep this control from acting; empty when they do not.
    static QString whyDisabled(const QObject* control);

private:
    struct Entry {
        QPointer<QObject> target;
        Rule rule;
        std::function<bool()> running = {};
    };
    void applyTo(const Entry& e) const;
    std::optional<bool> modelShows(Rule rule) const;

    StateSource source_;
    SetPageVisible setPageVisible_;
    QList<Entry> entries_;
    RightsState current_;
    bool mayShowPages_ = true;
    // What the models applied so far decided, per group; none: never decided.
    std::optional<bool> overscanSizeStart_, overscanEdge_, playMode_, singleScreen_, colourPresets_;
};

}  // namespace qv::ui
