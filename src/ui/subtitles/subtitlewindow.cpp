/*
 * Builds the subtitle dialog: a byte-limited text box with a live byte counter, two text buttons,
 * and six radio groups that each have their own apply button. The text and sync buttons build a
 * frame plan through the subtitles module and hand it to the command runner. Each group's button
 * sends its command, with the index of the chosen item, to the selection. Every time the dialog is
 * shown, its captions are rewritten from the definition table below, so that table holds both
 * languages' titles and items for the groups.
 */
#include "subtitles/subtitlewindow.h"

#include "common/named.h"
#include "session/appstate.h"
#include "common/radiogroup.h"
#include "i18n/captions.h"
#include "base/shellcontext.h"
#include "subtitles/limitedmemo.h"
#include "subtitles/subtitleframes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// One row of the settings table: the object names of the group and its apply button, the command
// sent, the item checked at start, and the title and items in both languages.
struct SettingDef {
    const char* group;
    const char* button;
    int command;
    int initial;
    const char* chineseTitle;
    QStringList chineseItems;
    const char* englishTitle;
    QStringList englishItems;
};

// In the order of settings_; the size group's design title is "99" until
// the first caption set replaces it.
const SettingDef& definition(int k)
{
    // k must lie in 0 to 5 and follow the order of settings_, which the constructor fills from
    // this table index by index.
    static const SettingDef defs[6] = {
        {"RadioGroup5", "Button7", subtitles::cmd::Switch, 0, "字幕开关", {"关", "开"}, "Subtitle Switch", {"Off", "On"}},
        {"RadioGroup1", "Button3", subtitles::cmd::Size, 0, "字幕大小", {"小", "中", "大"}, "Subtitle Size",
         {"Little", "Centre", "Large"}},
        {"RadioGroup2", "Button4", subtitles::cmd::Position, 1, "字幕位置", {"下", "上"}, "Subtitle Position",
         {"Down", "Up"}},
        {"RadioGroup3", "Button5", subtitles::cmd::Colour, 0, "字体颜色", {"白", "红", "绿", "蓝"}, "Font Color",
         {"White", "Red", "Green", "Blue"}},
        {"RadioGroup4", "Button6", subtitles::cmd::Background, 0, "背景透明度", {"关", "低", "中", "高"}, "bgAlpha",
         {"Off", "Low", "In", "High"}},
        {"rg1", "Button1", subtitles::cmd::Mode, 0, "显示模式", {"静止", "滚动"}, "Video Mode ", {"Still", "Roll"}},
    };
    return defs[k];
}

}  // namespace

SubtitleWindow::SubtitleWindow(ShellContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , context_(context)
{
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(QStringLiteral("字幕设定"));
    contentLabel_ = named(new QLabel(QStringLiteral("字幕内容"), this), "Label2");
    // The limit set here is read back through limit() for the counter, so the counter always shows
    // the same limit the memo enforces.
    memo_ = named(new LimitedMemo(subtitles::kMemoLimitBytes, this), "Memo1");
    memo_->setMinimumHeight(90);
    byteCount_ = named(new QLabel(this), "ByteCount");
    // The counter shows "bytes/limit". For example, three Chinese characters, counted as two bytes
    // each by the memo, show 6 followed by the limit. It is set to 0 by hand because the memo only
    // signals after a change.
    const auto showCount = [this](int bytes) {
        byteCount_->setText(QStringLiteral("%1/%2").arg(bytes).arg(memo_->limit()));
    };
    showCount(0);
    connect(memo_, &LimitedMemo::lengthChanged, this, showCount);
    hint_ = named(new QLabel(QStringLiteral("提示: 请使用中文输入法输入60字以内的汉字，如需居中显示，请在内容前面加上空格！"), this),
                  "Label1");
    hint_->setWordWrap(true);
    QPalette red = hint_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    hint_->setPalette(red);
    send_ = named(new QPushButton(QStringLiteral("应用"), this), "Button2");
    sync_ = named(new QPushButton(QStringLiteral("字幕同步"), this), "Button8");

    auto* text = new QVBoxLayout;
    auto* heading = new QHBoxLayout;
    heading->addWidget(contentLabel_);
    heading->addStretch(1);
    heading->addWidget(byteCount_);
    text->addLayout(heading);
    text->addWidget(memo_, 1);
    text->addWidget(hint_);
    auto* textButtons = new QHBoxLayout;
    textButtons->addStretch(1);
    textButtons->addWidget(send_);
    textButtons->addWidget(sync_);
    text->addLayout(textButtons);

    auto* groups = new QGridLayout;
    for (int k = 0; k < 6; ++k) {
        const SettingDef& d = definition(k);
        // Row 1 is the size group, which starts with the placeholder title until applyCaptions
        // sets its real one.
        const QString title = k == 1 ? QStringLiteral("99") : QString::fromUtf8(d.chineseTitle);
        auto* group = new RadioGroup(d.group, title, d.chineseItems, d.initial, this, RadioLayout::grid(4));
        auto* apply = named(new QPushButton(QStringLiteral("应用"), this), d.button);
        settings_[k] = {group, apply, d.command};
        groups->addWidget(group, k, 0);
        groups->addWidget(apply, k, 1, Qt::AlignVCenter);
        // k is captured by value, so each button reads its own row. The item index is read at
        // click time, so the choice checked last is the one sent.
        connect(apply, &QPushButton::clicked, this, [this, k] {
            context_.commands->sendToSelection(settings_[k].command, settings_[k].group->itemIndex());
        });
    }

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 3);
    layout->addLayout(groups, 2);
    resize(640, 420);

    connect(send_, &QPushButton::clicked, this, &SubtitleWindow::sendText);
    connect(sync_, &QPushButton::clicked, this, &SubtitleWindow::sendSync);
}

void SubtitleWindow::showEvent(QShowEvent* event)
{
    // Captions are set before the base show, so the dialog never appears with old texts. A
    // language other than 0 or 1 leaves every text as it is, including the size placeholder.
    applyCaptions();
    QDialog::showEvent(event);
}

void SubtitleWindow::applyCaptions()
{
    const int language = context_.state.language;
    if (language != 0 && language != 1)
        return;
    const bool english = language == 1;
    // The call is qualified so that it reaches the free function; unqualified, the member of the
    // same name would hide it.
    qv::ui::applyCaptions(language, {
        {textOf(this), "Set Subtitles", "字幕设定"},
        {textOf(contentLabel_), "Subtitle Content", "字幕内容"},
        {textOf(sync_), "Subtitle Synchronization", "字幕同步"},
        {textOf(send_), "Apply", "应用"},
        {textOf(hint_),
         "Please use the Chinese input method to input Chinese characters within 60\nwords,If you need to be in "
         "the middle of the show, please add a space in\nfront of the content!",
         "提示: 请使用中文输入法输入60字以内的汉字，如需居中显示，请在内容前面加上空格！"},
    });
    // The English hint carries its own line breaks.
    hint_->setWordWrap(!english);
    // Titles and items come from the same table used at construction, so both languages keep the
    // item count of each built group.
    for (int k = 0; k < 6; ++k) {
        const SettingDef& d = definition(k);
        settings_[k].group->setTexts(QString::fromUtf8(english ? d.englishTitle : d.chineseTitle),
                                     english ? d.englishItems : d.chineseItems);
        settings_[k].apply->setText(english ? QStringLiteral("Apply") : QStringLiteral("应用"));
    }
}

void SubtitleWindow::sendText()
{
    // The frames and their pauses go as one plan; the window stays usable and
    // a second "应用" follows the first.
    Plan plan;
    // memoText gives CR LF line breaks, so text.size() below counts each break as two characters;
    // for example, "a" and "b" on two lines log as 4.
    const QString text = memo_->memoText();
    subtitles::buildSubtitleText(plan, context_.commands->wallLink(), text);
    // Along with the plan go a log text, with the character count, and a Chinese and an English
    // name for the action.
    context_.commands->run(plan,
                 {QStringLiteral("subtitle text (%1 characters)").arg(text.size()), QStringLiteral("字幕"),
                  QStringLiteral("Subtitle")},
                 actions::Origin::Window);
}

void SubtitleWindow::sendSync()
{
    Plan plan;
    // Sync needs no text: its plan is built from the wall link alone.
    subtitles::buildSubtitleSync(plan, context_.commands->wallLink());
    context_.commands->run(plan, {QStringLiteral("subtitle sync"), QStringLiteral("字幕同步"), QStringLiteral("Subtitle sync")},
                 actions::Origin::Window);
}

}  // namespace qv::ui
