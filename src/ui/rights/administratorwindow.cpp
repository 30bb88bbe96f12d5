/*
 * Builds the administrator dialog and turns login and logout into lists of rights steps, then
 * carries those steps out in order. login reads the stored codes and matches the typed text
 * against them. logout passes whether super-administrator rights came from the wall grid. Both
 * also pass the selected model, and the rights functions decide the resulting steps. run applies
 * the steps that touch this window's own controls and messages, and hands every other action to
 * the callback given at construction. showEvent refreshes the captions and picks the focused
 * control from the shared administrator flag.
 */
#include "rights/administratorwindow.h"

#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "rights/secretbox.h"
#include "base/shellcontext.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

AdministratorWindow::AdministratorWindow(ShellContext& context, std::function<void(const rights::Step&)> runShellStep,
                                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , context_(context)
    , runShellStep_(std::move(runShellStep))
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("管理员"));
    label_ = named(new QLabel(QStringLiteral("请输入管理员登录密码:"), this), "Label1");
    box_ = makeSecretBox(named(new QLineEdit(this), "MaskEdit1"));
    box_->installEventFilter(this);
    login_ = named(new QPushButton(QStringLiteral("登录"), this), "Button1");
    logout_ = named(new QPushButton(QStringLiteral("退出"), this), "Button4");
    changePassword_ = named(new QPushButton(QStringLiteral("修改密码"), this), "Button3");
    close_ = named(new QPushButton(QStringLiteral("关闭"), this), "Button2");
    // Logout and password change start disabled; in this file only the EnableLogout and
    // EnableChangePassword steps handled by run turn them on.
    logout_->setEnabled(false);
    changePassword_->setEnabled(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label_, 0, 0, 1, 2);
    layout->addWidget(box_, 1, 0, 1, 2);
    layout->addWidget(login_, 2, 0);
    layout->addWidget(logout_, 2, 1);
    layout->addWidget(changePassword_, 3, 0);
    layout->addWidget(close_, 3, 1);
    setMinimumWidth(300);

    connect(login_, &QPushButton::clicked, this, &AdministratorWindow::login);
    connect(logout_, &QPushButton::clicked, this, &AdministratorWindow::logout);
    connect(changePassword_, &QPushButton::clicked, this, &AdministratorWindow::changePasswordRequested);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

void AdministratorWindow::showEvent(QShowEvent* event)
{
    // Captions are re-applied on every show, so a language change since the last opening takes
    // effect; the language index is passed as it stands.
    applyCaptions(context_.state.language, {
        {textOf(this), " Administrator Manage", "管理员"},
        {textOf(label_), "Input Administrator Password:", "请输入管理员登录密码:"},
        {textOf(login_), "Login", "登录"},
        {textOf(logout_), "Logout", "退出"},
        {textOf(changePassword_), "Change Password", "修改密码"},
        {textOf(close_), "Close", "关闭"},
    });
    QDialog::showEvent(event);
    // While an administrator is logged in, the prompt label is greyed and focus goes to logout;
    // otherwise focus goes to the password box.
    const bool administrator = context_.state.administrator;
    label_->setEnabled(!administrator);
    (administrator ? static_cast<QWidget*>(logout_) : static_cast<QWidget*>(box_))->setFocus();
}

bool AdministratorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on to "登录" without pressing it.
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            login_->setFocus();
            // Consuming the key keeps it from the line edit and from the dialog, so Enter only
            // moves focus and does not trigger a default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AdministratorWindow::login()
{
    // Read at each login, so that a changed password counts at once.
    const ConfigStore& c = context_.config;
    // Every code is read from the config store at each login; the five values fill rights::Codes
    // in its member order.
    const rights::Codes codes{c.get(keys::Password), c.get(keys::SuperAdministrator), c.get(keys::SubtitlePassword),
                              c.get(keys::SubtitleOffPassword), c.get(keys::PagePassword)};
    // The match result and the selected model together choose the login steps; this window does no
    // comparison itself.
    run(rights::loginSteps(rights::matchCode(codes, box_->text()), context_.models->selectedModel()));
}

void AdministratorWindow::logout()
{
    // The flag tells the logout steps whether super-administrator rights were gained through the
    // grid, which changes what logout undoes.
    run(rights::logoutSteps(context_.state.superAdministratorByGrid, context_.models->selectedModel()));
}

// Steps are applied strictly in list order. A CloseWindow step does not end the loop, so any steps
// after it still run on the hidden dialog.
void AdministratorWindow::run(const rights::Steps& steps)
{
    using rights::Action;
    for (const rights::Step& step : steps) {
        switch (step.action) {
        case Action::ClearBox: box_->clear(); break;
        case Action::LockLogin:
            box_->setEnabled(false);
            login_->setEnabled(false);
            break;
        case Action::UnlockLogin:
            box_->setEnabled(true);
            login_->setEnabled(true);
            break;
        case Action::EnableLogout: logout_->setEnabled(true); break;
        case Action::DisableLogout: logout_->setEnabled(false); break;
        case Action::EnableChangePassword: changePassword_->setEnabled(true); break;
        case Action::DisableChangePassword: changePassword_->setEnabled(false); break;
        case Action::FocusClose: close_->setFocus(); break;
        case Action::EnableLabel: label_->setEnabled(true); break;
        case Action::CloseWindow: close(); break;
        case Action::ShowMessage: {
            // The message text is built per step in the current language.
            const QString text = rights::messageText(step.message, context_.state.english());
            // Only a wrong code is shown as a warning under the warning caption; every other
            // message is information titled with the application name.
            if (step.message == rights::Message::WrongCode)
                context_.notifier.warning(this, warningCaption(context_.state.english()), text);
            else
                context_.notifier.information(this, QApplication::applicationName(), text);
            break;
        }
        // Actions this window does not own go to the shell callback; OperatorRights supplies its
        // own run(Step) for this.
        default: runShellStep_(step); break;
        }
    }
}

}  // namespace qv::ui
