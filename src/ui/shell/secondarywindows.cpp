/*
 * Makes the main window's secondary windows only when first asked for, through one LazyWindow per
 * window whose factory wires the window's signals to this object's own. Until a window exists, the
 * setters keep the start-up values here (the system tab, the about lines, received console blocks)
 * and the factory replays them into the new window. Once a window exists, each setter also passes
 * its value straight to it. The show methods do nothing before the window exists, because its
 * factory calls them itself.
 */
#include "shell/secondarywindows.h"

#include "common/renamedialog.h"
#include "config/configstore.h"
#include "link/commsettingsdialog.h"
#include "link/consolewindow.h"
#include "matrix/matrixconfigpage.h"
#include "matrix/matrixsettings.h"
#include "shell/aboutdialog.h"
#include "base/shellcontext.h"
#include "subtitles/subtitlewindow.h"
#include "unitsettings/imageadjustwindow.h"
#include "wall/unitmodels.h"

#include <QComboBox>

#include <utility>

namespace qv::ui {

// The parent from the dependencies makes this object a child of the main window; the factories
// below run later, on first use, not in this constructor.
SecondaryWindows::SecondaryWindows(SecondaryWindowsDeps deps)
    : QObject(deps.parent)
    , d_(std::move(deps))
    , comm_([this] {
        auto dialog = std::make_unique<CommSettingsDialog>(d_.comm, d_.config, d_.state, d_.context.notifier,
                                                           d_.listPorts, d_.parent);
        // Re-emitted as this object's own signal so listeners connect once, whether or not the
        // dialog has been made yet.
        connect(dialog.get(), &CommSettingsDialog::portsAccepted, this, &SecondaryWindows::portsAccepted);
        return dialog;
    })
    , system_([this] {
        auto dialog = std::make_unique<SystemConfigDialog>(d_.config, d_.state, d_.context.notifier, d_.files,
                                                           d_.programFolder, d_.matrixSettings, d_.maps, d_.parent);
        // Replays what the setters stored, in the same order as they would reach a window made at
        // start, then fills the matrix controls, which showMatrixSettings and showManualFlags
        // could not reach before the window existed.
        const SystemTab& v = systemTab_;
        dialog->setName(v.name);
        dialog->setRowsAndColumns(v.rows, v.columns);
        dialog->setPreview(v.preview);
        dialog->modelSelector()->setCurrentIndex(v.modelIndex);
        dialog->matrixPage()->showSettings();
        dialog->matrixPage()->showManualFlags();
        dialog->matrixPage()->setTemporaryWindowVisible(v.temporaryField);
        connect(dialog.get(), &SystemConfigDialog::userInterfaceSaved, this, &SecondaryWindows::userInterfaceSaved);
        return dialog;
    })
    , console_([this] {
        auto console = std::make_unique<ConsoleWindow>(d_.state, *d_.context.link, d_.parent);
        connect(console.get(), &ConsoleWindow::sendToLink, this, &SecondaryWindows::consoleBytes);
        // Blocks received before the console existed are shown in arrival order; exchange empties
        // the buffer so none is added twice.
        for (const QByteArray& block : std::exchange(receivedBeforeConsole_, {}))
            console->addReceivedBlock(block);
        return console;
    })
    , about_([this] {
        // Takes the about lines last given to setAboutLines, empty if none were given.
        auto about = std::make_unique<AboutDialog>(d_.state, d_.executablePath, d_.parent);
        about->setLines(aboutUser_, aboutTitle_);
        return about;
    })
    , channelNames_([this] {
        auto names = std::make_unique<RenameDialog>(d_.state, kChannelRenameWindow, d_.parent);
        connect(names.get(), &RenameDialog::renameRequested, this, &SecondaryWindows::channelRenamed);
        return names;
    })
    , subtitles_([this] { return std::make_unique<SubtitleWindow>(d_.context, d_.parent); })
    , imageAdjust_([this] { return std::make_unique<ImageAdjustWindow>(d_.context); })
{
}

SecondaryWindows::~SecondaryWindows() = default;

// Each getter builds its window on the first call and returns the same one after that.
CommSettingsDialog& SecondaryWindows::commSettings()
{
    return comm_.get();
}

SystemConfigDialog& SecondaryWindows::systemConfig()
{
    return system_.get();
}

ConsoleWindow& SecondaryWindows::console()
{
    return console_.get();
}

AboutDialog& SecondaryWindows::about()
{
    return about_.get();
}

RenameDialog& SecondaryWindows::channelNames()
{
    return channelNames_.get();
}

SubtitleWindow& SecondaryWindows::subtitles()
{
    return subtitles_.get();
}

ImageAdjustWindow& SecondaryWindows::imageAdjust()
{
    return imageAdjust_.get();
}

void SecondaryWindows::open(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

// Nothing is stored for this call; before the dialog exists it does nothing.
void SecondaryWindows::showCommSettings()
{
    if (CommSettingsDialog* dialog = comm_.ifBuilt())
        dialog->showSettings();
}

// Stored even when the box exists, so the values stay the latest given.
void SecondaryWindows::setAboutLines(const QString& user, const QString& title)
{
    aboutUser_ = user;
    aboutTitle_ = title;
    if (AboutDialog* about = about_.ifBuilt())
        about->setLines(user, title);
}

void SecondaryWindows::setWallName(const QString& name)
{
    systemTab_.name = name;
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->setName(name);
}

// Once the dialog exists its own name field is the one read, as the name may have been changed
// there.
QString SecondaryWindows::wallName() const
{
    const SystemConfigDialog* dialog = system_.ifBuilt();
    return dialog ? dialog->name() : systemTab_.name;
}

// The stored values match what the dialog's lists return: rows 5 is kept as 5, rows 20 or 0
// becomes 0, while a dialog already made receives the values unchanged.
void SecondaryWindows::setRowsAndColumns(int rows, int columns)
{
    // The lists hold 1 to 15; any other value leaves them without an entry.
    const auto listValue = [](int n) { return n >= 1 && n <= 15 ? n : 0; };
    systemTab_.rows = listValue(rows);
    systemTab_.columns = listValue(columns);
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->setRowsAndColumns(rows, columns);
}

void SecondaryWindows::setPreview(const QPixmap& picture)
{
    systemTab_.preview = picture;
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->setPreview(picture);
}

void SecondaryWindows::setModelIndex(int index)
{
    systemTab_.modelIndex = index;
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->modelSelector()->setCurrentIndex(index);
}

void SecondaryWindows::setTemporaryFieldVisible(bool visible)
{
    systemTab_.temporaryField = visible;
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->matrixPage()->setTemporaryWindowVisible(visible);
}

void SecondaryWindows::showMatrixSettings()
{
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->matrixPage()->showSettings();
}

void SecondaryWindows::showManualFlags()
{
    if (SystemConfigDialog* dialog = system_.ifBuilt())
        dialog->matrixPage()->showManualFlags();
}

// Before the console exists, blocks are buffered and capped at kFeedbackLines; the check after
// each append drops the oldest, so with a cap of N the (N+1)th block pushes out the first.
void SecondaryWindows::addReceivedBlock(const QByteArray& block)
{
    if (ConsoleWindow* console = console_.ifBuilt()) {
        console->addReceivedBlock(block);
        return;
    }
    receivedBeforeConsole_.append(block);
    if (receivedBeforeConsole_.size() > ConsoleWindow::kFeedbackLines)
        receivedBeforeConsole_.removeFirst();
}

}  // namespace qv::ui
