/*
 * The scene page. It holds a 16-entry editable scene list with save, recall, show, rename and
 * mini-panel buttons, and the scene cycle's start, end and interval fields with its Start and Stop
 * buttons. Scene operations go through the shell's operator actions, with the list's current
 * position turned into a scene number. The timed functions' cycle runner owns the cycle settings,
 * and the fields write into them on every change. `names_` holds the sixteen names: placeholders
 * until `firstShow` loads them from the configuration, after which each rename writes all sixteen
 * back. The rename window and the mini panel are built on first use.
 */
#include "scenes/scenespage.h"

#include "common/confirmations.h"
#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "scenes/minipanel.h"
#include "actions/operatoractions.h"
#include "common/renamedialog.h"
#include "scenes/scenecyclecover.h"
#include "base/shellcontext.h"
#include "timed/timedfunctions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace qv::ui {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = named(new QPushButton(QString::fromUtf8(text), parent), name);
    b->setMinimumHeight(28);
    return b;
}

// Digits only: anything else is no number and changes nothing.
std::optional<int> plainNumber(const QString& text)
{
    // The text is trimmed and parsed: " 7 " gives 7, while "" or "7s" gives no number.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

ScenesPage::ScenesPage(ShellContext& context, QWidget* parent)
    : Page("TabSheet5", context, parent)
    , cycle_(context.timed->sceneCycle())
    , renameWindow_([this] {
        // No parent: the page owns the window, and a parent would delete it a second time.
        auto w = std::make_unique<RenameDialog>(context_.state, kSceneRenameWindow);
        connect(w.get(), &RenameDialog::renameRequested, this, &ScenesPage::rename);
        return w;
    })
    , miniPanel_([this] { return std::make_unique<MiniPanel>(context_); })
{
    // These placeholder names serve the list and the cycle cover until `firstShow` reads the
    // stored names.
    for (int n = 1; n <= 16; ++n)
        names_ << QStringLiteral("场景%1").arg(n);
    connect(&cycle_, &timed::SceneCycleRunner::entryChosen, this, &ScenesPage::showCycleEntry);
    // "调入" is grey from the start to the stop; the cover hides the windows after that.
    connect(&cycle_, &timed::SceneCycleRunner::started, this, [this] {
        // The cycle can start or stop before the page was ever shown, so the buttons are built
        // first.
        ensureBuilt();
        cycleStart_->setEnabled(false);
    });
    connect(&cycle_, &timed::SceneCycleRunner::stopped, this, [this] {
        ensureBuilt();
        cycleStart_->setEnabled(true);
    });
    // Scene n maps to `names_[n - 1]`. `QStringList::value` returns an empty string for any n
    // outside 1 to 16, so the cover then shows only the number.
    cover_ = std::make_unique<SceneCycleCover>(context_, cycle_, [this](int n) { return names_.value(n - 1); });
    // A scene run from elsewhere (the remote control, the web panel) shows in the list.
    connect(context_.actions, &OperatorActions::sceneChosen, this, &ScenesPage::selectScene);
}

ScenesPage::~ScenesPage() = default;

void ScenesPage::showCycleEntry(int position)
{
    ensureBuilt();
    // A position outside the list clears the selection.
    list_->setCurrentIndex(position >= 0 && position < list_->count() ? position : -1);
}

void ScenesPage::build()
{
    list_ = named(new QComboBox(this), "ComboBox3");
    makeEditable(list_);
    list_->addItems(names_);
    list_->setCurrentIndex(0);
    list_->setMinimumWidth(160);
    save_ = button(this, "BitBtn12", "保存预案");
    recall_ = button(this, "BitBtn13", "调入预案");
    show_ = button(this, "BitBtn34", "查看预案");
    renameButton_ = button(this, "Button2", "更改名称");
    mini_ = button(this, "Button4", "迷你面板");
    startLabel_ = named(new QLabel(QStringLiteral("起始预案  "), this), "LabeledEdit18Label");
    start_ = named(new QLineEdit(cycle_.settings().start, this), "LabeledEdit18");
    endLabel_ = named(new QLabel(QStringLiteral("终止预案"), this), "LabeledEdit19Label");
    end_ = named(new QLineEdit(cycle_.settings().end, this), "LabeledEdit19");
    intervalLabel_ = named(new QLabel(QStringLiteral("间隔时间(s)"), this), "Label27");
    seconds_ = named(new QSpinBox(this), "SpinEdit2");
    // The range is set before the value, so a stored interval above a spin box's default maximum
    // is not clipped. The value is set before the `valueChanged` connection, so building does not
    // write the value back.
    seconds_->setRange(10, 100000000);
    seconds_->setValue(cycle_.settings().seconds);
    cycleStart_ = button(this, "BitBtn31", "调入");
    cycleStop_ = button(this, "BitBtn32", "停止");
    for (QLineEdit* e : {start_, end_})
        e->setMaximumWidth(80);
    startLabel_->setBuddy(start_);
    endLabel_->setBuddy(end_);

    auto* grid = new QGridLayout(this);
    grid->addWidget(list_, 0, 0, 1, 2);
    grid->addWidget(save_, 0, 2);
    grid->addWidget(recall_, 0, 3);
    grid->addWidget(show_, 0, 4);
    grid->addWidget(renameButton_, 1, 2);
    grid->addWidget(mini_, 1, 3);
    grid->addWidget(startLabel_, 2, 0);
    grid->addWidget(start_, 2, 1);
    grid->addWidget(endLabel_, 2, 2, Qt::AlignRight);
    grid->addWidget(end_, 2, 3);
    grid->addWidget(intervalLabel_, 3, 0);
    grid->addWidget(seconds_, 3, 1);
    grid->addWidget(cycleStart_, 3, 2);
    grid->addWidget(cycleStop_, 3, 3);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(4, 1);

    // `textEdited` fires only on typing, not when `listEdited` itself changes the index or the
    // edit text, so the handler does not run again on its own changes.
    connect(list_->lineEdit(), &QLineEdit::textEdited, this, &ScenesPage::listEdited);
    connect(save_, &QPushButton::clicked, this, &ScenesPage::askAndSaveCurrent);
    connect(recall_, &QPushButton::clicked, this, &ScenesPage::recallCurrent);
    connect(show_, &QPushButton::clicked, this, &ScenesPage::showCurrent);
    connect(renameButton_, &QPushButton::clicked, this, &ScenesPage::openRename);
    connect(mini_, &QPushButton::clicked, this, &ScenesPage::openMiniPanel);
    // This is connected before the settings writer below, so it moves the list to the start scene
    // as the operator types it.
    connect(start_, &QLineEdit::textChanged, this, &ScenesPage::startSceneChanged);
    // Every tick of the cycle reads them as they stand.
    connect(start_, &QLineEdit::textChanged, this, [this](const QString& text) { cycle_.settings().start = text; });
    connect(end_, &QLineEdit::textChanged, this, [this](const QString& text) { cycle_.settings().end = text; });
    connect(seconds_, &QSpinBox::valueChanged, this, [this](int seconds) { cycle_.settings().seconds = seconds; });
    connect(cycleStart_, &QPushButton::clicked, &cycle_, &timed::SceneCycleRunner::start);
    connect(cycleStop_, &QPushButton::clicked, &cycle_, &timed::SceneCycleRunner::stop);
}

void ScenesPage::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(save_), "Save Plan", "保存预案"},
                                {textOf(recall_), "Load  Plan ", "读取预案 "},
                                {textOf(mini_), "Mini", "迷你面板"},
                                {[this](const QString& t) { mini_->setToolTip(t); }, "Open the mini scene panel",
                                 "打开迷你预案面板"},
                                {textOf(renameButton_), "Rname... ", "更改名称... "},
                                {textOf(intervalLabel_), "Interval(s) ", "间隔时间(s) "},
                                {textOf(startLabel_), "Start ", "开始预案 "},
                                {textOf(endLabel_), "End ", "结束预案 "},
                                {textOf(cycleStart_), "Circulating", "循环调入"},
                                {textOf(cycleStop_), "Stop", "停止"},
                                {textOf(show_), "Check Plan", "查看预案"},
                            });
}

void ScenesPage::firstShow()
{
    names_.clear();
    // Names are read from the configuration for scenes 1 to 16. If the page is not built yet,
    // `build` fills the list from `names_` instead.
    for (int n = 1; n <= 16; ++n)
        names_ << context_.config.get(keys::sceneName(n));
    if (!isBuilt())
        return;
    // Renaming in place keeps the list at 16 entries.
    for (int k = 0; k < 16; ++k)
        list_->setItemText(k, names_[k]);
    list_->setCurrentIndex(0);
}

void ScenesPage::everyShow()
{
    // A start that is no number is reported, once for that text, and leaves the counter.
    const QString startText = cycle_.settings().start;
    // A start text that parses clears the memory, so the same bad text typed again later is
    // reported again.
    startReport_.offer(cycle_.machine().restartAt(startText), startText, [this](const Plan& p) { context_.commands->play(p); });
}

int ScenesPage::currentPosition()
{
    ensureBuilt();
    return list_->currentIndex();
}

void ScenesPage::selectScene(int n)
{
    ensureBuilt();
    // An n outside 1 to 16 clears the selection.
    list_->setCurrentIndex(n >= 1 && n <= 16 ? n - 1 : -1);
}

void ScenesPage::listEdited(const QString& text)
{
    // Typed text that names no entry leaves none selected, and is sent as scene 0.
    const int match = list_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // When the typed text already names the current entry, the text and cursor are left alone.
    if (match == list_->currentIndex())
        return;
    QLineEdit* edit = list_->lineEdit();
    const int cursor = edit->cursorPosition();
    // Changing the index can rewrite the line edit, so for no match the typed text and the cursor
    // position are put back.
    list_->setCurrentIndex(match);
    if (match < 0) {
        list_->setEditText(text);
        edit->setCursorPosition(cursor);
    }
}

void ScenesPage::startSceneChanged(const QString& text)
{
    // Text that is not a number changes nothing; 0 or 17 clear the selection.
    if (const auto n = plainNumber(text))
        list_->setCurrentIndex(*n >= 1 && *n <= 16 ? *n - 1 : -1);
}

PlanId ScenesPage::saveCurrent()
{
    return context_.actions->runScene(actions::SceneOp::Save, scenes::sceneNumber(currentPosition()),
                                      actions::Origin::Window);
}

PlanId ScenesPage::askAndSaveCurrent()
{
    const int n = scenes::sceneNumber(currentPosition());
    // The button's text is the title of the question. A refusal sends nothing and returns 0.
    if (!context_.notifier.question(context_.window, save_->text(),
                                    sceneOverwriteQuestion(n, names_.value(n - 1), context_.state.english())))
        return 0;
    return saveCurrent();
}

PlanId ScenesPage::recallCurrent()
{
    return context_.actions->runScene(actions::SceneOp::Recall, scenes::sceneNumber(currentPosition()),
                                      actions::Origin::Window);
}

PlanId ScenesPage::showCurrent()
{
    return context_.actions->runScene(actions::SceneOp::Show, scenes::sceneNumber(currentPosition()),
                                      actions::Origin::Window);
}

void ScenesPage::openRename()
{
    RenameDialog& w = renameWindow_.get();
    w.setWindowTitle(renameButton_->text());
    w.openFor(list_->currentText());
}

void ScenesPage::rename(const QString& name)
{
    const int position = list_->currentIndex();
    // No entry is selected when the typed text names none.
    if (position < 0) {
        context_.notifier.error(renameWindow_.ifBuilt(), errorCaption(context_.state.english()),
                                context_.state.english() ? QStringLiteral("Select the scene to rename first.")
                                                         : QStringLiteral("请先选择要更改名称的预案。"));
        return;
    }
    // A name the file cannot take is refused before the list shows it.
    if (!context_.config.canHold(keys::sceneName(position + 1), name)) {
        context_.notifier.error(renameWindow_.ifBuilt(), errorCaption(context_.state.english()),
                                context_.config.lastError(context_.state.english()));
        return;
    }
    names_[position] = name;
    list_->setItemText(position, name);
    {
        // All sixteen names are set inside one batch and committed together. A failed commit is
        // reported on the main window, while the list and `names_` keep the new name.
        ConfigStore::Batch batch(context_.config);
        for (int n = 1; n <= 16; ++n)
            context_.config.set(keys::sceneName(n), names_[n - 1]);
        if (!batch.commit())
            context_.notifier.error(context_.window, errorCaption(context_.state.english()), context_.config.lastError(context_.state.english()));
    }
    // Other front ends are told that the names changed.
    context_.actions->notifySceneNamesChanged();
    list_->setCurrentIndex(position);
    // The window closes only on this path, after a commit, whether or not it failed. On the two
    // errors above it stays open for another try.
    renameWindow_.get().close();
}

void ScenesPage::openMiniPanel()
{
    // The mini panel gets the current names and position and fills its own combo from them.
    miniPanel_.get().open(names_, list_->currentIndex());
}

}  // namespace qv::ui
