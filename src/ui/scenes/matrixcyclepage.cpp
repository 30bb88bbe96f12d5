#include "scenes/matrixcyclepage.h"

#include "common/named.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "session/appstate.h"
#include "base/shellcontext.h"
#include "common/notifier.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

namespace {

// In the order of MatrixCycleSettings: matrix start and end, screen start and end, seconds.
const char* const kEditNames[] = {"LabeledEdit12", "LabeledEdit15", "LabeledEdit16", "LabeledEdit14", "LabeledEdit13"};
const IntKey* const kKeys[] = {&keys::MatrixStart, &keys::MatrixEnd, &keys::PanelStart, &keys::PanelEnd, &keys::Sec};

}  // namespace

MatrixCyclePage::MatrixCyclePage(ShellContext& context)
    : Page("TabSheet11", context)
    , slot_(context, actions::Origin::Cycle)
    , timer_(this)  // a child, so that it can be found by name
{
    timer_.setObjectName(QStringLiteral("Timer2"));
    connect(&timer_, &QTimer::timeout, this, &MatrixCyclePage::tick);
}

void MatrixCyclePage::build()
{
    const char* captions[] = {"矩阵输入起始端口", "矩阵输入终止端口", "屏幕起始端口", "屏幕终止端口", "切换间隔时间 (S)"};
    // Inputs beside each other, screens beside each other, then the interval and the buttons.
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 5; ++k) {
        labels_[k] = named(new QLabel(QString::fromUtf8(captions[k]), this),
                           QByteArray(kEditNames[k]).append("Label").constData());
        edits_[k] = named(new QLineEdit(this), kEditNames[k]);
        edits_[k]->setMaximumWidth(100);
        labels_[k]->setBuddy(edits_[k]);
        grid->addWidget(labels_[k], k / 2, (k % 2) * 2);
        grid->addWidget(edits_[k], k / 2, (k % 2) * 2 + 1);
    }
    start_ = named(new QPushButton(QStringLiteral("开始"), this), "BitBtn25");
    stop_ = named(new QPushButton(QStringLiteral("停止"), this), "BitBtn27");
    start_->setEnabled(!running());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    grid->addLayout(buttons, 2, 2, 1, 2);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    showSettings();
    connect(start_, &QPushButton::clicked, this, &MatrixCyclePage::start);
    connect(stop_, &QPushButton::clicked, this, &MatrixCyclePage::stop);
}

void MatrixCyclePage::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(labels_[0]), "Start port of Matrix Enter", "矩阵输入起始端口"},
                                {textOf(labels_[1]), "End port of Matrix Enter", "矩阵输入终止端口"},
                                {textOf(labels_[2]), "Starting port", "屏幕起始端口"},
                                {textOf(labels_[3]), "Termination port", "屏幕终止端口"},
                                {textOf(labels_[4]), "Switch interval (S)", "切换间隔时间 (S)"},
                                {textOf(start_), "Start", "开始"},
                                {textOf(stop_), "Stop", "停止"},
                            });
}

void MatrixCyclePage::showSettings()
{
    const auto values = cycle_.settings().values();
    for (int k = 0; k < 5; ++k)
        edits_[k]->setText(QString::number(values[k]));
}

void MatrixCyclePage::firstShow()
{
    scenes::MatrixCycleSettings s;
    s.matrixStart = context_.config.get(keys::MatrixStart);
    s.matrixEnd = context_.config.get(keys::MatrixEnd);
    s.panelStart = context_.config.get(keys::PanelStart);
    s.panelEnd = context_.config.get(keys::PanelEnd);
    s.seconds = context_.config.get(keys::Sec);
    cycle_.setSettings(s);
    if (isBuilt())
        showSettings();
}

void MatrixCyclePage::closing()
{
    const auto values = cycle_.settings().values();
    for (int k = 0; k < 5; ++k)
        context_.config.set(*kKeys[k], values[k]);
}

void MatrixCyclePage::start()
{
    ensureBuilt();
    std::array<QString, 5> texts;
    for (int k = 0; k < 5; ++k)
        texts[k] = edits_[k]->text();
    slot_.cancel();  // a tick still waiting gives way to the new start
    const Plan plan = cycle_.start(scenes::MatrixCycleSettings::fromTexts(texts), context_.commands->switchContext());
    slot_.play(plan, timedLabel("matrix cycle", "矩阵循环", "Matrix cycle", plan));
    if (plan.stopped())
        return;  // a matrix ID that is no number: the cycle does not start
    if (const int ms = cycle_.intervalMs(); ms > 0)
        timer_.start(ms);
    start_->setEnabled(false);
    // The settings a cycle started with outlive a crash, not only a closing.
    bool written;
    {
        ConfigStore::Batch batch(context_.config);
        closing();
        written = batch.commit();
    }
    if (!written)
        context_.notifier.error(this, errorCaption(context_.state.english()), context_.config.lastError(context_.state.english()));
}

void MatrixCyclePage::stop()
{
    timer_.stop();
    slot_.cancel();
    if (isBuilt()) {
        stop_->setEnabled(true);
        start_->setEnabled(true);
    }
}

bool MatrixCyclePage::stopTimedSending()
{
    if (!running())
        return false;
    stop();
    return true;
}

QString MatrixCyclePage::runningTimedFunction(bool english) const
{
    if (!running())
        return {};
    return english ? QStringLiteral("Matrix cycle") : QStringLiteral("矩阵循环");
}

void MatrixCyclePage::tick()
{
    if (slot_.busy())
        return;
    const Plan plan = cycle_.tick(context_.commands->switchContext());
    if (plan.stopped()) {
        stop();  // a matrix ID that is no number: said once, not at every tick
        slot_.report(plan, timedLabel("matrix cycle", "矩阵循环", "Matrix cycle", plan));
        return;
    }
    slot_.play(plan, timedLabel("matrix cycle", "矩阵循环", "Matrix cycle", plan));
}

}  // namespace qv::ui
