#pragma once

// The whole engine without a window: cfg.ini in a scratch folder, the link
// on recording transports with the wall port open, every write recorded.

#include "engine.h"
#include "recordingtransport.h"
#include "scratchconfig.h"

#include <QTest>

namespace qv::test {

struct EngineOnFakeLink {
    explicit EngineOnFakeLink(const QString& ini)
        : cfg(ini)
        , link(&factory)
        , engine(EngineOptions{cfg.path(), &link})
    {
        engine.loadSettings();
        QObject::connect(&engine.sequencer(), &Sequencer::stepStarted, &engine, [this](const Step& s) {
            if (s.kind == Step::Kind::Write)
                written << hexSpaced(s.bytes);
        });
        LinkSettings s;
        s.portNames = {QStringLiteral("ttyWALL")};
        s.wallPort = 0;
        link.configure(s);
        link.open();
    }
    bool waitIdle() { return QTest::qWaitFor([this] { return !engine.sequencer().isBusy(); }, 5000); }

    ScratchConfig cfg;
    RecordingTransportFactory factory;
    LinkController link;
    Engine engine;
    QStringList written;
};

}  // namespace qv::test
