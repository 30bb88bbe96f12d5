#pragma once

// A pseudo-terminal pair for tests: the code under test opens the slave by
// its path as a serial port; the test plays the far end on the master.

#include <QByteArray>
#include <QString>

namespace qv::test {

class PseudoTerminal {
public:
    PseudoTerminal();  // raw mode; check isValid()
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return master_ >= 0; }
    const QString& slavePath() const { return slavePath_; }
    // Lets go of the test's own hold on the slave, so that the far end
    // vanishing is seen by whoever else has it open.
    void releaseSlave();
    bool write(const QByteArray& bytes);
    // Reads until `count` bytes arrived or the time is up.
    QByteArray read(int count, int timeoutMs);
    // The far end goes away.
    void closeMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

// CPU time (user + system) this process has used, in seconds.
double processCpuSeconds();

}  // namespace qv::test
