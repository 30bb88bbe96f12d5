#include "wall/sourcepanel.h"

#include "actions/operatoractions.h"
#include "base/rightspolicy.h"
#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "link/frames.h"
#include "matrix/matrixsettings.h"
#include "wall/channelnames.h"
#include "wall/matrixmodeldisplay.h"
#include "wall/selectionsource.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace qv::ui {

namespace {

QStringList numbers(int last)
{
    QStringList list;
    list.reserve(last);
    for (int n = 1; n <= last; ++n)
        list << QString::number(n);
    return list;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setMinimumHeight(28);
    return b;
}

// The position a drop-down box reports: the picked item, or -1 while its text
// is typed and matches no pick.
int listPosition(const QComboBox* box)
{
    const int i = box->currentIndex();
    return i >= 0 && box->itemText(i) == box->currentText() ? i : -1;
}

// The entry a signal-type box's text names, typed or picked; -1 for a text no entry holds.
int entryOf(const QComboBox* box)
{
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The box at the entry of that text, so that an execute takes that entry's
// branch; a text that is no entry stays as typed.
void showText(QComboBox* box, const QString& text)
{
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    box->setCurrentIndex(entry);
    if (entry < 0)
        box->setEditText(text);
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    items.reserve(box->count());
    for (int k = 0; k < box->count(); ++k)
        items << box->itemText(k);
    return items;
}

void replaceItems(QComboBox* box, const QStringList& items)
{
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
}

}  // namespace

SourcePanel::SourcePanel(SourcePanelDeps deps, QWidget* parent)
    : QWidget(parent)
    , d_(deps)
{
    setObjectName(QStringLiteral("SourcePanel"));
    buildSourceBoxes();
    buildLoopThroughPages();
    unitDisplay_ = button(this, "BitBtn8", QStringLiteral("单元显示"));
    buildToolbarPopup();
    registerRules();
    connectControls();
}

SourcePanel::~SourcePanel() = default;

void SourcePanel::buildSourceBoxes()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    matrixModelGroup_ = named(new QGroupBox(QStringLiteral("矩阵型号"), this), "GroupBox3");
    matrixModel_ = named(new QLabel(QStringLiteral(" "), matrixModelGroup_), "Label7");
    (new QVBoxLayout(matrixModelGroup_))->addWidget(matrixModel_);
    keepPlaceWhenHidden(matrixModelGroup_);  // "矩阵联动" must not move "执行"
    layout->addWidget(matrixModelGroup_);

    auto* source = new QGridLayout;
    signalLabel_ = named(new QLabel(QStringLiteral("信号类型"), this), "Label1");
    signalBox_ = named(new QComboBox(this), "ComboBox4");
    makeEditable(signalBox_);
    channelLabel_ = named(new QLabel(QStringLiteral("矩阵输入通道"), this), "Label2");
    const char* boxNames[] = {"ComboBox5", "ComboBox6", "ComboBox7", "ComboBox8"};
    const char* labelNames[] = {"Label14", "Label15", "Label16", "Label17"};
    for (int k = 0; k < 4; ++k) {
        QComboBox* box = makeEditable(named(new QComboBox(this), boxNames[k]));  // a channel beyond the list can be typed
        if (k == 0)
            mainChannel_ = box;
        else
            quadChannels_[k - 1] = box;
        quadLabels_[k] = named(new QLabel(QStringLiteral("V%1:").arg(k + 1), this), labelNames[k]);
        quadLabels_[k]->hide();
        if (k > 0)
            box->hide();
    }
    source->addWidget(signalLabel_, 0, 0);
    source->addWidget(signalBox_, 0, 1, 1, 3);
    source->addWidget(channelLabel_, 1, 0);
    source->addWidget(quadLabels_[0], 1, 1);
    source->addWidget(mainChannel_, 1, 2, 1, 2);
    for (int k = 1; k < 4; ++k) {
        source->addWidget(quadLabels_[k], 1 + k, 1);
        source->addWidget(quadChannels_[k - 1], 1 + k, 2, 1, 2);
    }
    layout->addLayout(source);

    linkage_ = named(new QCheckBox(QStringLiteral("矩阵联动"), this), "CheckBox3");
    executeButton_ = button(this, "BitBtn3", QStringLiteral("执行"));
    auto* run = new QHBoxLayout;
    run->addWidget(linkage_);
    run->addWidget(executeButton_, 1);
    layout->addLayout(run);
}

void SourcePanel::buildLoopThroughPages()
{
    // The loop-through pages exist only for one unit model.
    loopPages_ = named(new QTabWidget(this), "RzPageControl1");
    auto* normalPage = named(new QWidget, "TabSheet12");
    auto* loopPage = named(new QWidget, "TabSheet13");
    loopPages_->addTab(normalPage, QStringLiteral("普通"));
    loopPages_->addTab(loopPage, QStringLiteral("环接"));
    normalSignal_ = named(new QComboBox(normalPage), "cbb1");
    normalChannelLabel_ = named(new QLabel(QStringLiteral("矩阵输入通道"), normalPage), "lbl4");
    normalChannel_ = named(new QComboBox(normalPage), "cbb2");
    makeEditable(normalChannel_);
    normalChannel_->addItems(numbers(255));
    normalExecute_ = button(normalPage, "btn6", QStringLiteral("执行"));
    auto* normal = new QFormLayout(normalPage);
    normal->addRow(normalSignal_);
    normal->addRow(normalChannelLabel_, normalChannel_);
    normal->addRow(normalExecute_);
    loopNode_ = named(new QLabel(QStringLiteral("请选择"), loopPage), "Label18");
    pickNode_ = button(loopPage, "Button12", QStringLiteral("选取接点"));
    loopSignal_ = named(new QComboBox(loopPage), "ComboBox2");
    loopSignal_->addItems({QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("RGBHV"),
                           QStringLiteral("YUV")});
    loopChannel_ = named(new QComboBox(loopPage), "ComboBox9");
    loopChannel_->addItems(numbers(255));
    loopExecute_ = button(loopPage, "BitBtn30", QStringLiteral("执行"));
    auto* loop = new QFormLayout(loopPage);
    loop->addRow(loopNode_, pickNode_);
    loop->addRow(loopSignal_, loopChannel_);
    loop->addRow(loopExecute_);
    loopPages_->hide();
    layout()->addWidget(loopPages_);
}

void SourcePanel::buildToolbarPopup()
{
    popup_ = named(new QMenu(this), "dxBarPopupMenu1");
    auto* holder = new QWidget(popup_);
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(new QLabel(QStringLiteral("输入通道"), holder));
    toolbarChannel_ = named(new QComboBox(holder), "ChannelCombo");
    l->addWidget(toolbarChannel_, 1);
    // Its 999 channels are put in when the toolbar first opens.
    connect(popup_, &QMenu::aboutToShow, this, &SourcePanel::fillToolbarChannels);
    auto* wa = new QWidgetAction(popup_);
    wa->setDefaultWidget(holder);
    toolbarChannelAction_ = wa;
    popup_->addAction(wa);
    for (const char* n : {"VIDEOBtn", "RGBBtn", "DVIBtn", "HDMIBtn", "SDIBtn"}) {
        QAction* a = popup_->addAction(QString());
        a->setObjectName(QString::fromLatin1(n));
        toolbarSignals_ << a;
    }
}

void SourcePanel::fillToolbarChannels()
{
    if (toolbarChannel_->count() == 0)
        toolbarChannel_->addItems(numbers(999));
}

void SourcePanel::registerRules()
{
    RightsPolicy& p = d_.policy;
    // The toolbar's channel box is the linkage's alone (see matrixLinkageClicked).
    for (QWidget* w : {static_cast<QWidget*>(executeButton_), static_cast<QWidget*>(loopExecute_),
                       static_cast<QWidget*>(unitDisplay_)})
        p.add(w, Rule::LinkOpen);
    for (QAction* s : toolbarSignals_)
        p.add(s, Rule::LinkOpen);
}

void SourcePanel::connectControls()
{
    connect(linkage_, &QCheckBox::clicked, this, [this] {
        matrixLinkageClicked();
        storeChoice();
    });
    connect(executeButton_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::MainButton); });
    // Wherever the focus is in the window; only while the button itself may be pressed.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        if (executeButton_->isEnabled() && executeButton_->isVisible())
            executeButton_->click();
    });
    connect(normalExecute_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::NormalPageButton); });
    for (QAction* button : toolbarSignals_)
        connect(button, &QAction::triggered, this, [this, button] { execute(wall::ExecuteOrigin::Toolbar, button->text()); });
    connect(signalBox_, &QComboBox::activated, this, &SourcePanel::signalTypeChanged);
    connect(normalSignal_, &QComboBox::activated, this, &SourcePanel::normalSignalChanged);
    connect(mainChannel_, &QComboBox::activated, this, &SourcePanel::mainChannelChanged);
    connect(normalChannel_, &QComboBox::activated, this, &SourcePanel::normalChannelChanged);
    connect(loopSignal_, &QComboBox::activated, this, &SourcePanel::loopSignalChanged);
    connect(pickNode_, &QPushButton::clicked, this, &SourcePanel::pickLoopThroughNode);
    connect(loopExecute_, &QPushButton::clicked, this, &SourcePanel::executeLoopThrough);
    connect(unitDisplay_, &QPushButton::clicked, this, &SourcePanel::unitDisplay);
    // A double click on the channel box opens the rename window.
    mainChannel_->lineEdit()->installEventFilter(this);
    normalChannel_->lineEdit()->installEventFilter(this);
    connect(&d_.actions, &OperatorActions::executed, this, &SourcePanel::showExecuted);
    for (QComboBox* box : {signalBox_, mainChannel_})
        connect(box, &QComboBox::currentTextChanged, this, &SourcePanel::choiceChanged);
    connect(linkage_, &QCheckBox::toggled, this, &SourcePanel::choiceChanged);
}

bool SourcePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == mainChannel_->lineEdit() || watched == normalChannel_->lineEdit()))
        Q_EMIT renameWindowRequested(mainChannel_->currentText());
    return QWidget::eventFilter(watched, event);
}

bool SourcePanel::linkage() const
{
    return linkage_->isChecked();
}

QString SourcePanel::signalText() const
{
    return signalBox_->currentText();
}

// ---- Show steps ------------------------------------------------------------

void SourcePanel::refillChannelNumbers()
{
    static const QStringList channels = numbers(99);
    for (QComboBox* box : {mainChannel_, quadChannels_[0], quadChannels_[1], quadChannels_[2]}) {
        box->clear();
        box->addItems(channels);
        box->setCurrentIndex(0);
    }
}

void SourcePanel::nameToolbarSignals()
{
    const char* names[] = {"VIDEO", "RGB", "DVI", "HDMI", "SDI"};
    for (int k = 0; k < 5; ++k)
        toolbarSignals_[k]->setText(QString::fromLatin1(names[k]));
}

void SourcePanel::loadLinkage()
{
    linkage_->setChecked(d_.config.get(keys::MatrixLinkage));  // with its click handler
    matrixLinkageClicked();
}

void SourcePanel::loadChannelNames()
{
    // Keys are channel positions; a key that is not a position a box holds is passed over.
    for (const auto& [key, value] : d_.config.readSection(channelNameSection(ChannelNameSet::Video))) {
        bool ok = false;
        const int p = key.toInt(&ok);
        if (!ok || p < 0)
            continue;
        if (!value.isEmpty() && p < mainChannel_->count())
            mainChannel_->setItemText(p, value);
        if (p < normalChannel_->count())
            normalChannel_->setItemText(p, value);
    }
    normalChannel_->setCurrentIndex(0);
    mainChannel_->setCurrentIndex(0);
    matrixModelGroup_->setVisible(linkage_->isChecked());
}

void SourcePanel::modelStartup(const QString& storedModel)
{
    const wall::ModelStartup m = wall::modelStartup(storedModel);
    models_ = m.views;
    Q_EMIT startupModelChosen(m.views.selected ? int(*m.views.selected) : -1);
    if (m.quadInputControls) {
        for (QLabel* l : quadLabels_)
            l->show();
        for (QComboBox* box : quadChannels_)
            box->show();
    }
    loopPages_->setVisible(m.loopThroughPages);
    codes_ = wall::SignalCodes(m.views.startup);
    modelChanged();
    signalBox_->setCurrentIndex(signalBox_->count() > 0 ? 0 : -1);
    if (m.loopThroughPages) {
        replaceItems(normalSignal_, m.application.signalList);
        normalSignal_->setCurrentIndex(normalSignal_->count() > 0 ? 0 : -1);
    }
}

void SourcePanel::restoreStoredChoice()
{
    showText(signalBox_, d_.config.get(keys::SignalType));
    matrixModel_->setText(d_.config.get(keys::MatrixModel));
}

void SourcePanel::reapplyModel()
{
    modelChanged();
}

void SourcePanel::saveAtExit() const
{
    d_.config.set(keys::SignalType, signalBox_->currentText());
    d_.config.set(keys::MatrixModel, matrixModel_->text());
    d_.config.set(keys::MatrixLinkage, linkage_->isChecked());
}

void SourcePanel::storeChoice(bool report)
{
    // What the closing sequence writes reaches the file as soon as it changes.
    bool written;
    {
        ConfigStore::Batch batch(d_.config);
        saveAtExit();
        written = batch.commit();
    }
    if (!written && report)
        d_.notifier.error(window(), errorCaption(d_.state.english()), d_.config.lastError(d_.state.english()));
}

void SourcePanel::matrixSettingsSaved()
{
    refreshMatrixModelDisplay(false);
    storeChoice(false);  // whoever saved the configuration has said how the file took it
}

void SourcePanel::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(executeButton_), "Run", "执行"},
                                {textOf(unitDisplay_), "Unit displays", "单元显示"},
                                {textOf(signalLabel_), "Signal Type", "信号类型"},
                                {textOf(channelLabel_), "Matrix input", "矩阵输入通道"},
                                {textOf(linkage_), "Matrix linkage", "矩阵联动"},
                                {textOf(matrixModelGroup_), "Matrix Model", "矩阵型号"},
                                {textOf(pickNode_), "Apply", "应用"},
                                {textOf(normalExecute_), "Run", "执行"},
                                {textOf(loopExecute_), "Run", "执行"},
                                {textOf(normalChannelLabel_), "Matrix input", "矩阵输入通道"},
                            });
}

// ---- Model and signal type -------------------------------------------------------

void SourcePanel::modelChanged()
{
    const wall::ModelApplication a = wall::applyModel(models_.selected);
    if (a.controls)
        Q_EMIT modelApplied(*a.controls);
    // A refill of the list must not throw away the signal type the box shows.
    const QString shown = signalBox_->currentText();
    replaceItems(signalBox_, a.signalList);
    showText(signalBox_, shown);
}

void SourcePanel::refreshMatrixModelDisplay(bool withSdi)
{
    const QString name = withSdi ? signalBox_->currentText() : d_.state.currentSignalName;
    if (const auto text = wall::matrixModelText(name, d_.matrixSettings, withSdi))
        matrixModel_->setText(*text);
}

void SourcePanel::signalTypeChanged()
{
    d_.system.save();
    showSignalType();
    storeChoice();
}

void SourcePanel::showSignalType()
{
    refreshMatrixModelDisplay(true);
    matrixLinkageClicked();
    wall::ChannelBoxes boxes;
    boxes.main = itemsOf(mainChannel_);
    boxes.normal = itemsOf(normalChannel_);
    boxes = wall::refillChannelBoxes(boxes, signalBox_->currentText(), d_.config);
    replaceItems(mainChannel_, boxes.main);
    replaceItems(normalChannel_, boxes.normal);
    mainChannel_->setCurrentIndex(0);
    normalChannel_->setCurrentIndex(0);
}

void SourcePanel::matrixLinkageClicked()
{
    const bool on = linkage_->isChecked();
    for (QComboBox* box : {mainChannel_, quadChannels_[0], quadChannels_[1], quadChannels_[2]})
        box->setEnabled(on);
    loopChannel_->setEnabled(on);
    toolbarChannel_->setEnabled(on);
    pickNode_->setEnabled(on);
    channelLabel_->setEnabled(on);
    for (QLabel* l : quadLabels_)
        l->setEnabled(on);
    matrixModelGroup_->setVisible(on);
    refreshMatrixModelDisplay(false);
}

void SourcePanel::normalSignalChanged(int position)
{
    signalBox_->setCurrentIndex(position);
    signalTypeChanged();
}

void SourcePanel::mainChannelChanged(int position)
{
    const QSignalBlocker quiet(normalChannel_);
    normalChannel_->setCurrentIndex(position);
    normalChannel_->setCurrentText(mainChannel_->currentText());
}

void SourcePanel::normalChannelChanged(int position)
{
    const QSignalBlocker quiet(mainChannel_);
    mainChannel_->setCurrentIndex(position);
}

void SourcePanel::loopSignalChanged()
{
    if (const auto text = wall::loopThroughMatrixModelText(signalBox_->currentText(), loopSignal_->currentText(),
                                                           d_.matrixSettings)) {
        matrixModel_->setText(*text);
        storeChoice();
    }
}

// ---- What the boxes offer -----------------------------------------------------------

actions::SourceView SourcePanel::view() const
{
    actions::SourceView v;
    v.signalTypes = itemsOf(signalBox_);
    v.signalType = signalBox_->currentText();
    v.channels = itemsOf(mainChannel_);
    v.channel = listPosition(mainChannel_) + 1;
    v.channelText = mainChannel_->currentText();
    v.linkage = linkage_->isChecked();
    return v;
}

QStringList SourcePanel::channelsFor(const QString& signalType) const
{
    wall::ChannelBoxes boxes;
    boxes.main = itemsOf(mainChannel_);
    boxes.normal = itemsOf(normalChannel_);
    return wall::refillChannelBoxes(boxes, signalType, d_.config).main;
}

ExecuteRequest SourcePanel::currentRequest() const
{
    ExecuteRequest q;
    q.selection = d_.grid.selection();
    q.signalText = signalBox_->currentText();
    q.signalPosition = entryOf(signalBox_);
    q.channelText = mainChannel_->currentText();
    q.channelPosition = listPosition(mainChannel_);
    q.v2Text = quadChannels_[0]->currentText();
    q.v3Text = quadChannels_[1]->currentText();
    q.v4Text = quadChannels_[2]->currentText();
    q.normalSignalText = normalSignal_->currentText();
    q.normalChannelText = normalChannel_->currentText();
    q.toolbarChannelText = toolbarChannel_->currentText();
    q.toolbarChannelPosition = listPosition(toolbarChannel_);
    q.linkage = linkage_->isChecked();
    return q;
}

ExecuteRequest SourcePanel::requestFor(const Selection& selection, int signalPosition, int channelPosition) const
{
    ExecuteRequest q = currentRequest();
    q.selection = selection;
    q.signalText = signalBox_->itemText(signalPosition);
    q.signalPosition = signalPosition;
    q.channelText = channelsFor(q.signalText).value(channelPosition);
    q.channelPosition = channelPosition;
    // The "普通" page's channel box follows the main one, as a pick there does.
    q.normalChannelText = q.channelText;
    return q;
}

// ---- Actions ----------------------------------------------------------------------------

void SourcePanel::execute(wall::ExecuteOrigin button, const QString& toolbarCaption)
{
    ExecuteRequest q = currentRequest();
    q.button = button;
    q.toolbarCaption = toolbarCaption;
    if (button != wall::ExecuteOrigin::Toolbar && q.signalText.trimmed().isEmpty()) {
        d_.notifier.warning(window(), warningCaption(d_.state.english()),
                            d_.state.english() ? QStringLiteral("Choose a signal type first.")
                                               : QStringLiteral("请先选择信号类型。"));
        return;
    }
    if (button != wall::ExecuteOrigin::Toolbar && q.signalPosition < 0) {
        // Would switch the units to source 0 and store the typed name.
        const QStringList types = itemsOf(signalBox_);
        d_.notifier.warning(window(), warningCaption(d_.state.english()),
                            d_.state.english()
                                ? QStringLiteral("There is no signal type \"%1\". Choose one of: %2.")
                                      .arg(q.signalText, types.join(QStringLiteral(", ")))
                                : QStringLiteral("没有信号类型“%1”。请选择：%2。").arg(q.signalText, types.join(u'、')));
        return;
    }
    d_.actions.execute(q, actions::Origin::Window);
}

void SourcePanel::showExecuted(const ExecuteRequest& q, actions::Origin origin)
{
    if (origin == actions::Origin::Window)
        return;
    d_.grid.select(q.selection);
    if (entryOf(signalBox_) != q.signalPosition) {
        signalBox_->setCurrentIndex(q.signalPosition);
        showSignalType();
        storeChoice();
    }
    mainChannel_->setCurrentIndex(q.channelPosition);
    mainChannelChanged(q.channelPosition);
}

void SourcePanel::pickLoopThroughNode()
{
    const wall::LoopThroughPick pick = wall::pickLoopThroughNode(d_.grid.selection(), loopSignal_->currentText(),
                                                                 models_.startup, d_.actions.wallLink());
    chosen_ = pick.chosen;
    unitDisplay_->setEnabled(true);
    loopNode_->setText(chosen_.labelText());
    d_.actions.run(pick.plan,
                   {QStringLiteral("loop-through node %1 %2").arg(chosen_.labelText(), loopSignal_->currentText()),
                    QStringLiteral("选取接点"), QStringLiteral("Pick node")},
                   actions::Origin::Window);
}

void SourcePanel::executeLoopThrough()
{
    wall::LoopThroughSnapshot s;
    s.selection = d_.grid.selection();
    s.chosen = chosen_;
    s.label = loopNode_->text();
    s.loopSignal = loopSignal_->currentText();
    s.loopChannel = loopChannel_->currentText();
    s.linkage = linkage_->isChecked();
    s.startup = models_.startup;
    d_.actions.loopThrough(s, actions::Origin::Window);
}

void SourcePanel::renameChannel(const QString& name)
{
    const QString type = signalBox_->currentText();
    const int n = listPosition(mainChannel_);
    if (!wall::channelNameSetOf(type) || n < 0)
        return;
    mainChannel_->setItemText(n, name);
    mainChannel_->setCurrentIndex(n);
    {
        const QSignalBlocker quiet(normalChannel_);
        normalChannel_->setCurrentText(name);
    }
    if (!wall::writeChannelName(d_.config, type, n, name))
        d_.notifier.error(window(), errorCaption(d_.state.english()), d_.config.lastError(d_.state.english()));
    Q_EMIT choiceChanged();
}

void SourcePanel::unitDisplay()
{
    const QString name = signalBox_->currentText();
    d_.state.selectionOverride = true;
    d_.actions.sendToSelection(d_.grid.selection(), cmd::UnitDisplay, name == u"SDI" ? 8 : codes_.code(name),
                               actions::Origin::Window);
}

}  // namespace qv::ui
