/*
 * Builds the operator's main window from injected dependencies and wires its parts to each other
 * and to the engine, the link and the operator actions. The constructor runs makeParts, placeParts
 * and connectParts in that order; placeParts uses the buttons and panels makeParts created, and
 * connectParts needs the status-bar places placeParts created. Each show that is neither
 * spontaneous nor a veil restore runs everyShowSteps, then firstShowSteps while
 * state.mainWindowLoaded is false, then laterShowSteps. A language toggle stores the new language
 * and pushes it through applyLanguage to every part's retranslate. Closing is delegated to
 * ClosingSequence, which closeEvent consults before accepting.
 */
#include "shell/mainwindow.h"

#include "actions/eventlistwindow.h"
#include "actions/operatoractions.h"
#include "actions/progressdisplay.h"
#include "session/appstate.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "common/named.h"
#include "common/noticebar.h"
#include "common/notifier.h"
#include "common/windowplacement.h"
#include "config/configstore.h"
#include "engine.h"
#include "config/systemconfigdialog.h"
#include "link/commandlog.h"
#include "link/commsettings.h"
#include "link/commsettingsdialog.h"
#include "link/console.h"
#include "link/consolewindow.h"
#include "link/linkcontroller.h"
#include "link/linklifetime.h"
#include "link/linksession.h"
#include "link/linkstateplace.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "rights/operatorrights.h"
#include "scenes/browsepages.h"
#include "scenes/sceneplans.h"
#include "scenes/minipanel.h"
#include "scenes/schedule.h"
#include "scenes/statusclock.h"
#include "scenes/windowveil.h"
#include "shell/aboutdialog.h"
#include "subtitles/subtitlewindow.h"
#include "timed/timedfunctions.h"
#include "common/renamedialog.h"
#include "shell/closingsequence.h"
#include "shell/mainmenus.h"
#include "shell/pagehost.h"
#include "shell/pagetable.h"
#include "shell/secondarywindows.h"
#include "shell/shellparts.h"
#include "shell/statusnoteplace.h"
#include "unitsettings/imageadjustwindow.h"
#include "wall/sourcepanel.h"
#include "wall/wallarea.h"
#include "wall/wallcommandbuttons.h"
#include "wall/wallgridwidget.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::ui {

namespace {

// The label shows this text only while the power schedule is enabled; english selects the English
// wording, otherwise the Chinese one is used.
QString scheduleStatusText(bool english)
{
    return english ? QStringLiteral("Power schedule on") : QStringLiteral("定时开关机已开启");
}

// placeParts and applyLanguage both use this, so the button's tooltip wording lives in one place
// for both languages.
QString eventListCaption(bool english)
{
    return english ? QStringLiteral("Event list") : QStringLiteral("事件列表");
}

}  // namespace

// Order matters: placeParts lays out widgets made by makeParts, and connectParts connects to
// linkPlace_, notePlace_ and the status labels that only placeParts creates.
MainWindow::MainWindow(MainWindowDeps deps, QWidget* parent)
    : QMainWindow(parent)
    , d_(std::move(deps))
{
    setObjectName(QStringLiteral("TForm1"));
    makeParts();
    placeParts();
    connectParts();
    // Creation steps: the flags and the language.
    d_.state.mainWindowLoaded = false;
    d_.state.selectionOverride = false;
    d_.state.dipHints = false;
    // Only 0 and 1 count as languages in applyLanguage, with 1 meaning English; other stored
    // values leave the captions as they are.
    d_.state.language = d_.config.get(keys::Language);
    d_.state.superAdministrator = false;
    d_.state.superAdministratorByGrid = false;
    linkPlace_->refresh();  // in the language just read
}

MainWindow::~MainWindow() = default;

void MainWindow::makeParts()
{
    // The policy gets two callbacks. The first recomputes the rights state from the app state, the
    // link and the stored wall's model index each time it is asked. The second shows or hides a
    // page. That second callback reads pageHost_ when it is called, not when it is captured, and
    // pageHost_ is made further down in this method.
    policy_ = std::make_unique<RightsPolicy>(
        [this] {
            RightsState r = rightsState(d_.state, d_.link, d_.engine.session().storedWall().modelIndex);
            // This is false while linkSession_ has not been made yet, and afterwards follows the
            // session's reopening flag.
            r.reopening = linkSession_ && linkSession_->reopening();
            return r;
        },
        [this](QWidget* page, bool visible) { pageHost_->setPageVisible(page, visible); });
    commands_ = std::make_unique<ShellCommands>(d_.actions, d_.comm);
    // The context bundles the deps, the policy and the commands for the pages and windows. Its
    // now() is the one clock read by the schedule, the status notes and the status clock.
    context_ = makeShellContext(d_, *policy_, *commands_, this);
    // The power schedule reads the clock the window's parts read.
    d_.engine.setClock([this] { return context_->now(); });
    context_->timed = &d_.engine.timed();
    windows_ = std::make_unique<SecondaryWindows>(SecondaryWindowsDeps{
        d_.state, d_.config, d_.files, d_.comm, d_.listPorts, d_.matrixSettings, d_.maps, *context_, d_.programFolder,
        d_.executablePath, this});
    menus_ = std::make_unique<MainMenus>(menuBar(), *policy_);
    // Made without a parent; it is reparented when placeParts adds it to the top row's layout.
    wallArea_ = new WallArea(d_.wall);
    // The hook forwards to windows_, which exists by this point because it is made a few lines
    // above.
    context_->setTemporaryFieldVisible = [this](bool visible) { windows_->setTemporaryFieldVisible(visible); };
    sourcePanel_ = new SourcePanel(SourcePanelDeps{d_.actions, d_.engine.session(), d_.config, d_.state, d_.notifier,
                                                   *policy_, d_.matrixSettings, d_.engine});
    // The model callback recomputes the whole rights state and keeps only its model field.
    commands_->attach(*wallArea_, *sourcePanel_,
                      [this] { return rightsState(d_.state, d_.link, d_.engine.session().storedWall().modelIndex).model; });
    wallButtons_ = std::make_unique<WallCommandButtons>(d_.actions, d_.state, *wallArea_, *policy_, d_.notifier, d_.config);
    pageTabs_ = named(new QTabWidget, "PageControl1");
    pageTabs_->setMinimumHeight(150);
    pageHost_ = std::make_unique<PageHost>(pageTabs_);
    // The first pass adds every page in the table and registers its rule with the policy where the
    // row has one. The second pass hides the rows that are not shownAtStart. It runs only after
    // all pages exist, so it never looks up a page that has not been added yet.
    for (const PageRow& row : pageTable()) {
        pageHost_->add(row.make(*context_));
        if (row.rule)
            policy_->add(pageHost_->page(row.name), *row.rule);
    }
    for (const PageRow& row : pageTable()) {
        if (!row.shownAtStart)
            pageHost_->setPageVisible(row.name, false);
    }
    // The page every show makes current, already now: the first page is not
    // built for a glimpse before the first show switches away from it.
    pageHost_->setCurrent(Pages::Other);
    // The notice bar is made before the link session because LinkSessionDeps takes it by
    // reference.
    notice_ = new NoticeBar;
    linkSession_ =
        std::make_unique<LinkSession>(LinkSessionDeps{d_.engine.linkLifetime(), d_.notifier, *notice_, *policy_, this});
    commandLog_ = new CommandLog(*policy_);
    progress_ = new ProgressDisplay(d_.actions, d_.sequencer, d_.state);
    // OperatorRights needs the context and the page host, so it comes after both.
    rights_ = std::make_unique<OperatorRights>(*context_, *pageHost_, this);
    // ClosingSequence gets callbacks rather than parts. It can write the settings, read the
    // language, list the running timed functions and post a status note. The note callback uses
    // notePlace_, which placeParts creates after this method returns.
    closing_ = std::make_unique<ClosingSequence>(ClosingSequence::Deps{
        d_.actions, d_.sequencer, *linkSession_, d_.config, d_.notifier, this, [this] { writeSettingsAtExit(); },
        [this] { return d_.state.english(); }, [this] { return d_.engine.timed().runningTimedFunctions(d_.state.english()); },
        [this](const QString& text) { notePlace_->say(text); }});
}

void MainWindow::placeParts()
{
    // The right-hand column holds the source panel above the command buttons and keeps at least
    // 250 pixels.
    auto* panel4 = named(new QWidget, "Panel4");
    panel4->setMinimumWidth(250);
    auto* right = new QVBoxLayout(panel4);
    right->addWidget(sourcePanel_);
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> grid{linkSession_->openButton(), linkSession_->closeButton(), wallButtons_->powerOn(),
                                   wallButtons_->powerOff(), wallButtons_->localSave(), sourcePanel_->unitDisplayButton(),
                                   wallButtons_->freeze(), wallButtons_->imageAdjust(), wallButtons_->subtitles(),
                                   wallButtons_->subtitleSync()};
    // Ten buttons in two columns: k / 2 is the row and k % 2 the column. For example, k = 5
    // (unitDisplayButton) lands at row 2, column 1, so the list order is the visual order, read
    // left to right.
    for (int k = 0; k < grid.size(); ++k)
        buttons->addWidget(grid[k], k / 2, k % 2);
    right->addLayout(buttons);
    right->addStretch(1);

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 0);
    // Stretch 1 gives the wall area all extra width; panel4 stays at its own size.
    topLayout->addWidget(wallArea_, 1);
    topLayout->addWidget(panel4);
    auto* split = named(new QSplitter(Qt::Vertical), "MainSplitter");
    split->addWidget(top);
    split->addWidget(pageTabs_);
    split->addWidget(commandLog_);
    // Extra height is split 3:1 between the wall row and the pages. The command log's factor is
    // left unset.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* central = new QWidget;
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    // The notice bar sits above the splitter, with no margins or spacing.
    centralLayout->addWidget(notice_);
    centralLayout->addWidget(split, 1);
    setCentralWidget(central);
    fitOnScreen(*this, 1100, 760);

    // Left to right: the link's state, the rights, the clock, the event list's
    // button; the notes take what is left. The progress field's room is the
    // notes' while it shows nothing: the fields before them never move.
    linkPlace_ = new LinkStatePlace([this] { return d_.engine.linkLifetime().status(); },
                                    [this] { return d_.state.english(); });
    linkPlace_->setMinimumWidth(200);
    statusBar()->addWidget(linkPlace_);
    // The loop makes two labels, StatusBar1Panel1 (rights, 200 wide, Chinese default text) and
    // StatusBar1Panel2 (clock, 160 wide, empty until StatusClock fills it).
    const char* texts[] = {"操作权限 ：操作员", ""};
    QLabel** panels[] = {&rightsStatus_, &clockPanel_};
    for (int k = 1; k < 3; ++k) {
        QLabel*& panel = *panels[k - 1];
        panel = new QLabel(QString::fromUtf8(texts[k - 1]));
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(k));
        panel->setMinimumWidth(k == 2 ? 160 : 200);
        statusBar()->addWidget(panel);
    }
    // Hidden until the schedule's enabledChanged signal, connected in connectParts, shows it.
    scheduleStatus_ = named(new QLabel(scheduleStatusText(false)), "ScheduleStatus");
    scheduleStatus_->hide();
    statusBar()->addWidget(scheduleStatus_);
    // Starts with the Chinese caption; applyLanguage swaps both the text and the tooltip.
    eventListButton_ = named(new QToolButton, "EventListButton");
    eventListButton_->setText(QStringLiteral("事件"));
    eventListButton_->setToolTip(eventListCaption(false));
    statusBar()->addWidget(eventListButton_);
    notePlace_ = new StatusNotePlace([this] { return context_->now(); });
    // Stretch 1 lets the notes take whatever width the earlier fields leave.
    statusBar()->addWidget(notePlace_, 1);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addPermanentWidget(progress_);
    // For example, if shownWidth() is 180, the notes keep a minimum of 180 while the progress
    // field is hidden. Once it shows, the minimum drops to 0 and the progress field takes that
    // width back.
    const auto shareRoom = [this](bool progressShowing) {
        notePlace_->setMinimumWidth(progressShowing ? 0 : progress_->shownWidth());
    };
    // Called once for the starting state, then again on each showingChanged.
    shareRoom(progress_->showing());
    connect(progress_, &ProgressDisplay::showingChanged, notePlace_, shareRoom);
    // Made last, after clockPanel_ exists, because the clock writes into that label.
    clock_ = new StatusClock(*context_, clockPanel_, this);
}

void MainWindow::connectParts()
{
    MainMenus* m = menus_.get();
    connect(m, &MainMenus::exitRequested, this, &MainWindow::exitAtOnce);
    connect(m, &MainMenus::commSettingsRequested, this, &MainWindow::showCommSettings);
    connect(m, &MainMenus::systemConfigRequested, this, [this] { systemConfig().show(); });
    connect(m, &MainMenus::administratorRequested, rights_.get(), &OperatorRights::openAdministratorWindow);
    connect(m, &MainMenus::aboutRequested, this, [this] { about().show(); });
    // Without super-administrator rights the request is dropped with no message.
    connect(m, &MainMenus::consoleRequested, this, [this] {
        if (d_.state.superAdministrator)
            console().show();
    });
    connect(m, &MainMenus::languageToggled, this, &MainWindow::toggleLanguage);
    connect(m, &MainMenus::dipHintsToggled, this, &MainWindow::toggleDipHints);
    // The menu entries for image adjustment and subtitles obey the buttons' enabled state, so the
    // policy's decision for a button also governs its menu entry.
    connect(m, &MainMenus::imageAdjustRequested, this, [this] {
        if (wallButtons_->imageAdjust()->isEnabled())
            openImageAdjust();
    });
    connect(m, &MainMenus::subtitlesRequested, this, [this] {
        if (wallButtons_->subtitles()->isEnabled())
            openSubtitles();
    });
    connect(wallButtons_.get(), &WallCommandButtons::imageAdjustRequested, this, &MainWindow::openImageAdjust);
    connect(wallButtons_.get(), &WallCommandButtons::subtitlesRequested, this, &MainWindow::openSubtitles);

    // A right-click in the grid opens the source panel's toolbar menu at the grid's point.
    connect(wallArea_->grid(), &WallGridWidget::popupRequested, sourcePanel_,
            [this](const QPoint& at) { sourcePanel_->toolbarPopup()->popup(at); });
    connect(wallArea_->grid(), &WallGridWidget::keyPressedInGrid, rights_.get(), &OperatorRights::gridKeyPressed);
    // Ctrl+1 to Ctrl+9 recall scenes 1 to 9, Alt+0 to Alt+6 scenes 10 to 16,
    // while the scene page is the operator's.
    for (int n = 1; n <= scenes::kSceneCount; ++n) {
        // n % 10 maps n = 10 to Key_0, and Qt's digit keys are consecutive codes. So n = 3 gives
        // Ctrl+3, and n = 16 gives Alt+6.
        const QKeyCombination keys(n < 10 ? Qt::ControlModifier : Qt::AltModifier, Qt::Key(Qt::Key_0 + n % 10));
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this, n] {
            // The shortcut always fires; it does nothing while the scene page is hidden.
            if (pageHost_->isPageVisible(Pages::Scenes))
                d_.actions.runScene(actions::SceneOp::Recall, n, actions::Origin::Window);
        });
    }
    connect(sourcePanel_, &SourcePanel::renameWindowRequested, this,
            [this](const QString& text) { channelNames().openFor(text); });
    connect(windows_.get(), &SecondaryWindows::channelRenamed, sourcePanel_, &SourcePanel::renameChannel);
    connect(sourcePanel_, &SourcePanel::startupModelChosen, windows_.get(), &SecondaryWindows::setModelIndex);
    // An upgrade tab set to Unchanged leaves the tab's visibility as it was; any other value shows
    // or hides it.
    connect(sourcePanel_, &SourcePanel::modelApplied, this, [this](const wall::ModelControls& controls) {
        policy_->modelApplied(controls);
        if (controls.upgradeTab != wall::Visibility::Unchanged)
            pageHost_->setPageVisible(Pages::Upgrade, controls.upgradeTab == wall::Visibility::Shown);
    });
    // The grid shows the session's selection; the operator's selection is the session's.
    OperatorSession& session = d_.engine.session();
    // The grid's current selection is pushed into the session before the connections are made.
    // After that the grid feeds the session, and the session drives the wall area's highlight.
    session.setSelection(wallArea_->selection());
    connect(wallArea_->grid(), &WallGridWidget::selectionRectChanged, &session, &OperatorSession::setSelection);
    connect(&session, &OperatorSession::selectionChanged, wallArea_, &WallArea::select);
    // Saving a system configuration renames the wall and rebuilds the grid at the saved size.
    connect(&d_.engine, &Engine::systemConfigurationSaved, this, [this](const QString& name, int rows, int columns) {
        wallArea_->setTitle(name);
        wallArea_->build(rows, columns);
    });
    context_->setRightsStatus = [this](const QString& text) { rightsStatus_->setText(text); };
    // A nightly power-off must not run unseen by an operator who cannot open its page.
    connect(&d_.engine.timed().schedule(), &timed::PowerScheduleRunner::enabledChanged, scheduleStatus_, &QLabel::setVisible);
    // A setting the operator's press could not store: where it was pressed;
    // a remote client's switch has its reply, the window a notice.
    connect(&d_.engine.timed(), &timed::TimedFunctions::errorToShow, this, [this](const QString& message) {
        // The origin of the timed-function request decides the channel: requests from anywhere
        // other than the window get a notice, and the window's own request gets a modal error box.
        if (d_.engine.timed().askedBy() != actions::Origin::Window)
            notice_->post(message);
        else
            d_.notifier.error(this, errorCaption(d_.state.english()), message);
    });

    // The link's state has its place; what the link says in words goes to its tooltip, notes beside it.
    LinkLifetime& lifetime = d_.engine.linkLifetime();
    connect(&lifetime, &LinkLifetime::statusChanged, linkPlace_, &LinkStatePlace::refresh);
    connect(&d_.link, &LinkController::statusText, linkPlace_, &LinkStatePlace::setLinkWords);
    connect(&lifetime, &LinkLifetime::note, notePlace_, &StatusNotePlace::say);
    connect(&d_.actions, &OperatorActions::statusNote, notePlace_, &StatusNotePlace::say);
    // Every note the status place says is also appended to the command log.
    connect(notePlace_, &StatusNotePlace::noted, commandLog_, &CommandLog::addNote);
    // A journal line whose note comes back empty produces no status note.
    connect(&d_.actions, &OperatorActions::journalAppended, notePlace_, [this](const actions::JournalEntry& e) {
        if (const QString note = noteOnJournalLine(e, d_.state.english()); !note.isEmpty())
            notePlace_->say(note);
    });
    connect(m, &MainMenus::eventListRequested, this, &MainWindow::openEventList);
    connect(eventListButton_, &QToolButton::clicked, this, &MainWindow::openEventList);
    connect(linkSession_.get(), &LinkSession::logLine, commandLog_, &CommandLog::addLine);
    // The port id is ignored; blocks from every port go to the secondary windows.
    connect(&d_.link, &LinkController::received, windows_.get(),
            [this](PortId, const QByteArray& block) { windows_->addReceivedBlock(block); });
    connect(windows_.get(), &SecondaryWindows::consoleBytes, this, [this](const QByteArray& bytes) {
        // Console bytes run as a plan over the wall link with Window origin, so their errors come
        // back as a message box.
        d_.actions.run(consolePlan(bytes, d_.actions.wallLink()), consoleLabel(bytes), actions::Origin::Window);
    });
    connect(windows_.get(), &SecondaryWindows::portsAccepted, this,
            [this] { d_.link.configure(d_.comm.toLinkSettings(d_.state.language)); });
    connect(windows_.get(), &SecondaryWindows::userInterfaceSaved, this, &MainWindow::userInterfaceSaved);
    connect(&d_.sequencer, &Sequencer::logLine, commandLog_, &CommandLog::addLine);
    connect(&d_.actions, &OperatorActions::logLine, commandLog_, &CommandLog::addLine);
    connect(&d_.actions, &OperatorActions::stopped, commandLog_, &CommandLog::addLine);
    // A box for the window's own controls; what a client or a timed function
    // asked for is told to them and noted here, never waited on.
    connect(&d_.actions, &OperatorActions::errorToShow, this, [this](const QString& message, actions::Origin origin) {
        if (origin == actions::Origin::Window)
            d_.notifier.error(this, errorCaption(d_.state.english()), message);
        else
            notice_->post(message);
    });
    // closingFinished is emitted before close(). close() goes back through closeEvent, which
    // accepts only once the sequence says so.
    connect(closing_.get(), &ClosingSequence::finished, this, [this] {
        Q_EMIT closingFinished();
        close();
    });
}

// ---- Windows made when first opened -----------------------------------------------

CommSettingsDialog& MainWindow::commSettings() { return windows_->commSettings(); }
SystemConfigDialog& MainWindow::systemConfig() { return windows_->systemConfig(); }
ConsoleWindow& MainWindow::console() { return windows_->console(); }
AboutDialog& MainWindow::about() { return windows_->about(); }
RenameDialog& MainWindow::channelNames() { return windows_->channelNames(); }
SubtitleWindow& MainWindow::subtitles() { return windows_->subtitles(); }
// Returns null until the image adjustment window has been opened once.
ImageAdjustWindow* MainWindow::imageAdjustWindow() const { return windows_->imageAdjustIfMade(); }
WallGridWidget* MainWindow::grid() const { return wallArea_->grid(); }

EventListWindow& MainWindow::eventList()
{
    // Made on the first request; later calls return the same window.
    if (!eventList_)
        eventList_ = std::make_unique<EventListWindow>(d_.actions, this);
    return *eventList_;
}

void MainWindow::openEventList()
{
    EventListWindow& w = eventList();
    // Raising and activating brings a window that is already open but hidden behind others to the
    // front.
    w.show();
    w.raise();
    w.activateWindow();
}

void MainWindow::openImageAdjust()
{
    SecondaryWindows::open(windows_->imageAdjust());
}

void MainWindow::openSubtitles()
{
    SecondaryWindows::open(windows_->subtitles());
}

void MainWindow::showCommSettings()
{
    // Comm settings open only while the open button is enabled. Otherwise a warning is shown, in
    // Chinese for language 0 and in English for any other value.
    if (linkSession_->openButton()->isEnabled()) {
        windows_->commSettings().show();
        return;
    }
    d_.notifier.warning(this, warningCaption(d_.state.english()),
                        d_.state.language == 0 ? QStringLiteral("请关闭连接，再进行通讯设置")
                                               : QStringLiteral("You must close the Communication before setting it!"));
}

void MainWindow::updateControls()
{
    // All enabling and hiding is left to the policy; this only asks it to refresh.
    policy_->refresh();
}

// ---- Show -------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event)
{
    // The base class runs first, so Qt's show handling is complete before the steps below run.
    QMainWindow::showEvent(event);
    // Coming back from minimised, or from behind the scene cycle's prompt, is no show of the window.
    if (event->spontaneous() || property(WindowVeil::kRestoringProperty).toBool())
        return;
    // Coming back from the mini panel only repeats the power-on; the page resets and the loading
    // are skipped.
    if (property(MiniPanel::kReturningProperty).toBool()) {
        linkSession_->powerOnAtShow();
        return;
    }
    // everyShowSteps resets the view, firstShowSteps loads the configuration once, and
    // laterShowSteps reloads what may have changed while the window was hidden.
    everyShowSteps();
    if (!d_.state.mainWindowLoaded)
        firstShowSteps();
    laterShowSteps();
}

void MainWindow::everyShowSteps()
{
    // Each show starts with an empty log, refreshed channel numbers, the Other page current and
    // the SoftId page hidden.
    commandLog_->clear();
    sourcePanel_->refillChannelNumbers();
    pageHost_->setCurrent(Pages::Other);
    pageHost_->setPageVisible(Pages::SoftId, false);
    pageHost_->everyShow();
}

void MainWindow::firstShowSteps()
{
    // In this order: the pages' first show and the model's start read what the lines before them set.
    ConfigStore& c = d_.config;
    sourcePanel_->nameToolbarSignals();
    // The caption plus the version suffix becomes the title. applyLanguage later replaces it with
    // the fixed title for languages 0 and 1.
    d_.state.mainCaption = c.get(keys::Caption) + QString::fromLatin1(kVersionSuffix);
    setWindowTitle(d_.state.mainCaption);
    applyLanguage();
    windows_->setAboutLines(c.get(keys::User), c.get(keys::Version));
    // The comm settings are loaded into the shared object before the dialog is told to show them.
    d_.comm.load(c);
    windows_->showCommSettings();
    const QString name = c.get(keys::Name);
    windows_->setWallName(name);
    wallArea_->setTitle(name);
    windows_->setRowsAndColumns(c.get(keys::Row), c.get(keys::Col));
    d_.state.fQuinceKalmia = c.get(keys::FQuinceKalmia);
    pageHost_->setPageVisible(Pages::MatrixBrowse, c.get(keys::MatrixBrowse));
    pageHost_->setPageVisible(Pages::SceneBrowse, c.get(keys::SceneBrowse));
    sourcePanel_->loadLinkage();
    d_.state.subtitleAccess = {c.get(keys::ZimuSettingsButton), c.get(keys::ZimuSyncButton),
                               c.get(keys::ZimuMenuEntry)};
    // The refresh comes after subtitleAccess is set, so the policy sees the stored subtitle
    // access.
    policy_->refresh();
    // When the stored fQuinceKalmia flag is set, the Other page is hidden even though
    // everyShowSteps made it current.
    if (d_.state.fQuinceKalmia)
        pageHost_->setPageVisible(Pages::Other, false);
    sourcePanel_->loadChannelNames();
    d_.engine.timed().load();
    pageHost_->firstShow();
    // The loaded settings replace the shared object the source panel and the windows hold by
    // reference, and only then are they shown.
    d_.matrixSettings = matrix::MatrixSettings::load(c);
    windows_->showMatrixSettings();
    // A logo is loaded only when a picture name is stored, from programFolder/picture/<name>. A
    // missing file gives a null pixmap.
    if (const QString picture = c.get(keys::PictureName); !picture.isEmpty()) {
        const QPixmap logo = QPixmap(QDir(d_.programFolder).filePath(QStringLiteral("picture/") + picture));
        wallArea_->setLogo(logo);
        windows_->setPreview(logo);
    }
    // The grid is built from the stored rows and columns before the link starts and before the
    // model startup and stored wall load, which act on it.
    wallArea_->build(c.get(keys::Row), c.get(keys::Col));
    linkSession_->start();
    sourcePanel_->modelStartup(c.get(keys::Model));
    d_.engine.loadStoredWall();
}

void MainWindow::laterShowSteps()
{
    d_.maps.load(d_.config);
    windows_->showManualFlags();
    // On every show, the upgrade page follows super-administrator status and the system settings
    // page is hidden.
    pageHost_->setPageVisible(Pages::Upgrade, d_.state.superAdministrator);
    pageHost_->setPageVisible(Pages::SystemSettings, false);
    sourcePanel_->restoreStoredChoice();
    wallArea_->setDipHints(d_.state.dipHints);
    // Power-on at show runs last, after the maps, the pages and the dip hints are in place.
    linkSession_->powerOnAtShow();
}

void MainWindow::userInterfaceSaved(const UserInterfaceValues& values)
{
    // Confirmed: what executes save on the operator's behalf from now on.
    d_.engine.session().setStoredWall(
        StoredWall{values.name, values.rows, values.columns, d_.engine.session().storedWall().modelIndex});
    wallArea_->setLogo(values.picture);
    wallArea_->setTitle(values.name);
    wallArea_->build(values.rows, values.columns);
    sourcePanel_->matrixSettingsSaved();
}

// ---- Language and hints ---------------------------------------------------------------

void MainWindow::toggleLanguage()
{
    // 1 becomes 0 and any other value becomes 1. For example, 0 gives 1, and an out-of-range
    // stored value also ends up as English.
    d_.state.language = d_.state.language == 1 ? 0 : 1;
    // The new language is stored and given to the link before the captions change. Then the policy
    // refresh, the actions' notice and the signal follow.
    d_.config.set(keys::Language, d_.state.language);
    d_.link.setLanguage(d_.state.language);
    applyLanguage();
    if (policy_)
        policy_->refresh();  // the tooltips that say why a control cannot act
    d_.actions.notifyLanguageChanged();
    Q_EMIT languageChanged(d_.state.language);
}

void MainWindow::applyLanguage()
{
    const int language = d_.state.language;
    // A language other than 0 or 1 only restores the configured caption as the title; no control
    // is retranslated.
    if (language != 0 && language != 1) {
        setWindowTitle(d_.state.mainCaption);
        return;
    }
    setWindowTitle(QString::fromLatin1(kFixedTitle));
    const bool english = language == 1;
    grid()->setEnglish(english);
    linkPlace_->refresh();
    eventListButton_->setText(english ? QStringLiteral("Events") : QStringLiteral("事件"));
    eventListButton_->setToolTip(eventListCaption(english));
    rightsStatus_->setText(english ? QStringLiteral("User : operator") : QStringLiteral("操作权限 ：操作员"));
    scheduleStatus_->setText(scheduleStatusText(english));
    menus_->retranslate(language);
    linkSession_->retranslate(language);
    notice_->retranslate(language);
    wallButtons_->retranslate(language);
    sourcePanel_->retranslate(language);
    commandLog_->retranslate(language);
    wallArea_->setTitle(windows_->wallName());
    // The clock label is rewritten now, so the day's name changes with the language at once.
    clockPanel_->setText(scenes::clockText(context_->now(), language));  // the day's name, not only at the next tick
    pageHost_->applyLanguage(language);
    // The image adjustment window gets the captions only if it has already been made.
    if (ImageAdjustWindow* w = windows_->imageAdjustIfMade())
        w->applyMainWindowCaptions(language);
}

void MainWindow::toggleDipHints()
{
    d_.state.dipHints = !d_.state.dipHints;
    // The menu text is set from the new state and the current language, so the entry always names
    // the next action.
    menus_->showDipHintsState(d_.state.dipHints, d_.state.language);
    wallArea_->setDipHints(d_.state.dipHints);
}

// ---- Closing ----------------------------------------------------------------------------

void MainWindow::exitAtOnce()
{
    // The callback passed here emits exitRequested, which the executable connects to its quit.
    closing_->exitAtOnce([this] { Q_EMIT exitRequested(); });
}

bool MainWindow::closingDone() const
{
    return closing_->done();
}

bool MainWindow::isClosing() const
{
    return closing_->closing();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is accepted only when the closing sequence allows it. Otherwise the event is
    // ignored, and the sequence's finished signal calls close() again later.
    if (closing_->requestClose())
        event->accept();
    else
        event->ignore();
}

void MainWindow::writeSettingsAtExit()
{
    // The pages are told about closing before the engine writes its settings.
    pageHost_->closing();
    d_.engine.writeSettingsAtExit();  // the timed functions' keys first (steps 3 and 4)
}

}  // namespace qv::ui
