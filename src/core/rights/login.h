#pragma once

#include "rights/pagenames.h"

#include <optional>

// What a code typed into the administrator window, a logout or a key in the
// wall grid does to the rights, as an ordered list of steps. The windows run
// the steps; nothing here touches a widget.

#include "config/configstore.h"
#include "wall/unitmodels.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv::rights {

// The codes the login compares with the typed text, in the order they are tried.
struct Codes {
    QString administrator;
    QString superAdministrator;
    QString subtitleOn;
    QString subtitleOff;
    QString page;
};

enum class Code { None, Administrator, SuperAdministrator, SubtitleOn, SubtitleOff, Page };

// Exact, case-sensitive; the first code that equals the text wins.
Code matchCode(const Codes& codes, const QString& typed);

// What the rights panel of the status bar says.
enum class Level { Operator, Administrator, SuperAdministrator };
// The texts a login or logout writes (the start text belongs to the caption set).
QString statusText(Level level, bool english);

enum class Message { AdministratorIn, SuperAdministratorIn, SubtitleOn, SubtitleOff, WrongCode };
QString messageText(Message message, bool english);

enum class Action {
    // The administrator window's own controls.
    ClearBox,               // empty the password box
    LockLogin,              // box and "登录" disabled
    UnlockLogin,            // box and "登录" enabled
    EnableLogout,
    DisableLogout,
    EnableChangePassword,
    DisableChangePassword,
    FocusClose,
    EnableLabel,
    CloseWindow,
    // The program.
    SetAdministrator,
    ClearAdministrator,
    SetSuperAdministrator,
    ClearSuperAdministrator,
    EndLoginSuperAdministrator,  // a logout: off, unless the grid's key set it
    ShowStatus,             // level
    ShowMessage,            // message
    RefreshRights,          // every control's rule applied again
    ReapplyModel,           // the unit model's show and hide decisions again
    ShowPage,               // page
    HidePage,               // page
    ShowSubtitleControls,   // "字幕设定", "字幕同步" and the menu entry
    HideSubtitleControls,
    ShowTemporaryField,     // the matrix settings' temporary window field
    HideTemporaryField,
};

struct Step {
    Action action;
    std::optional<PageName> page = std::nullopt;
    Level level = Level::Operator;
    Message message = Message::WrongCode;

    bool operator==(const Step& other) const;
};
using Steps = QList<Step>;

// One line per step, for tests and people: "page TabSheet5 shown", "refresh", ...
QString describe(const Step& step);
QStringList describe(const Steps& steps);

// "登录" with the code that matched; the model is the model selector's entry.
Steps loginSteps(Code code, std::optional<wall::Model> model);
// "退出" of the administrator window: what the logins gave goes. gridMode:
// the grid's access key has set the super-administrator mode, which stays
// with what it shows until the grid's own key ends it.
Steps logoutSteps(bool gridMode, std::optional<wall::Model> model);

// A key pressed in the wall grid. onAccessRect: an access code is set up and
// the selection is its rectangle; accessKey: the key is its character.
// superAdministrator is the flag before the key.
Steps gridKeySteps(bool onAccessRect, bool accessKey, bool superAdministrator, std::optional<wall::Model> model);

// "更改" of the password window.
enum class PasswordChange { WrongOld, Mismatch, Changed };
PasswordChange checkPasswordChange(const QString& current, const QString& old, const QString& fresh,
                                   const QString& again);
QString passwordChangeMessage(PasswordChange outcome, bool english);
// Why a new password the file cannot hold exactly as typed is refused.
QString passwordRefusedMessage(ConfigStore::Refusal refusal, bool english);

}  // namespace qv::rights
