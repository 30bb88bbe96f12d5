/*
 * Builds the page's five text boxes and its Start and Stop buttons, which edit and drive the
 * matrix cycle runner held by the shell's timed functions. The runner owns the settings. Each box
 * writes its text into `runner_.settings().texts` as it changes, and the page fills the boxes from
 * those texts at build and at first show. The runner's started and stopped signals set which
 * button can be pressed, wherever the cycle was started. Before the page is built those signals
 * change nothing, so build reads the runner's state itself.
 */
#include "scenes/matrixcyclepage.h"

#include "base/shellcontext.h"
#include "common/named.h"
#include "i18n/captions.h"
#include "timed/timedfunctions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv::ui {

namespace {

// In the order of the cycle's settings: matrix start and end, screen start and end, seconds.
const char* const kEditNames[] = {"LabeledEdit12", "LabeledEdit15", "LabeledEdit16", "LabeledEdit14", "LabeledEdit13"};

}  // namespace

MatrixCyclePage::MatrixCyclePage(ShellContext& context)
    : Page("TabSheet11", context)
    , runner_(context.timed->matrixCycle())
{
    // The lambdas reach `start_` and `stop_`, which exist only after `build`, so `showStarted`
    // checks `isBuilt` first.
    connect(&runner_, &timed::MatrixCycleRunner::started, this, [this] { showStarted(true); });
    connect(&runner_, &timed::MatrixCycleRunner::stopped, this, [this] { showStarted(false); });
}

void MatrixCyclePage::build()
{
    const char* captions[] = {"矩阵输入起始端口", "矩阵输入终止端口", "屏幕起始端口", "屏幕终止端口", "切换间隔时间 (S)"};
    // Inputs beside each other, screens beside each other, then the interval and the buttons.
    auto* grid = new QGridLayout(this);
    // Box k goes in row k / 2 and column (k % 2) * 2, with its edit one column to the right. So
    // k=0 and k=1 share row 0 (columns 0 and 2), k=2 and k=3 share row 1, and k=4 sits alone in
    // row 2 at column 0.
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
    // A cycle may have started before the page existed, so the state is read here rather than
    // waiting for a signal.
    start_->setEnabled(!runner_.running());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    // The buttons take row 2, columns 2 and 3, beside the interval box that k=4 placed there.
    grid->addLayout(buttons, 2, 2, 1, 2);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    // Filled before the `textChanged` connections below, so filling the boxes does not write the
    // same texts back into the settings.
    showSettings();
    // The cycle reads the texts when it starts.
    for (int k = 0; k < 5; ++k)
        connect(edits_[k], &QLineEdit::textChanged, this, [this, k](const QString& text) { runner_.settings().texts[k] = text; });
    // The clicks go straight to the runner. The buttons change only when the runner reports
    // started or stopped, not on the click itself.
    connect(start_, &QPushButton::clicked, &runner_, &timed::MatrixCycleRunner::start);
    connect(stop_, &QPushButton::clicked, &runner_, &timed::MatrixCycleRunner::stop);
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
    // Box k shows `texts[k]`, in the same order as `kEditNames`.
    for (int k = 0; k < 5; ++k)
        edits_[k]->setText(runner_.settings().texts[k]);
}

void MatrixCyclePage::firstShow()
{
    // When the page is not built yet, `build` calls `showSettings` itself.
    if (isBuilt())
        showSettings();
}

void MatrixCyclePage::showStarted(bool started)
{
    if (!isBuilt())
        return;
    start_->setEnabled(!started);
    // A stop makes Stop pressable as well; a start leaves Stop as it was.
    if (!started)
        stop_->setEnabled(true);
}

}  // namespace qv::ui
