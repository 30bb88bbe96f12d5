/*
 * Builds the operator action layer from its parts, opens the wall link, and records every write
 * the sequencer starts as a hex string in written. The constructor's list sets up cfg, config,
 * factory, link, sequencer and journal in member order. OperatorActions is created last in the
 * body, after every member it is handed, and is declared after them, so it is destroyed before
 * them. FakeSource and FakeSystem are plugged in as the source choices and system configuration:
 * the first answers from the fixed signal list, the second counts saves.
 */
#pragma once

// The action layer with everything it is handed, and no window: the wall
// port open on a recording fake, the sequencer, the wall's cells, a journal
// in a scratch folder, and small stand-ins for the source panel and the
// system configuration.

#include "actions/actionjournal.h"
#include "actions/operatoractions.h"
#include "session/appstate.h"
#include "config/configstore.h"
#include "link/commsettings.h"
#include "link/linkcontroller.h"
#include "matrix/matrixsettings.h"
#include "matrix/outputmaps.h"
#include "recordingtransport.h"
#include "scratchconfig.h"
#include "wall/wallcells.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qv::test {

using qv::ExecuteRequest;
using qv::OperatorActions;
using qv::OperatorActionsDeps;
using qv::SourceChoices;
using qv::SystemConfiguration;
using actions::Origin;

// A signal position indexes this list, so requestFor gives an empty signal text for a position
// outside 0 to 4.
inline const QStringList kSignals{QStringLiteral("VIDEO"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("HDMI"),
                           QStringLiteral("SDI")};

// Returns "1" through "99", the list every signal type starts from.
inline QStringList channelNumbers()
{
    QStringList items;
    for (int n = 1; n <= 99; ++n)
        items << QString::number(n);
    return items;
}

struct FakeSource : SourceChoices {
    bool linkage = false;
    // Starts at the first signal, VIDEO.
    QString signalType = kSignals[0];
    // Channel names a signal type's entries carry, from its first entry on.
    QHash<QString, QStringList> names;
    // Built fresh on each call from signalType and linkage; the channel text is the first channel
    // entry, so with names["RGB"] = {"PC"} and signalType RGB it reads "PC".
    actions::SourceView view() const override
    {
        actions::SourceView v;
        v.signalTypes = kSignals;
        v.signalType = signalType;
        v.channels = channelsFor(signalType);
        v.channelText = v.channels.value(0);
        v.linkage = linkage;
        return v;
    }
    wall::ModelViews models() const override { return wall::ModelViews::fromStored(QStringLiteral("EBONY")); }
    QStringList channelsFor(const QString& type) const override
    {
        // The type's names overwrite the first numbers: {"PC", "Desk"} gives PC, Desk, 3, 4 … 99,
        // and a type with no names gives the plain numbers.
        QStringList items = channelNumbers();
        const QStringList named = names.value(type);
        for (int k = 0; k < named.size(); ++k)
            items[k] = named[k];
        return items;
    }
    ExecuteRequest requestFor(const Selection& s, int signal, int channel) const override
    {
        ExecuteRequest q;
        q.selection = s;
        q.signalText = kSignals.value(signal);
        q.signalPosition = signal;
        // Positions are zero-based and the channel text is one-based: channel 0 gives "1", and
        // signal 2 gives "DVI".
        q.channelText = QString::number(channel + 1);
        q.channelPosition = channel;
        q.linkage = linkage;
        return q;
    }
};

struct FakeSystem : SystemConfiguration {
    int saves = 0;
    // Counts calls, so a test can check how often the layer saved the system configuration.
    void save() override { ++saves; }
};

// Everything the layer is handed, with the wall port open on a recording fake.
struct ActionLayer {
    // The settings text goes under a [setting] header with CRLF. An empty journalPath puts the
    // journal in journalDir, which exists by then because it is declared before journal.
    explicit ActionLayer(const QString& settings = {}, const QString& journalPath = {})
        : cfg(QStringLiteral("[setting]\r\n") + settings)
        , config(cfg.path())
        , link(&factory)
        , sequencer(&link)
        , journal(journalPath.isEmpty() ? journalDir.filePath(QStringLiteral("quorvane-actions.log")) : journalPath)
    {
        // Loaded from the scratch config before the actions are built, since they are handed
        // matrixSettings.
        matrixSettings = matrix::MatrixSettings::load(config);
        wall.setSize(3, 3);
        actions = std::make_unique<OperatorActions>(OperatorActionsDeps{sequencer, link, state, config, comm,
                                                                        matrixSettings, maps, wall, &journal});
        actions->setSourceChoices(&source);
        actions->setSystemConfiguration(&system);
        // Only write steps are recorded; the sequencer is the connection context, so the hook
        // lasts as long as it does.
        QObject::connect(&sequencer, &Sequencer::stepStarted, &sequencer, [this](const Step& s) {
            if (s.kind == Step::Kind::Write)
                written << hexSpaced(s.bytes);
        });
        // Every layer starts with the wall port open.
        setLinkOpen(true);
    }
    void setLinkOpen(bool open)
    {
        // Closing leaves the settings alone; opening configures a single port, ttyWALL, as the
        // wall port at index 0, then opens the link.
        if (!open) {
            link.close();
            return;
        }
        LinkSettings s;
        s.portNames = {QStringLiteral("ttyWALL")};
        s.wallPort = 0;
        link.configure(s);
        link.open();
    }
    // Runs the event loop until the sequencer is idle, and returns false after five seconds.
    bool waitIdle() { return QTest::qWaitFor([this] { return !sequencer.isBusy(); }, 5000); }
    // value(0) gives a default entry when the journal is empty.
    actions::JournalEntry lastEntry() const { return actions->journalTail(1).value(0); }
    // Something long to queue behind.
    PlanId queueLongPause(int ms = 300)
    {
        Plan p;
        // A plan holding one pause of ms milliseconds, run from the window origin; the id the
        // layer assigns is returned.
        p.pause(ms);
        return actions->run(p, {QStringLiteral("pause"), QStringLiteral("等待"), QStringLiteral("Wait")}, Origin::Window);
    }

    ScratchConfig cfg;
    ConfigStore config;
    RecordingTransportFactory factory;
    LinkController link;
    Sequencer sequencer;
    AppState state;
    CommSettings comm;
    matrix::MatrixSettings matrixSettings;
    matrix::OutputMaps maps;
    wall::WallCells wall;
    QTemporaryDir journalDir;
    actions::ActionJournal journal;
    FakeSource source;
    FakeSystem system;
    std::unique_ptr<OperatorActions> actions;
    // Hex strings of each written frame, oldest first.
    QStringList written;
};


}  // namespace qv::test
