#pragma once

// A running program for the unit-setting tests: the serial link (frames reach
// the wall port), a block of units selected, the link open with an
// administrator logged in (no command-log echo), a clock the test moves for
// held buttons, and, on request, every plan recorded instead of played.

#include "uifakes.h"

#include "config/appstate.h"
#include "manualtime.h"
#include "plan/sequencer.h"
#include "shell/mainwindow.h"
#include "shell/pagehost.h"
#include "shell/program.h"
#include "shell/rightspolicy.h"
#include "shell/shellcontext.h"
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

struct UnitSettingsRun {
    RecordingNotifier notifier;
    ScriptedFileDialogs files;
    ManualTimeSource clock;
    std::unique_ptr<ui::Program> program;
    QList<QStringList> plans;  // what the pages and windows handed to play, in order
    QStringList played;        // steps the sequencer played (the main window's own sends)

    explicit UnitSettingsRun(const ScratchConfig& cfg)
    {
        ui::ProgramOptions o;
        o.configPath = cfg.path();
        o.notifier = &notifier;
        o.files = &files;
        program = std::make_unique<ui::Program>(o);
        ui::ShellContext& c = main().context();
        c.holdTime = &clock;
        QObject::connect(&program->sequencer(), &Sequencer::stepStarted, &program->sequencer(),
                         [this](const Step& s) { played << formatStep(s); });
        main().show();
        main().grid()->select(kBlock);
        program->state().connectionOpen = true;
        program->state().administrator = true;
        main().updateControls();
    }
    ui::MainWindow& main() const { return program->mainWindow(); }
    ui::ShellContext& context() const { return main().context(); }

    // From here on, plans are recorded and not played.
    void recordPlans()
    {
        context().play = [this](const Plan& p) {
            plans << p.toLines();
            return PlanId(plans.size());
        };
    }
    // Everything recorded, one list.
    QStringList recorded() const
    {
        QStringList all;
        for (const QStringList& p : plans)
            all << p;
        return all;
    }

    // The page, built and shown whatever the rights.
    QWidget* page(const char* name) const
    {
        main().pages().setPageVisible(name, true);
        main().pages().setCurrent(name);
        QWidget* p = main().pages().page(name);
        if (!p)
            qFatal("no page %s", name);
        return p;
    }
    template <typename T>
    static T* find(const QWidget* in, const QString& name)
    {
        T* c = in->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    bool waitIdle() const
    {
        return QTest::qWaitFor([this] { return !program->sequencer().isBusy(); }, 10000);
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

inline QString serialConfig(const QString& more = {})
{
    return QStringLiteral("[config]\r\nNET连接=0\r\n") + more;
}

}  // namespace qv::test
