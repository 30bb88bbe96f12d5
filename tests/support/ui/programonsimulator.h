#pragma once

// The window against the wall simulator: quorvane-wallsim on a
// pseudo-terminal (the video matrix on another on request), the program told
// of those port names, and its cfg.ini choosing them on the serial link.

#include "runningprogram.h"
#include "simprocess.h"

namespace qv::test {

QString wallSimulatorPath();

struct SimulatedWall {
    int rows = 3;
    int columns = 3;
    // The video matrix on a port of its own, cfg.ini's "com port A".
    bool videoMatrix = true;
    // More [config] lines.
    QString config{};
    // What follows the port lines in [setting]; it may open further sections.
    QString settings{};
    std::optional<QString> controlListen{};
    std::optional<QString> webListen{};
};

class ProgramOnSimulator : public RunningProgram {
public:
    ProgramOnSimulator();
    ~ProgramOnSimulator();

    // False when the simulator does not start (its errors() say why); the
    // program runs otherwise.
    bool start(const SimulatedWall& wall = {});
    // Opens the link with the window's own button.
    void openLink() const;

    SimProcess sim;
    QString wallPty;
    QString videoPty;
    std::unique_ptr<ScratchConfig> cfg;
};

}  // namespace qv::test
