/*
 * Turns login events into ordered lists of interface actions that the caller carries out.
 * loginSteps answers a code typed in the login box, logoutSteps undoes a login, and gridKeySteps
 * answers a key on the grid. matchCode picks which configured code the typed text equals. The text
 * functions give each message in Chinese or English. describe names each step, which is how step
 * lists are printed and compared, and password changes are checked and worded here as well.
 */
#include "rights/login.h"

#include <QStringList>

namespace qv::rights {

namespace {

// These builders make the entries of the lists below. show and hide fill in the page, and status
// and message fill in the one field their action reads.
Step act(Action a)
{
    return Step{a};
}
Step show(PageName page)
{
    return Step{Action::ShowPage, page};
}
Step hide(PageName page)
{
    return Step{Action::HidePage, page};
}
// Lets a single entry show or hide a page according to a flag.
Step pageShown(PageName page, bool shown)
{
    return shown ? show(page) : hide(page);
}
Step status(Level level)
{
    Step s{Action::ShowStatus};
    s.level = level;
    return s;
}
Step message(Message m)
{
    Step s{Action::ShowMessage};
    s.message = m;
    return s;
}

// Used only by describe; a value outside the enum gives an empty name.
const char* levelName(Level level)
{
    switch (level) {
    case Level::Operator: return "operator";
    case Level::Administrator: return "administrator";
    case Level::SuperAdministrator: return "super administrator";
    }
    return "";
}

const char* messageName(Message m)
{
    switch (m) {
    case Message::AdministratorIn: return "administrator in";
    case Message::SuperAdministratorIn: return "super administrator in";
    case Message::SubtitleOn: return "subtitle on";
    case Message::SubtitleOff: return "subtitle off";
    case Message::WrongCode: return "wrong code";
    }
    return "";
}

}  // namespace

// Steps compare by their descriptions, so fields an action does not read have no effect on
// equality, and two pages with the same objectName compare equal. logoutSteps relies on this when
// it calls contains(show(page)).
bool Step::operator==(const Step& other) const
{
    return describe(*this) == describe(other);
}

// Codes are tried in a fixed order, so if two configured codes are equal the earlier one wins. For
// example, if the administrator and page codes are the same, typing it gives Administrator.
Code matchCode(const Codes& codes, const QString& typed)
{
    if (typed == codes.administrator)
        return Code::Administrator;
    if (typed == codes.superAdministrator)
        return Code::SuperAdministrator;
    if (typed == codes.subtitleOn)
        return Code::SubtitleOn;
    if (typed == codes.subtitleOff)
        return Code::SubtitleOff;
    if (typed == codes.page)
        return Code::Page;
    return Code::None;
}

// A value outside the enum gives an empty string.
QString statusText(Level level, bool english)
{
    switch (level) {
    case Level::Operator: return english ? QStringLiteral("User ： Operator") : QStringLiteral("操作权限 ： 操作员");
    case Level::Administrator:
        return english ? QStringLiteral("User ： Administrator") : QStringLiteral("操作权限 ： 管理员");
    case Level::SuperAdministrator:
        return english ? QStringLiteral("User ： Super Administrator") : QStringLiteral("操作权限 ： 超级管理员");
    }
    return {};
}

QString messageText(Message m, bool english)
{
    switch (m) {
    case Message::AdministratorIn:
        return english ? QStringLiteral("OK, Please logout in time after operation")
                       : QStringLiteral("管理员登录成功，请操作完成后及时退出");
    case Message::SuperAdministratorIn:
        return english ? QStringLiteral("OK, Please logout in time after operation")
                       : QStringLiteral("超级管理员登录成功，请操作完成后及时退出");
    case Message::SubtitleOn: return english ? QStringLiteral("Subtitle mode on") : QStringLiteral("登录字幕版成功");
    case Message::SubtitleOff: return english ? QStringLiteral("Subtitle mode off") : QStringLiteral("幕版已关闭");
    case Message::WrongCode:
        return english ? QStringLiteral("Password is wrong，please check and input again!")
                       : QStringLiteral("密码错误，请确认后重新输入!");
    }
    return {};
}

// ShowStatus and ShowMessage add their level or message name. ShowPage and HidePage read
// page->objectName(), so a page must be set for those actions.
QString describe(const Step& s)
{
    switch (s.action) {
    case Action::ClearBox: return QStringLiteral("clear box");
    case Action::LockLogin: return QStringLiteral("lock login");
    case Action::UnlockLogin: return QStringLiteral("unlock login");
    case Action::EnableLogout: return QStringLiteral("enable logout");
    case Action::DisableLogout: return QStringLiteral("disable logout");
    case Action::EnableChangePassword: return QStringLiteral("enable change password");
    case Action::DisableChangePassword: return QStringLiteral("disable change password");
    case Action::FocusClose: return QStringLiteral("focus close");
    case Action::EnableLabel: return QStringLiteral("enable label");
    case Action::CloseWindow: return QStringLiteral("close window");
    case Action::SetAdministrator: return QStringLiteral("administrator on");
    case Action::ClearAdministrator: return QStringLiteral("administrator off");
    case Action::SetSuperAdministrator: return QStringLiteral("super administrator on");
    case Action::ClearSuperAdministrator: return QStringLiteral("super administrator off");
    case Action::EndLoginSuperAdministrator: return QStringLiteral("login's super administrator off");
    case Action::ShowStatus: return QStringLiteral("status ") + QLatin1String(levelName(s.level));
    case Action::ShowMessage: return QStringLiteral("message ") + QLatin1String(messageName(s.message));
    case Action::RefreshRights: return QStringLiteral("refresh");
    case Action::ReapplyModel: return QStringLiteral("model");
    case Action::ShowPage: return QStringLiteral("page %1 shown").arg(QLatin1String(s.page->objectName()));
    case Action::HidePage: return QStringLiteral("page %1 hidden").arg(QLatin1String(s.page->objectName()));
    case Action::ShowSubtitleControls: return QStringLiteral("subtitle controls shown");
    case Action::HideSubtitleControls: return QStringLiteral("subtitle controls hidden");
    case Action::ShowTemporaryField: return QStringLiteral("temporary field shown");
    case Action::HideTemporaryField: return QStringLiteral("temporary field hidden");
    }
    return {};
}

QStringList describe(const Steps& steps)
{
    QStringList lines;
    for (const Step& s : steps)
        lines << describe(s);
    return lines;
}

// The command log, its "清除", "手动调试" and the enabling of "图像调整" and
// "字幕设定" follow the super-administrator flag through the refresh that
// comes after each of these lists, so they are no steps of their own.
Steps loginSteps(Code code, std::optional<wall::Model> model)
{
    // This is false when the model is nullopt or any other model.
    const bool gorse = model == wall::Model::Gorse;
    switch (code) {
    // The administrator gets a status line, a locked login box, logout and password change
    // enabled, and the Scenes page. Then either the soft-ID page is shown and the window stays
    // open (GORSE), or the window closes.
    case Code::Administrator: {
        Steps s{act(Action::ClearBox), act(Action::SetAdministrator), status(Level::Administrator),
                act(Action::LockLogin), act(Action::EnableLogout), act(Action::EnableChangePassword),
                act(Action::RefreshRights), message(Message::AdministratorIn), show(Pages::Scenes)};
        // For GORSE the window stays open, with the soft-ID page.
        s << (gorse ? show(Pages::SoftId) : act(Action::CloseWindow));
        return s;
    }
    // SetAdministrator and a first refresh come before SetSuperAdministrator; a second
    // RefreshRights and ReapplyModel follow it. Unlike the administrator list, password change is
    // not enabled. The soft-ID page is shown only for GORSE and hidden for other models.
    case Code::SuperAdministrator:
        return {act(Action::ClearBox), act(Action::SetAdministrator), status(Level::SuperAdministrator),
                act(Action::LockLogin), act(Action::EnableLogout), act(Action::RefreshRights),
                show(Pages::MatrixCycle), message(Message::SuperAdministratorIn), act(Action::SetSuperAdministrator),
                show(Pages::Logo), show(Pages::Scenes), act(Action::RefreshRights), act(Action::ReapplyModel),
                pageShown(Pages::SoftId, gorse), act(Action::CloseWindow)};
    // The subtitle codes change no rights and no pages; the box is cleared after the window
    // closes.
    case Code::SubtitleOn:
        return {act(Action::ShowSubtitleControls), message(Message::SubtitleOn), act(Action::CloseWindow),
                act(Action::ClearBox)};
    case Code::SubtitleOff:
        return {act(Action::HideSubtitleControls), message(Message::SubtitleOff), act(Action::CloseWindow),
                act(Action::ClearBox)};
    // The page code shows six pages and sets the super-administrator flag without
    // SetAdministrator, a status line or locking the login box. Upgrade is shown after the refresh
    // and the model are applied.
    case Code::Page: {
        Steps s;
        for (const PageName page : {Pages::SystemSettings, Pages::SoftId, Pages::Backlight, Pages::Schedule,
                                    Pages::Logo, Pages::GeneralReset})
            s << show(page);
        s << act(Action::SetSuperAdministrator) << act(Action::RefreshRights) << act(Action::ReapplyModel)
          << show(Pages::Upgrade) << act(Action::CloseWindow) << act(Action::ClearBox);
        return s;
    }
    // Any text that matches no code gets only the wrong-code message; the box is not cleared and
    // the window stays open.
    case Code::None: return {message(Message::WrongCode)};
    }
    return {};
}

Steps logoutSteps(bool gridMode, std::optional<wall::Model> model)
{
    Steps s{act(Action::ClearAdministrator), status(Level::Operator),   act(Action::DisableLogout),
            act(Action::DisableChangePassword), act(Action::UnlockLogin), act(Action::FocusClose),
            act(Action::EnableLabel)};
    // Outside grid mode the login's own super-administrator flag is ended too; in grid mode the
    // flag is left alone.
    if (!gridMode)
        s << act(Action::EndLoginSuperAdministrator);
    // Every page a login or the page code shows, but those the grid's mode holds.
    const Steps gridShows = gridMode ? gridKeySteps(true, true, true, model) : Steps{};
    for (const PageName page : {Pages::Scenes, Pages::MatrixCycle, Pages::Logo, Pages::SoftId, Pages::SystemSettings,
                                Pages::Backlight, Pages::Schedule, Pages::GeneralReset, Pages::Upgrade}) {
        if (!gridShows.contains(show(page)))
            s << hide(page);
    }
    // The refresh comes last, so it sees the flags already cleared.
    s << act(Action::RefreshRights);
    return s;
}

Steps gridKeySteps(bool onAccessRect, bool accessKey, bool superAdministrator, std::optional<wall::Model> model)
{
    Steps s;
    // On the access rectangle with the key, the super flag is set and pages are shown. On it
    // without the key, the flag is cleared and four pages, including BurnIn, are hidden. Off the
    // rectangle only the trailing entries run, using the flag passed in.
    if (onAccessRect && accessKey) {
        s << act(Action::SetSuperAdministrator);
        for (const PageName page : {Pages::SystemSettings, Pages::SoftId, Pages::Backlight, Pages::Schedule,
                                    Pages::Logo, Pages::GeneralReset})
            s << show(page);
        s << act(Action::ShowTemporaryField);
        // For GORSE, SoftId and Logo are shown a second time; Scenes is shown only for the three
        // named models.
        if (model == wall::Model::Gorse)
            s << show(Pages::SoftId) << show(Pages::Logo) << show(Pages::Scenes);
        else if (model == wall::Model::Birch || model == wall::Model::Larch)
            s << show(Pages::Logo) << show(Pages::Scenes);
        superAdministrator = true;
    } else if (onAccessRect) {
        s << act(Action::ClearSuperAdministrator);
        for (const PageName page : {Pages::SystemSettings, Pages::SoftId, Pages::BurnIn, Pages::GeneralReset})
            s << hide(page);
        s << act(Action::HideTemporaryField);
        superAdministrator = false;
    }
    // Every key, whatever the selection, applies the flag again.
    for (const PageName page :
         {Pages::Schedule, Pages::Logo, Pages::Backlight, Pages::UsageTime, Pages::GeneralReset})
        s << pageShown(page, superAdministrator);
    s << act(Action::RefreshRights) << act(Action::ReapplyModel) << pageShown(Pages::Upgrade, superAdministrator);
    return s;
}

PasswordChange checkPasswordChange(const QString& current, const QString& old, const QString& fresh,
                                   const QString& again)
{
    // The old password is checked first, so a wrong old password together with a mismatched new
    // pair reports WrongOld. The new text's content is not checked here.
    if (old != current)
        return PasswordChange::WrongOld;
    if (fresh != again)
        return PasswordChange::Mismatch;
    return PasswordChange::Changed;
}

QString passwordChangeMessage(PasswordChange outcome, bool english)
{
    switch (outcome) {
    case PasswordChange::WrongOld:
        return english ? QStringLiteral("old password is not correct，please check and input again!")
                       : QStringLiteral("旧密码输入不正确，请确认后重新输入");
    case PasswordChange::Mismatch:
        return english ? QStringLiteral("Twice the password input is inconsistent，please check and input again!")
                       : QStringLiteral("两次输入密码不符，请确认后重新输入");
    case PasswordChange::Changed:
        return english ? QStringLiteral("Password be changed successfully, please remember it!")
                       : QStringLiteral("密码更改成功，请牢记密码");
    }
    return {};
}

// Each storage refusal gets its own wording. NotAsTyped, None and any value outside the enum fall
// through to the general "cannot store as typed" message.
QString passwordRefusedMessage(ConfigStore::Refusal refusal, bool english)
{
    using R = ConfigStore::Refusal;
    switch (refusal) {
    case R::ControlCharacter:
        return english ? QStringLiteral("The new password cannot contain a line break or another control character，please input again!")
                       : QStringLiteral("新密码不能含有换行符或其他控制字符，请重新输入");
    case R::NotInEncoding:
        return english ? QStringLiteral("The new password has characters cfg.ini cannot store，please input again!")
                       : QStringLiteral("新密码含有 cfg.ini 不能保存的字符，请重新输入");
    case R::OuterBlanks:
        return english ? QStringLiteral("The new password cannot start or end with a blank，please input again!")
                       : QStringLiteral("新密码不能以空格开头或结尾，请重新输入");
    case R::EnclosingQuotes:
        return english ? QStringLiteral("The new password cannot start and end with the same quote，please input again!")
                       : QStringLiteral("新密码不能以同一个引号开头并结尾，请重新输入");
    case R::NotAsTyped:
    case R::None: break;
    }
    return english ? QStringLiteral("cfg.ini cannot store the new password as typed，please input again!")
                   : QStringLiteral("cfg.ini 不能按输入保存新密码，请重新输入");
}

}  // namespace qv::rights
