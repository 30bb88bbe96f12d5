#include "scenes/browsepages.h"

#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "common/singleline.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "scenes/sceneinputs.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

namespace {

const char* const kBrowsingCaption = "关闭浏览";

// The matrix browse's fields, in the page's order.
enum { StartInput, EndInput, Output, Interval };
// The scene browse's fields.
enum { StartScene, EndScene, SceneInterval };

}  // namespace

BrowsePage::BrowsePage(const char* pageName, const char* buttonName, const char* idleCaption, QList<Field> fields,
                       int startField, ShellContext& context)
    : Page(pageName, context)
    , buttonName_(buttonName)
    , idleCaption_(QString::fromUtf8(idleCaption))
    , fields_(std::move(fields))
    , startField_(startField)
    , slot_(context, actions::Origin::Browse)
{
    for (const Field& f : fields_)
        texts_ << f.key->fallback;
}

void BrowsePage::build()
{
    auto* form = new QFormLayout(this);
    for (int k = 0; k < fields_.size(); ++k) {
        auto* edit = refuseControlCharacters(named(new QLineEdit(texts_[k], this), fields_[k].name));
        edit->setMaximumWidth(100);
        edits_ << edit;
        auto* label = new QLabel(QString::fromUtf8(fields_[k].caption), this);
        labels_ << label;
        form->addRow(label, edit);
    }
    button_ = named(new QPushButton(browsing_ ? QString::fromUtf8(kBrowsingCaption) : idleCaption_, this), buttonName_);
    button_->setMinimumHeight(28);
    form->addRow(button_);
    connect(button_, &QPushButton::clicked, this, &BrowsePage::toggle);
    // A browse under way can be stopped while a lost link is opened again.
    context_.policy.add(button_, Rule::TimedFunctionButton, [this] { return browsing_; });
}

void BrowsePage::retranslate(int language)
{
    // The labels that have an English text elsewhere in the window take it.
    for (int k = 0; k < fields_.size(); ++k) {
        if (fields_[k].english)
            applyCaptions(language, {{textOf(labels_[k]), fields_[k].english, fields_[k].caption}});
    }
}

QString BrowsePage::text(int field) const
{
    return isBuilt() ? edits_[field]->text() : texts_[field];
}

void BrowsePage::firstShow()
{
    for (int k = 0; k < fields_.size(); ++k) {
        texts_[k] = context_.config.get(*fields_[k].key);
        if (isBuilt())
            edits_[k]->setText(texts_[k]);
    }
}

void BrowsePage::everyShow()
{
    // The position from the start field, as "start" takes it: a start that is
    // no number is reported (once for that text) and leaves the position.
    startReport_.offer(begin(), text(startField_), [this](const Plan& p) { context_.commands->play(p); });
    machine().clearCounter();
}

void BrowsePage::setBrowsing(bool on)
{
    browsing_ = on;
    if (button_) {
        button_->setText(on ? QString::fromUtf8(kBrowsingCaption) : idleCaption_);
        context_.policy.refresh({Rule::TimedFunctionButton});
    }
    if (!on)
        slot_.cancel();
}

void BrowsePage::toggle()
{
    ensureBuilt();
    if (!browsing_) {
        const Plan started = begin();
        if (started.stopped()) {
            context_.commands->play(started);  // the message, once; the browse does not start
            return;
        }
        setBrowsing(true);
    } else {
        setBrowsing(false);
    }
    ConfigStore::Batch batch(context_.config);
    for (int k = 0; k < fields_.size(); ++k)
        context_.config.set(*fields_[k].key, edits_[k]->text());
    if (!batch.commit())
        context_.notifier.error(context_.window, errorCaption(context_.state.english()), context_.config.lastError(context_.state.english()));
}

bool BrowsePage::stopTimedSending()
{
    if (!browsing_)
        return false;
    setBrowsing(false);
    return true;
}

QString BrowsePage::runningTimedFunction(bool english) const
{
    return browsing_ ? browseName(english) : QString();
}

void BrowsePage::clockTick()
{
    if (!browsing_ || slot_.busy())
        return;
    const Plan plan = step();
    if (plan.stopped()) {
        // Reported once; the browse ends instead of failing again every second.
        setBrowsing(false);
        slot_.report(plan, stepLabel(plan));
        return;
    }
    slot_.play(plan, stepLabel(plan));
}

MatrixBrowsePage::MatrixBrowsePage(ShellContext& context)
    : BrowsePage("TabSheet6", "BitBtn9", "信号浏览",
                 {{"LabeledEdit6", "矩阵输入起始端口", &keys::Matrix4, "Start port of Matrix Enter"},
                  {"LabeledEdit3", "矩阵输入终止端口", &keys::Matrix1, "End port of Matrix Enter"},
                  {"LabeledEdit5", "矩阵输出端口", &keys::Matrix3},
                  {"LabeledEdit4", "切换间隔时间（S）", &keys::Matrix2, "Switch interval (S)"}},
                 StartInput, context)
{
}

Plan MatrixBrowsePage::begin()
{
    return browse_.start(text(StartInput));
}

Plan MatrixBrowsePage::step()
{
    return browse_.tick({text(StartInput), text(EndInput), text(Output), text(Interval)}, context_.commands->switchContext());
}

SceneBrowsePage::SceneBrowsePage(ShellContext& context)
    : BrowsePage("TabSheet7", "BitBtn15", "预案浏览",
                 {{"LabeledEdit8", "起始预案", &keys::SceneA, "Start "},
                  {"LabeledEdit9", "终止预案", &keys::SceneB, "End "},
                  {"LabeledEdit7", "切换间隔时间（S）", &keys::TimeC, "Switch interval (S)"}},
                 StartScene, context)
{
}

ActionLabel MatrixBrowsePage::stepLabel(const Plan& plan) const
{
    return timedLabel("matrix browse", "矩阵浏览", "Matrix browse", plan);
}

Plan SceneBrowsePage::begin()
{
    return browse_.start(text(StartScene));
}

Plan SceneBrowsePage::step()
{
    return browse_.tick({text(StartScene), text(EndScene), text(SceneInterval)}, sceneInputs(context_));
}

ActionLabel SceneBrowsePage::stepLabel(const Plan& plan) const
{
    return timedLabel("scene browse", "预案浏览", "Scene browse", plan);
}

QString MatrixBrowsePage::browseName(bool english) const
{
    return english ? QStringLiteral("Matrix browse") : QStringLiteral("矩阵浏览");
}

QString SceneBrowsePage::browseName(bool english) const
{
    return english ? QStringLiteral("Scene browse") : QStringLiteral("预案浏览");
}

}  // namespace qv::ui
