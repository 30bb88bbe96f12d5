#include "shell/mainwindow.h"

#include "common/named.h"
#include "common/notifier.h"
#include "config/appstate.h"
#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "link/commsettings.h"
#include "link/commsettingsdialog.h"
#include "link/console.h"
#include "link/consolewindow.h"
#include "link/linkcontroller.h"
#include "link/senders.h"
#include "matrix/matrixconfigpage.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "plan/sequencer.h"
#include "scenes/browsepages.h"
#include "scenes/statusclock.h"
#include "scenes/windowveil.h"
#include "rights/operatorrights.h"
#include "shell/aboutdialog.h"
#include "shell/pagehost.h"
#include "shell/planprogress.h"
#include "shell/rightspolicy.h"
#include "shell/secondarywindows.h"
#include "shell/shellcontext.h"
#include "unitsettings/imageadjustwindow.h"
#include "subtitles/subtitleframes.h"
#include "subtitles/subtitlewindow.h"
#include "wall/channelnamedialog.h"
#include "wall/wallgridwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace qv::ui {

MainWindow::MainWindow(MainWindowDeps d, QWidget* parent)
    : QMainWindow(parent)
    , state_(d.state)
    , config_(d.config)
    , comm_(d.comm)
    , maps_(d.maps)
    , matrixSettings_(d.matrixSettings)
    , notifier_(d.notifier)
    , sequencer_(d.sequencer)
    , link_(d.link)
    , programFolder_(d.programFolder)
    , executablePath_(d.executablePath)
{
    setObjectName(QStringLiteral("TForm1"));
    makeContext();  // the pages and windows are handed it when they are made
    windows_ = std::make_unique<SecondaryWindows>(SecondaryWindowsDeps{
        state_, config_, d.files, comm_, d.listPorts, matrixSettings_, maps_, *context_, programFolder_, executablePath_,
        this});
    buildMenus();
    buildRightPanel();
    buildPages();
    buildBottom();
    buildStatusBar();

    // The wall area: title and logo above the grid, the DIP legend below it.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* titleRow = new QHBoxLayout;
    logo_ = new QLabel(left);
    logo_->setObjectName(QStringLiteral("Image1"));
    logo_->setFixedSize(120, 40);
    logo_->setScaledContents(true);
    wallTitle_ = new QLabel(left);
    wallTitle_->setObjectName(QStringLiteral("Label3"));
    QFont titleFont = wallTitle_->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    wallTitle_->setFont(titleFont);
    titleRow->addWidget(logo_);
    titleRow->addWidget(wallTitle_, 1);
    leftLayout->addLayout(titleRow);
    dipLegend_ = new QLabel(QStringLiteral("↓数字1代表拨码ON，0代表OFF"), left);
    dipLegend_->setObjectName(QStringLiteral("Label35"));
    dipLegend_->hide();
    keepPlaceWhenHidden(dipLegend_);  // the hints must not move the grid
    leftLayout->addWidget(dipLegend_);
    panel1_ = new QWidget(left);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->installEventFilter(this);
    grid_ = new WallGridWidget(panel1_);
    auto* gridLayout = new QVBoxLayout(panel1_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(grid_);
    leftLayout->addWidget(panel1_, 1);

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 0);
    topLayout->addWidget(left, 1);
    topLayout->addWidget(panel4_);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("MainSplitter"));
    split->addWidget(top);
    split->addWidget(pages_);
    split->addWidget(panel3_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);
    resize(1100, 760);

    // Creation steps: the popup, the flags, the language, the hidden debug entry.
    buildPopup();
    registerRules();
    rights_ = std::make_unique<OperatorRights>(*context_, *pageHost_, this);
    state_.mainWindowLoaded = false;
    state_.selectionOverride = false;
    state_.dipHints = false;
    state_.language = config_.get(keys::Language);
    state_.superAdministrator = false;
    consoleAction_->setVisible(false);

    connect(exitAction_, &QAction::triggered, this, &MainWindow::exitAtOnce);
    connect(commAction_, &QAction::triggered, this, &MainWindow::showCommSettings);
    connect(systemAction_, &QAction::triggered, this, [this] { systemConfig().show(); });
    connect(adminAction_, &QAction::triggered, rights_.get(), &OperatorRights::openAdministratorWindow);
    connect(aboutAction_, &QAction::triggered, this, [this] { about().show(); });
    connect(consoleAction_, &QAction::triggered, this, [this] {
        if (state_.superAdministrator)
            console().show();
    });
    connect(languageAction_, &QAction::triggered, this, [this] {
        state_.language = state_.language == 1 ? 0 : 1;
        config_.set(keys::Language, state_.language);
        link_.setLanguage(state_.language);
        applyLanguage();
        Q_EMIT languageChanged(state_.language);
    });
    connect(dipAction_, &QAction::triggered, this, &MainWindow::toggleDipHints);
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::openLink);
    connect(closeButton_, &QPushButton::clicked, this, &MainWindow::closeLink);
    connect(clearLog_, &QPushButton::clicked, log_, &QPlainTextEdit::clear);
    connect(linkage_, &QCheckBox::clicked, this, &MainWindow::matrixLinkageClicked);
    connect(powerOn_, &QPushButton::clicked, this, [this] { sendToSelection(cmd::Power, 1); });
    connect(powerOff_, &QPushButton::clicked, this, [this] { sendToSelection(cmd::Power, 0); });
    connect(localSave_, &QPushButton::clicked, this, [this] {
        state_.selectionOverride = true;
        sendToSelection(cmd::LocalSave, 1);
    });
    connect(freeze_, &QPushButton::clicked, this, [this] {
        state_.selectionOverride = true;
        sendToSelection(cmd::Freeze, 1);
    });
    connect(subtitleSync_, &QPushButton::clicked, this, [this] {
        Plan plan;
        subtitles::buildSubtitleSync(plan, link_.wallLink(state_.superAdministrator));
        play(plan);
    });
    connect(subtitleButton_, &QPushButton::clicked, this, &MainWindow::openSubtitles);
    connect(subtitleAction_, &QAction::triggered, this, [this] {
        if (subtitleButton_->isEnabled())
            openSubtitles();
    });
    connect(execute_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::MainButton); });
    connect(normalExecute_, &QPushButton::clicked, this, [this] { execute(wall::ExecuteOrigin::NormalPageButton); });
    for (QAction* button : popupSignals_)
        connect(button, &QAction::triggered, this, [this, button] { execute(wall::ExecuteOrigin::Toolbar, button->text()); });
    connect(signalBox_, &QComboBox::activated, this, &MainWindow::signalTypeChanged);
    connect(normalSignal_, &QComboBox::activated, this, &MainWindow::normalSignalChanged);
    connect(channelBoxes_[0], &QComboBox::activated, this, &MainWindow::mainChannelChanged);
    connect(normalChannel_, &QComboBox::activated, this, &MainWindow::normalChannelChanged);
    connect(loopSignal_, &QComboBox::activated, this, &MainWindow::loopSignalChanged);
    connect(pickNode_, &QPushButton::clicked, this, &MainWindow::pickLoopThroughNode);
    connect(loopExecute_, &QPushButton::clicked, this, &MainWindow::executeLoopThrough);
    connect(unitDisplay_, &QPushButton::clicked, this, &MainWindow::unitDisplay);
    connect(imageButton_, &QPushButton::clicked, this, &MainWindow::openImageAdjust);
    connect(imageAction_, &QAction::triggered, this, [this] {
        if (imageButton_->isEnabled())
            openImageAdjust();
    });
    // A double click on the channel box opens the rename window.
    channelBoxes_[0]->lineEdit()->installEventFilter(this);
    normalChannel_->lineEdit()->installEventFilter(this);
    connect(grid_, &WallGridWidget::popupRequested, this, [this](const QPoint& at) { popup_->popup(at); });
    connect(grid_, &WallGridWidget::keyPressedInGrid, rights_.get(), &OperatorRights::gridKeyPressed);

    connect(&link_, &LinkController::statusText, this, [this](const QString& t) { status_[0]->setText(t); });
    connect(&link_, &LinkController::openChanged, this, &MainWindow::linkOpenChanged);
    connect(&link_, &LinkController::connectingChanged, this, [this](bool connecting) {
        policy_->refresh();
        if (!connecting)
            sendPowerOnWhenReady();
    });
    connect(&link_, &LinkController::errorMessage, this,
            [this](const QString& caption, const QString& text) { notifier_.error(this, caption, text); });
    // A line that went away takes the rest of what was queued with it.
    connect(&link_, &LinkController::lost, this, [this] { stopSending(/*lost=*/true); });
    connect(&link_, &LinkController::received, windows_.get(),
            [this](PortId, const QByteArray& block) { windows_->addReceivedBlock(block); });
    connect(windows_.get(), &SecondaryWindows::consoleBytes, this,
            [this](const QByteArray& b) { play(consolePlan(b, link_.wallLink(state_.superAdministrator))); });
    connect(windows_.get(), &SecondaryWindows::channelRenamed, this, &MainWindow::renameChannel);
    connect(windows_.get(), &SecondaryWindows::portsAccepted, this, [this] { link_.configure(linkSettings()); });
    connect(windows_.get(), &SecondaryWindows::userInterfaceSaved, this, [this](const UserInterfaceValues& values) {
        userInterfaceSaved(values);
        refreshMatrixModelDisplay(false);
    });
    connect(&sequencer_, &Sequencer::logLine, this, &MainWindow::addLogLine);
    connect(progress_, &PlanProgress::logLine, this, &MainWindow::addLogLine);
    clock_ = new StatusClock(*context_, status_[2], this);
    for (const char* name : {"TabSheet6", "TabSheet7"}) {
        if (auto* browse = qobject_cast<BrowsePage*>(page(name)))
            connect(clock_, &StatusClock::ticked, browse, &BrowsePage::clockTick);
    }
    connect(&sequencer_, &Sequencer::planStopped, this, [this](const QString& message, const QString& english) {
        notifier_.error(this, errorCaption(), state_.english() ? english : message);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::openImageAdjust()
{
    SecondaryWindows::open(windows_->imageAdjust());
}

ImageAdjustWindow* MainWindow::imageAdjustWindow() const
{
    return windows_->imageAdjustIfMade();
}

void MainWindow::makeContext()
{
    policy_ = std::make_unique<RightsPolicy>(
        [this] {
            RightsState r;
            r.linkOpen = state_.connectionOpen;
            r.connecting = link_.isConnecting();
            r.administrator = state_.administrator;
            r.superAdministrator = state_.superAdministrator;
            r.model = selectedModel();
            r.subtitleSettings = state_.subtitleAccess.settingsButton;
            r.subtitleSync = state_.subtitleAccess.syncButton;
            r.subtitleMenu = state_.subtitleAccess.menuEntry;
            return r;
        },
        [this](QWidget* page, bool visible) { pageHost_->setPageVisible(page, visible); });
    context_ = std::make_unique<ShellContext>(state_, config_, notifier_, sequencer_, *policy_, this);
    ShellContext& c = *context_;
    c.play = [this](const Plan& plan) { return sequencer_.enqueue(plan); };
    c.sendToSelection = [this](int command, int value) { sendToSelection(command, value); };
    c.wallLink = [this] { return link_.wallLink(state_.superAdministrator); };
    c.link = &link_;
    c.selection = [this] { return grid_->selection(); };
    c.addressing = [this] {
        Addressing a;
        a.selection = grid_->selection();
        a.backEnd = state_.backEnd;
        a.overrideFlag = state_.selectionOverride;
        return a;
    };
    c.addressingUsed = [this](const Addressing& a) { state_.selectionOverride = a.overrideFlag; };
    c.switchContext = [this] {
        matrix::SwitchContext sc;
        sc.settings = matrixSettings_;
        sc.signalName = state_.currentSignalName;
        sc.lastUnit = state_.lastUnit;
        sc.link = link_.wallLink(state_.superAdministrator);
        sc.channelPosition = channelBoxes_[0]->currentIndex();
        sc.channelText = channelBoxes_[0]->currentText();
        return sc;
    };
    c.linkage = [this] { return LinkageSwitches{linkage_->isChecked(), comm_.videoLinkage, comm_.rgbDviLinkage}; };
    c.selectedModel = [this] { return selectedModel(); };
    c.startupModel = [this] { return models_.startup; };
    c.reapplyModel = [this] { modelChanged(); };
    c.setRightsStatus = [this](const QString& text) { status_[1]->setText(text); };
    c.setTemporaryFieldVisible = [this](bool visible) { windows_->setTemporaryFieldVisible(visible); };
}

void MainWindow::registerRules()
{
    RightsPolicy& p = *policy_;
    for (QWidget* w : {static_cast<QWidget*>(execute_), static_cast<QWidget*>(loopExecute_),
                       static_cast<QWidget*>(powerOn_), static_cast<QWidget*>(powerOff_),
                       static_cast<QWidget*>(localSave_), static_cast<QWidget*>(unitDisplay_),
                       static_cast<QWidget*>(freeze_), static_cast<QWidget*>(closeButton_),
                       static_cast<QWidget*>(popupChannel_)})
        p.add(w, Rule::LinkOpen);
    p.add(popupChannelAction_, Rule::LinkOpen);
    for (QAction* s : popupSignals_)
        p.add(s, Rule::LinkOpen);
    p.add(openButton_, Rule::LinkClosed);
    p.add(imageButton_, Rule::LinkOpenAdministrator);
    p.add(imageAction_, Rule::LinkOpenAdministrator);
    p.add(subtitleButton_, Rule::SubtitleSettings);
    p.add(subtitleSync_, Rule::SubtitleSync);
    p.add(subtitleAction_, Rule::SubtitleMenu);
    for (QWidget* w : {static_cast<QWidget*>(log_), static_cast<QWidget*>(clearLog_)})
        p.add(w, Rule::SuperAdministratorTool);
    p.add(consoleAction_, Rule::SuperAdministratorTool);
    for (const char* name : {"TabSheet3", "TabSheet4", "TabSheet8", "TabSheet9", "ts1", "TabSheet14",
                             "TabSheet16", "TabSheet19", "TabSheet21"})
        p.add(page(name), Rule::SuperAdministratorPage);
    p.add(page("TabSheet10"), Rule::UpgradePage);
}

std::optional<wall::Model> MainWindow::selectedModel() const
{
    const int i = windows_ ? windows_->modelIndex() : -1;
    if (i < 0 || i >= wall::kModelCount)
        return std::nullopt;
    return wall::Model(i);
}

CommSettingsDialog& MainWindow::commSettings()
{
    return windows_->commSettings();
}

SystemConfigDialog& MainWindow::systemConfig()
{
    return windows_->systemConfig();
}

ConsoleWindow& MainWindow::console()
{
    return windows_->console();
}

AboutDialog& MainWindow::about()
{
    return windows_->about();
}

ChannelNameDialog& MainWindow::channelNames()
{
    return windows_->channelNames();
}

SubtitleWindow& MainWindow::subtitles()
{
    return windows_->subtitles();
}

void MainWindow::openSubtitles()
{
    SecondaryWindows::open(windows_->subtitles());
}

LinkSettings MainWindow::linkSettings() const
{
    return comm_.toLinkSettings(state_.language);
}

QString MainWindow::systemDialogName() const
{
    return windows_->wallName();
}

void MainWindow::addLogLine(const QString& line)
{
    log_->appendPlainText(line);
}

PlanId MainWindow::play(const Plan& plan)
{
    return sequencer_.enqueue(plan);
}

void MainWindow::stopActions()
{
    progress_->stopPlans(PlanProgress::StopReason::Operator);
}

void MainWindow::sendToSelection(int command, int value)
{
    Addressing a;
    a.selection = grid_->selection();
    a.backEnd = state_.backEnd;
    a.overrideFlag = state_.selectionOverride;
    Plan plan;
    qv::sendToSelection(plan, link_.wallLink(state_.superAdministrator), a, command, value);
    state_.selectionOverride = a.overrideFlag;
    play(plan);
}

// ---- Show -----------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Coming back from minimised, or from behind the scene cycle's prompt, is no show of the window.
    if (event->spontaneous() || property(WindowVeil::kRestoringProperty).toBool())
        return;
    everyShowSteps();
    if (!state_.mainWindowLoaded)
        firstShowSteps();
    laterShowSteps();
}

void MainWindow::everyShowSteps()
{
    log_->clear();                                                       // S1
    fillChannelBoxes();                                                  // S3
    pages_->setCurrentWidget(page("TabSheet1"));                         // S4
    setPageVisible("TabSheet8", false);    // S6
    pageHost_->everyShow();                // S2, S5
}

void MainWindow::fillChannelBoxes()
{
    static const QStringList numbers = [] {
        QStringList list;
        for (int n = 1; n <= 99; ++n)
            list << QString::number(n);
        return list;
    }();
    for (QComboBox* box : channelBoxes_) {
        box->clear();
        box->addItems(numbers);
        box->setCurrentIndex(0);
    }
}

void MainWindow::firstShowSteps()
{
    const QString signalNames[] = {QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"),
                                   QStringLiteral("HDMI"), QStringLiteral("SDI")};
    for (int k = 0; k < 5; ++k)  // F1
        popupSignals_[k]->setText(signalNames[k]);
    state_.mainCaption = config_.get(keys::Caption) + QString::fromLatin1(kVersionSuffix);  // F2
    setWindowTitle(state_.mainCaption);
    applyLanguage();                                                     // F3
    windows_->setAboutLines(config_.get(keys::User), config_.get(keys::Version));  // F4
    comm_.load(config_);                                                 // F5, F9, F10, F16
    windows_->showCommSettings();
    const QString name = config_.get(keys::Name);                        // F6
    windows_->setWallName(name);
    wallTitle_->setText(name);
    windows_->setRowsAndColumns(config_.get(keys::Row), config_.get(keys::Col));  // F7
    startupModelText_ = config_.get(keys::Model);                        // F8
    state_.passwords = {config_.get(keys::Password), config_.get(keys::SubtitlePassword),  // F11
                        config_.get(keys::SubtitleOffPassword), config_.get(keys::PagePassword),
                        config_.get(keys::SuperAdministrator)};
    state_.fNutmeg = config_.get(keys::FNutmeg);                         // F12
    state_.fQuinceKalmia = config_.get(keys::FQuinceKalmia);
    setPageVisible("TabSheet6", config_.get(keys::MatrixBrowse));  // F13
    setPageVisible("TabSheet7", config_.get(keys::SceneBrowse));
    linkage_->setChecked(config_.get(keys::MatrixLinkage));              // F14, with its click handler
    matrixLinkageClicked();
    state_.subtitleAccess = {config_.get(keys::ZimuSettingsButton), config_.get(keys::ZimuSyncButton),  // F15
                             config_.get(keys::ZimuMenuEntry)};
    policy_->refresh();
    state_.fHazel = config_.get(keys::FHazel);                           // F17
    if (state_.fQuinceKalmia)
        setPageVisible("TabSheet1", false);
    loadChannelNames();                                                  // F20
    pageHost_->firstShow();                                              // F18, F19, F21, F22
    matrixSettings_ = matrix::MatrixSettings::load(config_);             // F23
    windows_->showMatrixSettings();
    const QString picture = config_.get(keys::PictureName);              // F24
    if (!picture.isEmpty()) {
        const QPixmap logo = loadLogo(picture);
        logo_->setPixmap(logo);
        windows_->setPreview(logo);
    }
    matrixModelGroup_->setVisible(linkage_->isChecked());                // F25
    link_.configure(linkSettings());
    grid_->build(config_.get(keys::Row), config_.get(keys::Col));        // F26
    grid_->sizeCells(panel1_->size());
    link_.configure(linkSettings());                                     // F27
    if (comm_.autoOpen)
        link_.open();
    else
        link_.close();
    updateControls();
    modelStartup();                                                      // F28 to F33
}

void MainWindow::laterShowSteps()
{
    maps_.load(config_);                                                 // T1
    windows_->showManualFlags();
    setPageVisible("TabSheet10", state_.superAdministrator);  // T2
    setPageVisible("ts1", false);
    signalBox_->setCurrentText(config_.get(keys::SignalType));           // T3
    matrixModel_->setText(config_.get(keys::MatrixModel));               // T4
    dipLegend_->setVisible(state_.dipHints);                             // T5
    if (comm_.autoOpen) {                                                // T6
        powerOnPending_ = true;
        sendPowerOnWhenReady();
    }
}

void MainWindow::sendPowerOnWhenReady()
{
    // A network connect is still under way: the frame follows the connection.
    if (!powerOnPending_ || link_.isConnecting())
        return;
    powerOnPending_ = false;
    if (comm_.mode == LinkMode::Network && !link_.isOpen())
        return;  // the failed connect has been reported; a frame into nothing would only add a second box
    Plan plan;
    sendSixBytes(plan, link_.wallLink(state_.superAdministrator), unitFrame(kWholeWall, cmd::Power, 1));
    play(plan);
}

void MainWindow::loadChannelNames()
{
    // Keys are channel positions; a key that is not a position a box holds is passed over.
    for (const auto& [key, value] : config_.readSection(channelNameSection(ChannelNameSet::Video))) {
        bool ok = false;
        const int p = key.toInt(&ok);
        if (!ok || p < 0)
            continue;
        if (!value.isEmpty() && p < channelBoxes_[0]->count())
            channelBoxes_[0]->setItemText(p, value);
        if (p < normalChannel_->count())
            normalChannel_->setItemText(p, value);
    }
    normalChannel_->setCurrentIndex(0);
    channelBoxes_[0]->setCurrentIndex(0);
}

QPixmap MainWindow::loadLogo(const QString& pictureName) const
{
    return QPixmap(QDir(programFolder_).filePath(QStringLiteral("picture/") + pictureName));
}

// ---- Link -------------------------------------------------------------------

void MainWindow::openLink()
{
    link_.configure(linkSettings());
    link_.open();
}

void MainWindow::closeLink()
{
    // Nothing queued for the wall may go out later, on this link or on one opened meanwhile.
    stopSending(/*lost=*/false);
    link_.configure(linkSettings());
    link_.close();
}

void MainWindow::stopSending(bool lost)
{
    progress_->stopPlans(lost ? PlanProgress::StopReason::LinkLost : PlanProgress::StopReason::LinkClosed);
    // Browses and cycles would go on queueing frames for a link that is gone,
    // and their stop buttons need an open link.
    if (pageHost_->stopTimedSending())
        addLogLine(state_.language == 0 ? QStringLiteral("浏览和循环已停止：连接已关闭")
                                        : QStringLiteral("Browsing and cycling stopped: the link is closed"));
}

void MainWindow::linkOpenChanged(bool open)
{
    state_.connectionOpen = open;
    updateControls();
}

void MainWindow::showCommSettings()
{
    if (openButton_->isEnabled()) {
        windows_->commSettings().show();
        return;
    }
    notifier_.warning(this, warningCaption(),
                      state_.language == 0 ? QStringLiteral("请关闭连接，再进行通讯设置")
                                           : QStringLiteral("You must close the Communication before setting it!"));
}

void MainWindow::updateControls()
{
    policy_->refresh();
}

// ---- Grid hints --------------------------------------------------------------

void MainWindow::toggleDipHints()
{
    state_.dipHints = !state_.dipHints;
    const bool english = state_.language != 0;
    if (state_.dipHints)
        dipAction_->setText(english ? QStringLiteral("hide dial") : QStringLiteral("隐藏拨码提示"));
    else
        dipAction_->setText(english ? QStringLiteral("display dial") : QStringLiteral("显示拨码提示"));
    grid_->setDipHints(state_.dipHints);
    dipLegend_->setVisible(state_.dipHints);
}

void MainWindow::matrixLinkageClicked()
{
    const bool on = linkage_->isChecked();
    for (QComboBox* box : channelBoxes_)
        box->setEnabled(on);
    loopChannel_->setEnabled(on);
    popupChannel_->setEnabled(on && state_.connectionOpen);
    pickNode_->setEnabled(on);
    channelLabel_->setEnabled(on);
    for (QLabel* l : quadLabels_)
        l->setEnabled(on);
    matrixModelGroup_->setVisible(on);
    refreshMatrixModelDisplay(false);
}

void MainWindow::userInterfaceSaved(const UserInterfaceValues& values)
{
    logo_->setPixmap(values.picture);
    wallTitle_->setText(values.name);
    grid_->build(values.rows, values.columns);
    grid_->sizeCells(panel1_->size());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel1_ && event->type() == QEvent::Resize)
        grid_->sizeCells(panel1_->size());
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == channelBoxes_[0]->lineEdit() || watched == normalChannel_->lineEdit()))
        channelNames().openFor(channelBoxes_[0]->currentText());
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

// ---- Closing ----------------------------------------------------------------

void MainWindow::exitAtOnce()
{
    exiting_ = true;
    sequencer_.stop();
    Q_EMIT exitRequested();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (exiting_ || closingDone_) {
        event->accept();
        return;
    }
    event->ignore();
    if (closing_)
        return;
    closing_ = true;
    // What waits is not sent; the action under way finishes (its stop button
    // stays usable), then the closing sequence runs.
    sequencer_.dropQueued();
    afterPlan(sequencer_.currentPlan(), [this] { switchOffAndFinish(); });
}

void MainWindow::afterPlan(PlanId id, std::function<void()> then)
{
    if (id == 0 || !sequencer_.isPending(id)) {
        then();
        return;
    }
    auto* waiting = new QObject(this);
    connect(&sequencer_, &Sequencer::planEnded, waiting, [waiting, id, then = std::move(then)](PlanId ended, PlanOutcome) {
        if (ended != id)
            return;
        waiting->deleteLater();
        then();
    });
}

void MainWindow::switchOffAndFinish()
{
    if (!comm_.autoClose) {
        finishClosing();
        return;
    }
    // The switch-off frame leaves, with its pauses, before anything is written.
    Plan plan;
    sendSixBytes(plan, link_.wallLink(state_.superAdministrator), unitFrame(kWholeWall, cmd::Power, 0));
    afterPlan(play(plan), [this] {
        link_.close();
        finishClosing();
    });
}

void MainWindow::finishClosing()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this)
            w->hide();
    }
    {
        ConfigStore::Batch batch(config_);
        pageHost_->closing();  // steps 3 and 4
        config_.set(keys::SignalType, signalBox_->currentText());
        config_.set(keys::MatrixModel, matrixModel_->text());
        config_.set(keys::ZimuSettingsButton, state_.subtitleAccess.settingsButton);
        config_.set(keys::ZimuSyncButton, state_.subtitleAccess.syncButton);
        config_.set(keys::ZimuMenuEntry, state_.subtitleAccess.menuEntry);
        config_.set(keys::MatrixLinkage, linkage_->isChecked());
        comm_.saveAtExit(config_);
        maps_.save(config_);
        if (!batch.commit())
            notifier_.error(this, errorCaption(), config_.lastError(state_.english()));
    }
    closingDone_ = true;
    Q_EMIT closingFinished();
    close();
}

}  // namespace qv::ui
