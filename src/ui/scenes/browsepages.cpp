/*
 * BrowsePage builds a form of edit boxes bound by index to the runner's settings, plus one button
 * that toggles the runner. The button's caption follows the runner's browsingChanged signal. The
 * widgets exist only after build, so firstShow and showBrowsing check for that first. everyShow
 * rewinds the runner and reports a start text that is not a number once. The two subclasses only
 * supply the page and button names, the field list and their runner.
 */
#include "scenes/browsepages.h"

#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "common/named.h"
#include "common/singleline.h"
#include "i18n/captions.h"
#include "timed/timedfunctions.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

namespace {

// Caption shown by both pages while their runner is browsing.
const char* const kBrowsingCaption = "关闭浏览";

}  // namespace

BrowsePage::BrowsePage(const char* pageName, const char* buttonName, const char* idleCaption, QList<Field> fields,
                       timed::BrowseRunner& runner, ShellContext& context)
    : Page(pageName, context)
    , runner_(runner)
    , buttonName_(buttonName)
    , idleCaption_(QString::fromUtf8(idleCaption))
    , fields_(std::move(fields))
{
    // Connected before build, which is why showBrowsing guards against a missing button.
    connect(&runner_, &timed::BrowseRunner::browsingChanged, this, &BrowsePage::showBrowsing);
}

void BrowsePage::build()
{
    auto* form = new QFormLayout(this);
    for (int k = 0; k < fields_.size(); ++k) {
        // Index k ties a field to the runner setting of the same position, so the field lists must
        // follow the runner's setting order.
        auto* edit = refuseControlCharacters(
            named(new QLineEdit(runner_.settings().text(k), this), fields_[k].name));
        edit->setMaximumWidth(100);
        // Each step reads the texts as they stand.
        connect(edit, &QLineEdit::textChanged, this, [this, k](const QString& text) { runner_.settings().setText(k, text); });
        edits_ << edit;
        auto* label = new QLabel(QString::fromUtf8(fields_[k].caption), this);
        labels_ << label;
        form->addRow(label, edit);
    }
    // The first caption reflects the runner's present state, since browsing may already be under
    // way when the page is built.
    button_ = named(new QPushButton(runner_.browsing() ? QString::fromUtf8(kBrowsingCaption) : idleCaption_, this),
                    buttonName_);
    button_->setMinimumHeight(28);
    form->addRow(button_);
    // The policy rule reads the runner's state through the lambda, so the button stays usable
    // while browsing.
    connect(button_, &QPushButton::clicked, &runner_, &timed::BrowseRunner::toggle);
    // A browse under way can be stopped while a lost link is opened again.
    context_.policy.add(button_, Rule::TimedFunctionButton, [this] { return runner_.browsing(); });
}

void BrowsePage::retranslate(int language)
{
    // The labels that have an English text elsewhere in the window take it.
    for (int k = 0; k < fields_.size(); ++k) {
        // A field without an English text keeps its design caption; "矩阵输出端口" is one example.
        if (fields_[k].english)
            applyCaptions(language, {{textOf(labels_[k]), fields_[k].english, fields_[k].caption}});
    }
}

void BrowsePage::firstShow()
{
    // Before build, edits_ is empty, so there is nothing to reload.
    if (!isBuilt())
        return;
    for (int k = 0; k < fields_.size(); ++k)
        edits_[k]->setText(runner_.settings().text(k));
}

// The rewind result and the start field's text go to the report; the callback plays the plan
// through the shell's commands.
void BrowsePage::everyShow()
{
    // A start that is no number is reported (once for that text) and leaves the position.
    startReport_.offer(runner_.rewind(), runner_.settings().text(runner_.startField()),
                       [this](const Plan& p) { context_.commands->play(p); });
}

void BrowsePage::showBrowsing(bool on)
{
    if (!button_)
        return;
    button_->setText(on ? QString::fromUtf8(kBrowsingCaption) : idleCaption_);
    // Re-evaluates the button's rule so its state follows browsing.
    context_.policy.refresh({Rule::TimedFunctionButton});
}

// Four fields map to runner settings 0 to 3: input start, input end, output port and interval.
MatrixBrowsePage::MatrixBrowsePage(ShellContext& context)
    : BrowsePage("TabSheet6", "BitBtn9", "信号浏览",
                 {{"LabeledEdit6", "矩阵输入起始端口", "Start port of Matrix Enter"},
                  {"LabeledEdit3", "矩阵输入终止端口", "End port of Matrix Enter"},
                  {"LabeledEdit5", "矩阵输出端口"},
                  {"LabeledEdit4", "切换间隔时间（S）", "Switch interval (S)"}},
                 context.timed->matrixBrowse(), context)
{
}

SceneBrowsePage::SceneBrowsePage(ShellContext& context)
    : BrowsePage("TabSheet7", "BitBtn15", "预案浏览",
                 {{"LabeledEdit8", "起始预案", "Start "},
                  {"LabeledEdit9", "终止预案", "End "},
                  {"LabeledEdit7", "切换间隔时间（S）", "Switch interval (S)"}},
                 context.timed->sceneBrowse(), context)
{
}

}  // namespace qv::ui
