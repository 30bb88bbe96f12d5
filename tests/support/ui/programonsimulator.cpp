/*
 * Runs the program against the wall simulator. start() launches the simulator on pseudo-terminals
 * and reads back the port names it listens on. It then writes a scratch cfg.ini whose [setting]
 * lines pick those ports, and runs the program with the same ports as extras. If the simulator
 * fails, neither cfg nor the program is made.
 */
#include "programonsimulator.h"

#include <QPushButton>

namespace qv::test {

QString wallSimulatorPath()
{
    return QStringLiteral(QV_BIN_DIR "/quorvane-wallsim");
}

ProgramOnSimulator::ProgramOnSimulator()
    : sim(wallSimulatorPath())
{
}

ProgramOnSimulator::~ProgramOnSimulator()
{
    // The program goes while its ports and its cfg.ini are still there.
    program.reset();
}

bool ProgramOnSimulator::start(const SimulatedWall& wall)
{
    QStringList options{QStringLiteral("--pty")};
    if (wall.videoMatrix)
        options << QStringLiteral("--video-pty");
    options << QStringLiteral("--rows") << QString::number(wall.rows) << QStringLiteral("--cols")
            << QString::number(wall.columns);
    if (!sim.start(options))
        return false;
    wallPty = sim.listening(QStringLiteral("wall"), QStringLiteral("pty"));
    QStringList extra{wallPty};
    if (wall.videoMatrix) {
        videoPty = sim.listening(QStringLiteral("video"), QStringLiteral("pty"));
        extra << videoPty;
    }
    // The position is counted in the list built from the same extras later handed to run(), so it
    // names the port the program will show.
    QString ports = QStringLiteral("com port=%1\r\n").arg(portPosition(wallPty, extra));
    if (wall.videoMatrix)
        ports += QStringLiteral("com port A=%1\r\n").arg(portPosition(videoPty, extra));
    cfg = std::make_unique<ScratchConfig>(
        serialConfig(wall.config + QStringLiteral("[setting]\r\n") + ports + wall.settings));
    run(cfg->path(), {.extraPorts = extra, .controlListen = wall.controlListen, .webListen = wall.webListen});
    return true;
}

void ProgramOnSimulator::openLink() const
{
    find<QPushButton>(QStringLiteral("BitBtn1"))->click();
}

}  // namespace qv::test
