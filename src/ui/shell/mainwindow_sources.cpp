// The source panel: unit models, the signal-type box, the execute, loop-through
// and channel names.

#include "shell/mainwindow.h"

#include "common/notifier.h"
#include "config/appstate.h"
#include "config/configstore.h"
#include "config/systemconfigdialog.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "wall/channelnamedialog.h"
#include "wall/channelnames.h"
#include "wall/execute.h"
#include "wall/matrixmodeldisplay.h"
#include "wall/wallgridwidget.h"
#include "shell/rightspolicy.h"
#include "shell/secondarywindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qv::ui {

namespace {

// The position a drop-down box reports: the picked item, or -1 while its text
// is typed and matches no pick.
int listPosition(const QComboBox* box)
{
    const int i = box->currentIndex();
    // Example: with items "1" and "2", index 1 and typed text "7", the texts differ and the result
    // is -1; an empty box has index -1 and also gives -1.
    return i >= 0 && box->itemText(i) == box->currentText() ? i : -1;
}

void replaceItems(QComboBox* box, const QStringList& items)
{
    // Signals are blocked so clearing and refilling run none of the slots tied to the box; callers
    // set the index themselves afterwards.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
}

}  // namespace

void MainWindow::modelStartup()
{
    // Applied once at startup: passes the selected model's index, or -1, to windows_, shows the
    // quad controls and loop-through tabs when the model asks, then fills the signal lists.
    const wall::ModelStartup m = wall::modelStartup(startupModelText_);
    models_ = m.views;
    windows_->setModelIndex(m.views.selected ? int(*m.views.selected) : -1);
    if (m.quadInputControls) {
        for (QLabel* l : quadLabels_)
            l->show();
        for (int k = 1; k < 4; ++k)
            channelBoxes_[k]->show();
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

void MainWindow::modelChanged()
{
    const wall::ModelApplication a = wall::applyModel(models_.selected);
    // Rights follow only when the model brings control settings, and the upgrade tab is left alone
    // when its setting is Unchanged.
    if (a.controls) {
        policy_->modelApplied(*a.controls);
        if (a.controls->upgradeTab != wall::Visibility::Unchanged)
            setPageVisible("TabSheet10", a.controls->upgradeTab == wall::Visibility::Shown);
    }
    // A refill of the list must not throw away the signal type the box shows.
    const QString shown = signalBox_->currentText();
    replaceItems(signalBox_, a.signalList);
    // Index -1 first, then the saved text, so the box does not fall back to the refilled list's
    // first entry.
    signalBox_->setCurrentIndex(-1);
    signalBox_->setCurrentText(shown);
}

void MainWindow::saveSystemConfiguration()
{
    windows_->saveSystemConfiguration();
}

void MainWindow::refreshMatrixModelDisplay(bool withSdi)
{
    // With withSdi the box's text names the signal, otherwise the name stored by the last execute;
    // when matrixModelText gives nothing the label keeps its text.
    const QString name = withSdi ? signalBox_->currentText() : state_.currentSignalName;
    if (const auto text = wall::matrixModelText(name, matrixSettings_, withSdi))
        matrixModel_->setText(*text);
}

void MainWindow::signalTypeChanged()
{
    saveSystemConfiguration();
    refreshMatrixModelDisplay(true);
    matrixLinkageClicked();
    // Both channel boxes' current items go to refillChannelBoxes, which returns the lists for the
    // new type; both boxes then restart at their first entry.
    wall::ChannelBoxes boxes;
    boxes.main.clear();
    boxes.normal.clear();
    for (int k = 0; k < channelBoxes_[0]->count(); ++k)
        boxes.main << channelBoxes_[0]->itemText(k);
    for (int k = 0; k < normalChannel_->count(); ++k)
        boxes.normal << normalChannel_->itemText(k);
    boxes = wall::refillChannelBoxes(boxes, signalBox_->currentText(), config_);
    replaceItems(channelBoxes_[0], boxes.main);
    replaceItems(normalChannel_, boxes.normal);
    channelBoxes_[0]->setCurrentIndex(0);
    normalChannel_->setCurrentIndex(0);
}

void MainWindow::normalSignalChanged(int position)
{
    // The position goes over unchanged, so both signal boxes are taken to list the types in the
    // same order.
    signalBox_->setCurrentIndex(position);
    signalTypeChanged();
}

void MainWindow::mainChannelChanged(int position)
{
    // Blocked so normalChannelChanged does not fire back; the text is copied too because a typed
    // channel beyond the list has no position.
    const QSignalBlocker quiet(normalChannel_);
    normalChannel_->setCurrentIndex(position);
    normalChannel_->setCurrentText(channelBoxes_[0]->currentText());
}

void MainWindow::normalChannelChanged(int position)
{
    // Blocked likewise the other way, so the two boxes never call each other in a loop.
    const QSignalBlocker quiet(channelBoxes_[0]);
    channelBoxes_[0]->setCurrentIndex(position);
}

void MainWindow::loopSignalChanged()
{
    if (const auto text = wall::loopThroughMatrixModelText(signalBox_->currentText(), loopSignal_->currentText(),
                                                           matrixSettings_))
        matrixModel_->setText(*text);
}

PlanId MainWindow::execute(wall::ExecuteOrigin origin, const QString& toolbarCaption)
{
    // Every input is copied into one snapshot and buildExecute works only on it; the result then
    // updates state, the current map, the grid captions and the saved config before its plan
    // plays.
    wall::ExecuteSnapshot s;
    s.origin = origin;
    s.toolbarCaption = toolbarCaption;
    // Before its first popup the toolbar box is still empty, which would give an empty text and
    // position -1.
    fillToolbarChannels();
    s.toolbarChannelText = popupChannel_->currentText();
    s.toolbarChannelPosition = listPosition(popupChannel_);
    s.signalText = signalBox_->currentText();
    s.signalPosition = listPosition(signalBox_);
    s.channelText = channelBoxes_[0]->currentText();
    s.channelPosition = listPosition(channelBoxes_[0]);
    s.v2Text = channelBoxes_[1]->currentText();
    s.v3Text = channelBoxes_[2]->currentText();
    s.v4Text = channelBoxes_[3]->currentText();
    s.normalSignalText = normalSignal_->currentText();
    s.normalChannelText = normalChannel_->currentText();
    s.models = models_;
    s.selection = grid_->selection();
    s.wallColumns = grid_->unitColumns();
    s.linkage = linkage_->isChecked();
    s.videoLinkage = comm_.videoLinkage;
    s.rgbDviLinkage = comm_.rgbDviLinkage;
    s.settings = matrixSettings_;
    s.maps = maps_;
    s.link = link_.wallLink(state_.superAdministrator);
    s.backEnd = state_.backEnd;

    const wall::ExecuteResult r = wall::buildExecute(s);
    state_.currentSignalName = r.signalName;
    state_.currentChannelText = r.channelText;
    if (r.currentMap)
        maps_.setCurrent(*r.currentMap);
    for (const wall::CellText& cell : r.cells)
        grid_->setCellText(cell.column, cell.row, cell.text);
    state_.selectionOverride = r.overrideFlag;
    state_.lastUnit = false;
    saveSystemConfiguration();
    return play(r.plan);
}

std::optional<PlanId> MainWindow::executeFor(const Selection& selection, const QString& signalType, int channel)
{
    // MatchFixedString ignores case. The channel is 1-based and must lie within the main box's
    // list, e.g. channel 3 becomes position 2; any failure returns before anything is selected.
    const int signal = signalBox_->findText(signalType, Qt::MatchFixedString);
    if (signal < 0 || channel < 1 || channel > channelBoxes_[0]->count())
        return std::nullopt;
    grid_->select(selection);
    // The type, with its list refill, is switched only when it differs from the one picked.
    if (listPosition(signalBox_) != signal) {
        signalBox_->setCurrentIndex(signal);
        signalTypeChanged();
    }
    channelBoxes_[0]->setCurrentIndex(channel - 1);
    mainChannelChanged(channel - 1);
    return execute(wall::ExecuteOrigin::MainButton);
}

void MainWindow::pickLoopThroughNode()
{
    const wall::LoopThroughPick pick = wall::pickLoopThroughNode(grid_->selection(), loopSignal_->currentText(),
                                                                 models_.startup, link_.wallLink(state_.superAdministrator));
    // executeLoopThrough later reads chosen_ and the label text set here.
    chosen_ = pick.chosen;
    unitDisplay_->setEnabled(true);
    loopNode_->setText(chosen_.labelText());
    play(pick.plan);
}

void MainWindow::executeLoopThrough()
{
    wall::LoopThroughSnapshot s;
    s.selection = grid_->selection();
    s.wallColumns = grid_->unitColumns();
    s.chosen = chosen_;
    s.label = loopNode_->text();
    s.loopSignal = loopSignal_->currentText();
    s.loopChannel = loopChannel_->currentText();
    s.linkage = linkage_->isChecked();
    s.startup = models_.startup;
    s.settings = matrixSettings_;
    s.currentSignalName = state_.currentSignalName;
    s.link = link_.wallLink(state_.superAdministrator);
    s.backEnd = state_.backEnd;
    s.overrideFlag = state_.selectionOverride;
    const wall::LoopThroughResult r = wall::buildLoopThrough(s);
    for (const wall::CellText& cell : r.cells)
        grid_->setCellText(cell.column, cell.row, cell.text);
    state_.selectionOverride = r.overrideFlag;
    play(r.plan);
}

void MainWindow::renameChannel(const QString& name)
{
    const QString type = signalBox_->currentText();
    const int n = listPosition(channelBoxes_[0]);
    // A typed channel gives position -1 and, like a type without its own name set, leaves
    // everything unchanged.
    if (!wall::channelNameSetOf(type) || n < 0)
        return;
    channelBoxes_[0]->setItemText(n, name);
    channelBoxes_[0]->setCurrentIndex(n);
    {
        const QSignalBlocker quiet(normalChannel_);
        normalChannel_->setCurrentText(name);
    }
    // The boxes are renamed before the write; a failed write only shows the config's last error in
    // the current language.
    if (!wall::writeChannelName(config_, type, n, name))
        notifier_.error(this, errorCaption(), config_.lastError(state_.english()));
}

void MainWindow::unitDisplay()
{
    const QString name = signalBox_->currentText();
    state_.selectionOverride = true;
    // Only the exact text "SDI" sends the fixed 8; any other type takes its code from codes_.
    sendToSelection(cmd::UnitDisplay, name == u"SDI" ? 8 : codes_.code(name));
}

}  // namespace qv::ui
