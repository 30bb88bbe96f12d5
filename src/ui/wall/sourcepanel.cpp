/*
 * Builds the panel's widgets (source boxes, loop-through tabs, the unit-display button and a
 * toolbar popup), registers some with the rights policy, and wires them all to the
 * OperatorSession, which holds every value the boxes show. An operator edit travels to the session
 * through follow() or a direct connection. The session's changed signal calls show(), which copies
 * the session's boxes back, sets enabled and visible states from the linkage and model, and emits
 * choiceChanged only when the signal, main channel or linkage differs from what it last emitted.
 * The showing_ flag keeps those copies from echoing back. Buttons turn the session's values into
 * requests for OperatorActions, and the show steps forward to the session.
 */
#include "wall/sourcepanel.h"

#include "actions/operatoractions.h"
#include "session/operatorsession.h"
#include "base/rightspolicy.h"
#include "common/named.h"
#include "common/notifier.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "i18n/captions.h"
#include "link/frames.h"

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
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace qv::ui {

namespace {

// Every button of the panel is made here, so all share the 28-pixel minimum height.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setMinimumHeight(28);
    return b;
}

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    items.reserve(box->count());
    for (int k = 0; k < box->count(); ++k)
        items << box->itemText(k);
    return items;
}

// The box as the session holds it, touched only where it differs: a box
// the operator is typing in already says what the session holds.
void showBox(QComboBox* box, const ChoiceBox& held)
{
    // The count is compared first, so the item list is only built when the counts agree. A refill
    // can change the box's index and edit text, and the two checks below then set them again.
    if (box->count() != held.items.size() || itemsOf(box) != held.items) {
        box->clear();
        box->addItems(held.items);
    }
    // Example: items "1".."99" are unchanged, held.index is 4 and the box shows index 2; only
    // setCurrentIndex(4) runs, selecting "5".
    if (box->currentIndex() != held.index)
        box->setCurrentIndex(held.index);
    if (box->isEditable() && box->currentText() != held.text)
        box->setEditText(held.text);
}

}  // namespace

SourcePanel::SourcePanel(SourcePanelDeps deps, QWidget* parent)
    : QWidget(parent)
    , d_(deps)
{
    setObjectName(QStringLiteral("SourcePanel"));
    // The steps run in this order because each needs the one before. buildLoopThroughPages adds to
    // the layout that buildSourceBoxes installs, registerRules reads the actions that
    // buildToolbarPopup makes, and connectControls wires widgets that must all exist. The closing
    // show() is the panel's own, which hides QWidget::show: it fills the boxes from the session
    // rather than making the widget visible.
    buildSourceBoxes();
    buildLoopThroughPages();
    unitDisplay_ = button(this, "BitBtn8", QStringLiteral("单元显示"));
    buildToolbarPopup();
    registerRules();
    connectControls();
    show();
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
    // Box 0 becomes mainChannel_ (V1) and boxes 1 to 3 fill quadChannels_. All four "V" labels and
    // the three extra boxes start hidden; show() reveals them when the session reports quad
    // inputs.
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
    // Row 0 holds the signal box across columns 1 to 3. Row 1 holds the channel label, "V1:" and
    // the main box in columns 2 to 3. Rows 2 to 4 hold V2..V4 beneath it, so the extra boxes line
    // up with the first.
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
    normalExecute_ = button(normalPage, "btn6", QStringLiteral("执行"));
    auto* normal = new QFormLayout(normalPage);
    normal->addRow(normalSignal_);
    normal->addRow(normalChannelLabel_, normalChannel_);
    normal->addRow(normalExecute_);
    loopNode_ = named(new QLabel(QStringLiteral("请选择"), loopPage), "Label18");
    pickNode_ = button(loopPage, "Button12", QStringLiteral("选取接点"));
    loopSignal_ = named(new QComboBox(loopPage), "ComboBox2");
    loopChannel_ = named(new QComboBox(loopPage), "ComboBox9");
    loopExecute_ = button(loopPage, "BitBtn30", QStringLiteral("执行"));
    auto* loop = new QFormLayout(loopPage);
    loop->addRow(loopNode_, pickNode_);
    loop->addRow(loopSignal_, loopChannel_);
    loop->addRow(loopExecute_);
    loopPages_->hide();
    // layout() is the vertical layout that buildSourceBoxes installed, so this must run after it;
    // the pages go below the "执行" row.
    layout()->addWidget(loopPages_);
}

void SourcePanel::buildToolbarPopup()
{
    popup_ = named(new QMenu(this), "dxBarPopupMenu1");
    // The channel box sits in a QWidgetAction, so the menu shows it as a row of its own above the
    // signal buttons.
    auto* holder = new QWidget(popup_);
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(new QLabel(QStringLiteral("输入通道"), holder));
    toolbarChannel_ = named(new QComboBox(holder), "ChannelCombo");
    l->addWidget(toolbarChannel_, 1);
    // Its 999 channels are put in when the toolbar first opens.
    connect(popup_, &QMenu::aboutToShow, &d_.session, &OperatorSession::fillToolbarChannels);
    auto* wa = new QWidgetAction(popup_);
    wa->setDefaultWidget(holder);
    toolbarChannelAction_ = wa;
    popup_->addAction(wa);
    // The five signal actions start with no text. nameToolbarSignals gives them captions on the
    // first show, and execute() receives the caption of the one triggered.
    for (const char* n : {"VIDEOBtn", "RGBBtn", "DVIBtn", "HDMIBtn", "SDIBtn"}) {
        QAction* a = popup_->addAction(QString());
        a->setObjectName(QString::fromLatin1(n));
        toolbarSignals_ << a;
    }
}


void SourcePanel::registerRules()
{
    // Only these three buttons and the five toolbar signal actions are registered; the channel
    // boxes get their enabled state from show() instead.
    RightsPolicy& p = d_.policy;
    // The toolbar's channel box is the linkage's alone (see show()).
    for (QWidget* w : {static_cast<QWidget*>(executeButton_), static_cast<QWidget*>(loopExecute_),
                       static_cast<QWidget*>(unitDisplay_)})
        p.add(w, Rule::LinkOpen);
    for (QAction* s : toolbarSignals_)
        p.add(s, Rule::LinkOpen);
}

void SourcePanel::follow(QComboBox* box, std::function<void(int, const QString&)> edit)
{
    // The lambda reads the box's index and text when it runs, not the signal's argument, so both
    // signals below pass the same pair. One pick can fire both signals and reach the session twice
    // with the same values. While showing_ is set nothing is sent, so setting a box from the
    // session never echoes back.
    const auto push = [this, box, edit = std::move(edit)] {
        if (!showing_)
            edit(box->currentIndex(), box->currentText());
    };
    connect(box, &QComboBox::currentTextChanged, this, push);
    connect(box, &QComboBox::currentIndexChanged, this, push);
}

void SourcePanel::connectControls()
{
    OperatorSession& s = d_.session;
    follow(signalBox_, [&s](int index, const QString& text) { s.editSignal(index, text); });
    follow(mainChannel_, [&s](int index, const QString& text) { s.editMainChannel(index, text); });
    for (int k = 0; k < 3; ++k)
        follow(quadChannels_[k], [&s, k](int index, const QString& text) { s.editQuadChannel(k, index, text); });
    follow(normalSignal_, [&s](int index, const QString& text) { s.editNormalSignal(index, text); });
    follow(normalChannel_, [&s](int index, const QString& text) { s.editNormalChannel(index, text); });
    follow(loopChannel_, [&s](int index, const QString& text) { s.editLoopChannel(index, text); });
    follow(toolbarChannel_, [&s](int index, const QString& text) { s.editToolbarChannel(index, text); });
    // The loop signal box goes through neither follow() nor its text: only an index change reaches
    // the session.
    connect(loopSignal_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_)
            d_.session.editLoopSignal(index);
    });

    // toggled also fires for setChecked in show(), hence the guard. clicked fires only for a user
    // click or click(), so linkageClicked goes unguarded.
    connect(linkage_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_)
            d_.session.editLinkage(on);
    });
    connect(linkage_, &QCheckBox::clicked, this, [this](bool on) { d_.session.linkageClicked(on); });
    connect(executeButton_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::MainButton); });
    // Wherever the focus is in the window; only while the button itself may be pressed.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        if (executeButton_->isEnabled() && executeButton_->isVisible())
            executeButton_->click();
    });
    connect(normalExecute_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::NormalPageButton); });
    // Each action is captured, so its caption at the moment of triggering, as nameToolbarSignals
    // set it, becomes the request's toolbar caption.
    for (QAction* button : toolbarSignals_)
        connect(button, &QAction::triggered, this, [this, button] { execute(wall::ExecuteOrigin::Toolbar, button->text()); });
    // activated fires only when the operator picks an item, not when show() sets the index, so the
    // save in signalTypeChanged never runs from a session refresh.
    connect(signalBox_, &QComboBox::activated, this, &SourcePanel::signalTypeChanged);
    connect(normalSignal_, &QComboBox::activated, this, [this](int position) {
        d_.session.normalSignalPicked(position);
        signalTypeChanged();
    });
    connect(mainChannel_, &QComboBox::activated, &s, &OperatorSession::mainChannelPicked);
    connect(normalChannel_, &QComboBox::activated, &s, &OperatorSession::normalChannelPicked);
    connect(loopSignal_, &QComboBox::activated, &s, &OperatorSession::loopSignalPicked);
    connect(pickNode_, &QPushButton::clicked, this, &SourcePanel::pickLoopThroughNode);
    connect(loopExecute_, &QPushButton::clicked, this, &SourcePanel::executeLoopThrough);
    connect(unitDisplay_, &QPushButton::clicked, this, &SourcePanel::unitDisplay);
    // A double click on the channel box opens the rename window.
    mainChannel_->lineEdit()->installEventFilter(this);
    normalChannel_->lineEdit()->installEventFilter(this);

    // Any session change refreshes every box through show(); the other three signals are passed on
    // or reported.
    connect(&s, &OperatorSession::changed, this, &SourcePanel::show);
    connect(&s, &OperatorSession::storeFailed, this, &SourcePanel::reportStoreFailed);
    connect(&s, &OperatorSession::modelApplied, this, &SourcePanel::modelApplied);
    connect(&s, &OperatorSession::startupModelChosen, this, &SourcePanel::startupModelChosen);
}

bool SourcePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Either line edit sends the main channel's text. The event is not consumed, since the base
    // filter returns false, so the line edit still handles the double click.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == mainChannel_->lineEdit() || watched == normalChannel_->lineEdit()))
        Q_EMIT renameWindowRequested(d_.session.mainChannel().text);
    return QWidget::eventFilter(watched, event);
}

bool SourcePanel::linkage() const
{
    return d_.session.linkage();
}

QString SourcePanel::signalText() const
{
    return d_.session.signalBox().text;
}

void SourcePanel::show()
{
    const OperatorSession& s = d_.session;
    {
        // The rollback restores showing_'s earlier value when the block ends, so the change
        // signals fired by these setters are not sent back to the session. The enabling and
        // showing below fire no edits and stay outside the block.
        const QScopedValueRollback busy(showing_, true);
        showBox(signalBox_, s.signalBox());
        showBox(mainChannel_, s.mainChannel());
        for (int k = 0; k < 3; ++k)
            showBox(quadChannels_[k], s.quadChannel(k));
        showBox(normalSignal_, s.normalSignal());
        showBox(normalChannel_, s.normalChannel());
        showBox(loopSignal_, s.loopSignal());
        showBox(loopChannel_, s.loopChannel());
        showBox(toolbarChannel_, s.toolbarChannel());
        linkage_->setChecked(s.linkage());
    }
    // The channels follow the linkage; "矩阵联动" must not move "执行".
    const bool on = s.linkage();
    for (QComboBox* box : {mainChannel_, quadChannels_[0], quadChannels_[1], quadChannels_[2]})
        box->setEnabled(on);
    loopChannel_->setEnabled(on);
    toolbarChannel_->setEnabled(on);
    pickNode_->setEnabled(on);
    channelLabel_->setEnabled(on);
    for (QLabel* l : quadLabels_)
        l->setEnabled(on);
    matrixModelGroup_->setVisible(on);
    matrixModel_->setText(s.matrixModelText());
    // Only ever revealed here: a session that reports no quad inputs leaves the extra boxes as
    // they were.
    if (s.quadInputs()) {
        for (QLabel* l : quadLabels_)
            l->show();
        for (QComboBox* box : quadChannels_)
            box->show();
    }
    loopPages_->setVisible(s.loopThroughPages());
    loopNode_->setText(s.loopNodeText());
    const QString signal = s.signalBox().text;
    const QString channel = s.mainChannel().text;
    // The remembered values start empty and off. So a first show with an empty signal, an empty
    // channel and linkage off emits nothing.
    if (signal != shownSignal_ || channel != shownChannel_ || on != shownLinkage_) {
        shownSignal_ = signal;
        shownChannel_ = channel;
        shownLinkage_ = on;
        Q_EMIT choiceChanged();
    }
}

void SourcePanel::reportStoreFailed()
{
    // The language comes from AppState, and the message from the config store's last error as it
    // stands when this runs.
    d_.notifier.error(window(), errorCaption(d_.state.english()), d_.config.lastError(d_.state.english()));
}

// ---- Show steps ------------------------------------------------------------

void SourcePanel::refillChannelNumbers()
{
    d_.session.refillChannelNumbers();
}

void SourcePanel::nameToolbarSignals()
{
    // The names go to the actions by position, following the object names in buildToolbarPopup:
    // VIDEOBtn gets "VIDEO", RGBBtn gets "RGB", and so on to SDIBtn with "SDI".
    const char* names[] = {"VIDEO", "RGB", "DVI", "HDMI", "SDI"};
    for (int k = 0; k < 5; ++k)
        toolbarSignals_[k]->setText(QString::fromLatin1(names[k]));
}

void SourcePanel::loadLinkage()
{
    d_.session.loadLinkage();
}

void SourcePanel::loadChannelNames()
{
    d_.session.loadChannelNames();
}

void SourcePanel::modelStartup(const QString& storedModel)
{
    d_.session.modelStartup(storedModel);
}

void SourcePanel::restoreStoredChoice()
{
    d_.session.restoreStoredChoice();
}

void SourcePanel::reapplyModel()
{
    d_.session.reapplyModel();
}

void SourcePanel::saveAtExit() const
{
    d_.session.saveAtExit();
}

void SourcePanel::matrixSettingsSaved()
{
    d_.session.matrixSettingsSaved();
    d_.session.storeChoice();  // whoever saved the configuration has said how the file took it
}

void SourcePanel::retranslate(int language)
{
    // Each entry pairs a control's text with its English and Chinese wording; language chooses
    // which is set.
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

void SourcePanel::signalTypeChanged()
{
    // The system configuration is saved first, then the session is told of the pick.
    d_.system.save();
    d_.session.signalTypePicked();
}

// ---- Actions ----------------------------------------------------------------------------

void SourcePanel::execute(wall::ExecuteOrigin button, const QString& toolbarCaption)
{
    // Toolbar requests skip both checks below. A main or normal-page request whose signal text
    // trims to empty, such as "  ", warns and stops.
    const ExecuteRequest q = d_.session.request(button, toolbarCaption);
    if (button != wall::ExecuteOrigin::Toolbar && q.signalText.trimmed().isEmpty()) {
        d_.notifier.warning(window(), warningCaption(d_.state.english()),
                            d_.state.english() ? QStringLiteral("Choose a signal type first.")
                                               : QStringLiteral("请先选择信号类型。"));
        return;
    }
    // A negative position means the typed text matches none of the signal box's items. The warning
    // lists them, joined by ", " in English or "、" in Chinese.
    if (button != wall::ExecuteOrigin::Toolbar && q.signalPosition < 0) {
        // Would switch the units to source 0 and store the typed name.
        const QStringList types = d_.session.signalBox().items;
        d_.notifier.warning(window(), warningCaption(d_.state.english()),
                            d_.state.english()
                                ? QStringLiteral("There is no signal type \"%1\". Choose one of: %2.")
                                      .arg(q.signalText, types.join(QStringLiteral(", ")))
                                : QStringLiteral("没有信号类型“%1”。请选择：%2。").arg(q.signalText, types.join(u'、')));
        return;
    }
    d_.actions.execute(q, actions::Origin::Window);
}

void SourcePanel::pickLoopThroughNode()
{
    const OperatorSession& s = d_.session;
    // The pick comes from the selection, the loop signal's text, the startup model and the wall
    // link. The chosen node is stored in the session before the plan runs, and the run is
    // described by a line naming the node's label and the signal.
    const wall::LoopThroughPick pick = wall::pickLoopThroughNode(s.selection(), s.loopSignal().text, s.models().startup,
                                                                 d_.actions.wallLink());
    unitDisplay_->setEnabled(true);
    d_.session.chooseLoopThroughNode(pick.chosen);
    d_.actions.run(pick.plan,
                   {QStringLiteral("loop-through node %1 %2").arg(pick.chosen.labelText(), s.loopSignal().text),
                    QStringLiteral("选取接点"), QStringLiteral("Pick node")},
                   actions::Origin::Window);
}

void SourcePanel::executeLoopThrough()
{
    const OperatorSession& session = d_.session;
    // The snapshot copies the session's values at the click, so later edits to the session do not
    // change what is handed over.
    wall::LoopThroughSnapshot s;
    s.selection = session.selection();
    s.chosen = session.chosenUnit();
    s.label = session.loopNodeText();
    s.loopSignal = session.loopSignal().text;
    s.loopChannel = session.loopChannel().text;
    s.linkage = session.linkage();
    s.startup = session.models().startup;
    d_.actions.loopThrough(s, actions::Origin::Window);
}

void SourcePanel::renameChannel(const QString& name)
{
    // A false return means storing the name failed; the config store's last error is then shown.
    if (!d_.session.renameChannel(name))
        reportStoreFailed();
}

void SourcePanel::unitDisplay()
{
    const QString name = d_.session.signalBox().text;
    // The override flag is set before the send. The text "SDI" sends 8 directly; any other text is
    // looked up in the session's signal codes.
    d_.state.selectionOverride = true;
    d_.actions.sendToSelection(d_.session.selection(), cmd::UnitDisplay,
                               name == u"SDI" ? 8 : d_.session.signalCodes().code(name), actions::Origin::Window);
}

}  // namespace qv::ui
