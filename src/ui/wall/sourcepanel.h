#pragma once

#include "actions/windowroles.h"
#include "wall/loopthrough.h"
#include "wall/signalcodes.h"
#include "wall/unitmodels.h"

#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qv {
class ConfigStore;
class OperatorSession;
struct AppState;
namespace matrix {
struct MatrixSettings;
}
}  // namespace qv

namespace qv {
class OperatorActions;
}

namespace qv::ui {

class Notifier;
class RightsPolicy;


struct SourcePanelDeps {
    OperatorActions& actions;
    OperatorSession& session;
    ConfigStore& config;
    AppState& state;
    Notifier& notifier;
    RightsPolicy& policy;
    const matrix::MatrixSettings& matrixSettings;
    SystemConfiguration& system;  // a signal-type change saves it
};

// The source side of Panel4: the matrix model display, the signal-type box,
// the matrix input boxes (four for the quad-input models), "矩阵联动",
// "执行", the loop-through pages, "单元显示" and the grid's toolbar popup.
// A view and editor of the operator session: the boxes show what it holds
// and send the operator's edits to it; its buttons act on what it holds.
class SourcePanel : public QWidget {
    Q_OBJECT
public:
    explicit SourcePanel(SourcePanelDeps deps, QWidget* parent = nullptr);
    ~SourcePanel() override;

    QMenu* toolbarPopup() const { return popup_; }
    QPushButton* unitDisplayButton() const { return unitDisplay_; }
    bool linkage() const;
    QString signalText() const;

    // The show steps this panel takes part in, in their order.
    void refillChannelNumbers();              // every show: the boxes back to "1".."99"
    void nameToolbarSignals();                // first show: the toolbar's five buttons
    void loadLinkage();                       // first show: "矩阵联动" from cfg.ini, with its click
    void loadChannelNames();                  // first show: the VIDEO names
    void modelStartup(const QString& storedModel);  // first show, last: the unit model
    void restoreStoredChoice();               // later shows: signal type and matrix model display
    // The selected model again ("Model changed"), as rights reapply it.
    void reapplyModel();
    void saveAtExit() const;                  // the closing sequence's keys
    // After the system configuration's "确定": the matrix model display.
    void matrixSettingsSaved();
    void retranslate(int language);

    // "修改" of the channel rename window.
    void renameChannel(const QString& name);

Q_SIGNALS:
    // A double click on a channel box: the rename window, with the main box's text.
    void renameWindowRequested(const QString& channelText);
    // The selected model's show and hide decisions.
    void modelApplied(const qv::wall::ModelControls& controls);
    // The model the stored text names, for the system configuration's selector (-1: none).
    void startupModelChosen(int index);
    // The signal type, the main channel or the linkage changed: what other front ends show.
    void choiceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSourceBoxes();
    void buildLoopThroughPages();
    void buildToolbarPopup();
    void registerRules();
    void connectControls();
    // The boxes follow the session; an edit of a box goes to the session.
    void show();
    void follow(QComboBox* box, std::function<void(int, const QString&)> edit);
    void signalTypeChanged();
    void reportStoreFailed();
    void execute(wall::ExecuteOrigin button, const QString& toolbarCaption = {});
    void pickLoopThroughNode();
    void executeLoopThrough();
    void unitDisplay();

    SourcePanelDeps d_;
    bool showing_ = false;  // the boxes are being set from the session
    // What the front ends see changed: the signal type, the main channel or the linkage.
    QString shownSignal_;
    QString shownChannel_;
    bool shownLinkage_ = false;

    QGroupBox* matrixModelGroup_ = nullptr;
    QLabel* matrixModel_ = nullptr;
    QLabel* signalLabel_ = nullptr;
    QComboBox* signalBox_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    QComboBox* mainChannel_ = nullptr;         // V1, or the only one
    QComboBox* quadChannels_[3] = {};          // V2..V4 of the quad-input models
    QLabel* quadLabels_[4] = {};               // "V1:".."V4:"
    QCheckBox* linkage_ = nullptr;
    QPushButton* executeButton_ = nullptr;
    QPushButton* unitDisplay_ = nullptr;

    QTabWidget* loopPages_ = nullptr;
    QComboBox* normalSignal_ = nullptr;
    QLabel* normalChannelLabel_ = nullptr;
    QComboBox* normalChannel_ = nullptr;
    QPushButton* normalExecute_ = nullptr;
    QLabel* loopNode_ = nullptr;
    QPushButton* pickNode_ = nullptr;
    QComboBox* loopSignal_ = nullptr;
    QComboBox* loopChannel_ = nullptr;
    QPushButton* loopExecute_ = nullptr;

    QMenu* popup_ = nullptr;
    QComboBox* toolbarChannel_ = nullptr;
    QAction* toolbarChannelAction_ = nullptr;
    QList<QAction*> toolbarSignals_;
};

}  // namespace qv::ui
