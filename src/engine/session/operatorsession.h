#pragma once

#include "actions/windowroles.h"
#include "session/choicebox.h"
#include "wall/loopthrough.h"
#include "wall/signalcodes.h"
#include "wall/unitmodels.h"

#include <QObject>

namespace qv {

class ConfigStore;
struct AppState;
namespace matrix {
struct MatrixSettings;
}

// The wall as the system configuration last stored it: what an execute
// saves on the operator's behalf, whatever a window shows unconfirmed.
struct StoredWall {
    QString name;
    int rows = 0;        // 1 to 15; 0: none of the list's entries
    int columns = 0;
    int modelIndex = -1; // the model selector's entry; -1: none
};

// What the operator chose on the source side, held without a window: the
// signal type, the matrix input boxes (four for the quad-input models), the
// "普通" and "环接" pages' boxes, the toolbar's channel, "矩阵联动", the unit
// model, the matrix model display, the selection and the stored wall. The
// window's source panel shows it and sends the operator's edits here; every
// front end's execute reads it. It owns the keys the closing sequence writes
// and writes them as they change.
class OperatorSession : public QObject, public SourceChoices {
    Q_OBJECT
public:
    OperatorSession(ConfigStore& config, AppState& state, const matrix::MatrixSettings& matrixSettings,
                    QObject* parent = nullptr);
    ~OperatorSession() override;

    // ---- What it holds ----------------------------------------------------------------
    const ChoiceBox& signalBox() const { return signal_; }
    const ChoiceBox& mainChannel() const { return main_; }
    const ChoiceBox& quadChannel(int k) const { return quad_[k]; }  // V2..V4: k = 0..2
    const ChoiceBox& normalSignal() const { return normalSignal_; }
    const ChoiceBox& normalChannel() const { return normalChannel_; }
    const ChoiceBox& loopSignal() const { return loopSignal_; }
    const ChoiceBox& loopChannel() const { return loopChannel_; }
    const ChoiceBox& toolbarChannel() const { return toolbarChannel_; }
    bool linkage() const { return linkage_; }
    // Label7, and whether its group is shown (with the linkage).
    const QString& matrixModelText() const { return matrixModelText_; }
    bool quadInputs() const { return quadInputs_; }
    bool loopThroughPages() const { return loopThroughPages_; }
    const wall::ChosenUnit& chosenUnit() const { return chosen_; }
    const QString& loopNodeText() const { return loopNodeText_; }
    const wall::SignalCodes& signalCodes() const { return codes_; }
    Selection selection() const { return selection_; }
    const StoredWall& storedWall() const { return storedWall_; }

    // ---- The start-up steps, in the window's order ---------------------------------------
    void refillChannelNumbers();               // every show: the boxes back to "1".."99"
    void loadLinkage();                        // "矩阵联动" from cfg.ini
    void loadChannelNames();                   // the VIDEO names
    void modelStartup(const QString& storedModel);
    void restoreStoredChoice();                // signal type and matrix model display
    void fillToolbarChannels();                // its 999 entries, when it first opens
    void reapplyModel();                       // "Model changed"
    void setStoredWall(const StoredWall& wall) { storedWall_ = wall; }

    // ---- The operator's edits (the window's boxes as they change) ------------------------
    void editSignal(int index, const QString& text);
    void editMainChannel(int index, const QString& text);
    void editQuadChannel(int k, int index, const QString& text);
    void editNormalSignal(int index, const QString& text);
    void editNormalChannel(int index, const QString& text);
    void editLoopSignal(int index);
    void editLoopChannel(int index, const QString& text);
    void editToolbarChannel(int index, const QString& text);
    void editLinkage(bool on);  // ticked without the click's consequences
    void setSelection(const Selection& selection);

    // ---- What a pick does -----------------------------------------------------------------
    // A signal type picked: the channel boxes for it, the display; stored.
    // The system configuration is saved first by whoever owns it.
    void signalTypePicked();
    void normalSignalPicked(int position);
    void mainChannelPicked(int position);
    void normalChannelPicked(int position);
    void loopSignalPicked();
    void linkageClicked(bool on);
    void chooseLoopThroughNode(const wall::ChosenUnit& unit);
    // "修改" of the channel rename window; false when cfg.ini did not take it.
    bool renameChannel(const QString& name);
    // After the system configuration was saved: the matrix model display.
    // Its key is stored by whoever saved (at once, or once the action has played).
    void matrixSettingsSaved();
    // An execute from another front end: its choice shown as the boxes' own.
    void showExecuted(const ExecuteRequest& request, actions::Origin origin);

    // The closing sequence's keys.
    void saveAtExit() const;
    // The three keys written now; false when cfg.ini did not take them.
    bool storeChoice();

    // "执行" as a button of the window runs it, from what the session holds.
    ExecuteRequest request(wall::ExecuteOrigin button, const QString& toolbarCaption = {}) const;

    // SourceChoices
    actions::SourceView view() const override;
    wall::ModelViews models() const override { return models_; }
    QStringList channelsFor(const QString& signalType) const override;
    ExecuteRequest requestFor(const Selection& selection, int signalPosition, int channelPosition) const override;

Q_SIGNALS:
    // Anything it holds changed; views draw it again.
    void changed();
    void selectionChanged(const qv::Selection& selection);
    // The selected model's show and hide decisions.
    void modelApplied(const qv::wall::ModelControls& controls);
    // The model the stored text names (-1: none).
    void startupModelChosen(int index);
    // A write of the choice failed where nobody asked (another front end's execute).
    void storeFailed();

private:
    void modelChanged();
    void showSignalType();
    void refreshMatrixModelDisplay(bool withSdi);
    void linkageChanged();
    bool storeReported();

    ConfigStore& config_;
    AppState& state_;
    const matrix::MatrixSettings& matrixSettings_;
    wall::ModelViews models_;
    wall::SignalCodes codes_{std::nullopt};
    ChoiceBox signal_;
    ChoiceBox main_;
    ChoiceBox quad_[3];
    ChoiceBox normalSignal_;
    ChoiceBox normalChannel_;
    ChoiceBox loopSignal_;
    ChoiceBox loopChannel_;
    ChoiceBox toolbarChannel_;
    bool linkage_ = false;
    QString matrixModelText_ = QStringLiteral(" ");
    bool quadInputs_ = false;
    bool loopThroughPages_ = false;
    wall::ChosenUnit chosen_;
    QString loopNodeText_ = QStringLiteral("请选择");
    Selection selection_;
    StoredWall storedWall_;
};

}  // namespace qv
