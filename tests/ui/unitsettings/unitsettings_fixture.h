#pragma once

// A running program for the unit-setting tests: the serial link (frames reach
// the wall port), a block of units selected, the link open with an
// administrator logged in (no command-log echo), a clock the test moves for
// held buttons, and, on request, every plan recorded instead of played.

#include "runningprogram.h"

#include "session/appstate.h"
#include "fakeshell.h"
#include "manualtime.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"
#include "wall/wallgridwidget.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

namespace qv::test {

// Columns 1 to 2, rows 1 to 3: first unit 0x11, last 0x23.
inline const Selection kBlock{1, 1, 2, 3};

inline QString unitLine(const char* commandAndValue)
{
    return QStringLiteral("write wall D5 11 23 %1 AA").arg(QLatin1String(commandAndValue));
}

struct UnitSettingsRun : RunningProgram {
    ManualTimeSource clock;
    QList<QStringList> plans;  // what the pages and windows handed to play, in order
    std::unique_ptr<RecordingCommands> recorder;

    explicit UnitSettingsRun(const ScratchConfig& cfg)
        : RunningProgram(cfg, {.fakeLink = true, .recordSteps = true, .show = false})
    {
        // Pages take the clock when they are built, some at the first show.
        context().holdTime = &clock;
        main().show();
        main().grid()->select(kBlock);
        state().administrator = true;
        setLinkOpen();
    }
    ~UnitSettingsRun() { program.reset(); }  // before the clock and the recorder it was handed

    // From here on, plans are recorded and not played.
    void recordPlans()
    {
        recorder = std::make_unique<RecordingCommands>(context().commands);
        recorder->onRun = [this](const QStringList& lines) { plans << lines; };
        context().commands = recorder.get();
    }
    // Everything recorded, one list.
    QStringList recorded() const
    {
        QStringList all;
        for (const QStringList& p : plans)
            all << p;
        return all;
    }
};

// A control's caption, whatever its kind.
inline QString captionOf(const QWidget* w)
{
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return w->windowTitle();
}

}  // namespace qv::test
