#pragma once

#include "actions/actionjournal.h"
#include "actions/operatoractions.h"
#include "closing/closingrun.h"
#include "config/configstore.h"
#include "link/commsettings.h"
#include "link/frontendlink.h"
#include "link/linkcontroller.h"
#include "link/linklifetime.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "plan/sequencer.h"
#include "session/appstate.h"
#include "session/operatorsession.h"
#include "timed/frontendtimed.h"
#include "timed/timedfunctions.h"
#include "wall/wallcells.h"

#include <QObject>

#include <functional>
#include <memory>

namespace qv {

struct EngineOptions {
    QString configPath;
    LinkController* link = nullptr;  // null: the engine makes its own
};

// Everything the operator can choose and the program knows, without a
// window: the settings and the state they load into, the link, the one
// sequencer, the wall's cells, the journal, the operator's session, the
// action layer and the link's lifetime. The window, the web panel, the
// remote control and the server are front ends of one engine.
class Engine : public QObject, public SystemConfiguration {
    Q_OBJECT
public:
    explicit Engine(EngineOptions options, QObject* parent = nullptr);
    ~Engine() override;

    AppState& state() { return state_; }
    ConfigStore& config() { return config_; }
    CommSettings& comm() { return comm_; }
    matrix::MatrixSettings& matrixSettings() { return matrixSettings_; }
    matrix::OutputMaps& maps() { return maps_; }
    LinkController& link() const { return *link_; }
    Sequencer& sequencer() { return sequencer_; }
    wall::WallCells& wall() { return wall_; }
    actions::ActionJournal& journal() { return journal_; }
    OperatorActions& actions() { return *actions_; }
    OperatorSession& session() { return *session_; }
    LinkLifetime& linkLifetime() { return *linkLifetime_; }
    // The link's open and close for the web panel.
    actions::LinkCommands& frontEndLink() { return *frontEndLink_; }
    timed::TimedFunctions& timed() { return *timed_; }
    // The timed functions switched by the remote control.
    actions::TimedCommands& frontEndTimed() { return *frontEndTimed_; }
    // The wall clock the power schedule reads; a window's tests set their own.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    const QString& configPath() const { return configPath_; }

    // What the window's first show loads, in its order, for a program without one.
    void loadSettings();
    // ---- A program without a window ---------------------------------------------------
    // The settings as the window's first show loads them, the serial ports
    // known, the link opened (with the light-up when the settings ask).
    void startHeadless(const QStringList& portNames);
    // The closing sequence without questions; `done` gets whether cfg.ini took the settings.
    void closeHeadless(std::function<void(bool written)> done);
    // Stops what plays at once (an uncuttable stretch ends first), then `exit`.
    void stopNow(std::function<void()> exit);
    // cfg.ini read again; the link is reopened only when its settings changed.
    void reload();

    // The wall as cfg.ini has it now becomes the stored system configuration.
    void loadStoredWall();
    // The keys the closing sequence writes.
    void writeSettingsAtExit();
    // The system configuration as last stored, saved on the operator's behalf
    // (every execute, a signal type picked): never a window's unconfirmed fields.
    void save() override;
    // An execute's: written once what plays has ended, so that neither the
    // click nor the wall's pace waits for the file's sync.
    void saveAfterPlay() override;

Q_SIGNALS:
    // The stored system configuration went to cfg.ini again.
    void systemConfigurationSaved(const QString& name, int rows, int columns);

private:
    void saveNow();

    QString configPath_;
    AppState state_;
    ConfigStore config_;
    CommSettings comm_;
    matrix::OutputMaps maps_;
    matrix::MatrixSettings matrixSettings_;
    std::unique_ptr<LinkController> ownLink_;
    LinkController* link_;
    Sequencer sequencer_;
    wall::WallCells wall_;
    actions::ActionJournal journal_;
    std::unique_ptr<OperatorSession> session_;
    std::unique_ptr<OperatorActions> actions_;
    std::unique_ptr<LinkLifetime> linkLifetime_;
    std::unique_ptr<FrontEndLink> frontEndLink_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    std::unique_ptr<timed::TimedFunctions> timed_;
    std::unique_ptr<timed::FrontEndTimed> frontEndTimed_;
    std::unique_ptr<ClosingRun> closing_;
    QStringList portNames_;
    bool savePending_ = false;
};

}  // namespace qv
