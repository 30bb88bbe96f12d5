/*
 * Builds the general reset page: a masked code box, an OK button that checks the code against the
 * stored general reset password, and a reset button that stays disabled until the code is right.
 * The check gives one of three results: empty, wrong or right. Only a right code enables the reset
 * button.
 */
#include "unitsettings/generalresetpage.h"

#include "common/named.h"
#include "common/notifier.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "session/appstate.h"
#include "base/shellcontext.h"
#include "rights/secretbox.h"
#include "unitsettings/settingplans.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

GeneralResetPage::GeneralResetPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet18", context, parent)
{
}

void GeneralResetPage::build()
{
    label_ = named(new QLabel(QStringLiteral("总复位密码:"), this), "Label33");
    code_ = makeStarredBox(named(new QLineEdit(this), "Edit12"));
    code_->setMaximumWidth(140);
    ok_ = button(this, "Button39", QStringLiteral("确定"));
    // Once unlocked it stays so until the program ends.
    reset_ = settingButton(this, "Button36", QStringLiteral("总复位"));
    // Enabled only by checkCode on a right code; nothing on this page disables it again.
    reset_->setEnabled(false);
    auto* layout = compact(new QGridLayout(this));
    layout->addWidget(label_, 0, 0);
    layout->addWidget(code_, 0, 1);
    layout->addWidget(ok_, 0, 2);
    layout->addWidget(reset_, 1, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);
    connect(ok_, &QPushButton::clicked, this, &GeneralResetPage::checkCode);
}

void GeneralResetPage::retranslate(int language)
{
    applyCaptions(language, {
        {textOf(label_), "Always reset the password:", "总复位密码:"},
        {textOf(ok_), "OK", "确定"},
        {textOf(reset_), "General Reset", "总复位"},
    });
}

void GeneralResetPage::checkCode()
{
    using unitsettings::ResetCode;
    // The stored password is read on every check, so a changed setting takes effect at the next
    // OK.
    switch (unitsettings::checkGeneralResetCode(code_->text(), context_.config.get(keys::GeneralResetPassword))) {
    case ResetCode::Empty:
        // The caption follows the language, but the message text is always Chinese.
        context_.notifier.warning(context_.window, warningCaption(context_.state.english()), QStringLiteral("密码不能为空！"));
        break;
    case ResetCode::Wrong:
        // Focus goes back to the box for another try; the wrong text stays in it.
        code_->setFocus();
        context_.notifier.warning(context_.window, warningCaption(context_.state.english()), QStringLiteral("密码输入有误！"));
        break;
    case ResetCode::Right: reset_->setEnabled(true); break;
    }
}

}  // namespace qv::ui
