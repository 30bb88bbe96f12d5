#pragma once

// The timed functions on the action layer, without a window: the matrices on
// the wall's recording port, so that their frames show among its writes, and
// a wall clock the test sets.

#include "actionlayer.h"
#include "timed/timedfunctions.h"

#include <QDateTime>

#include <memory>

namespace qv::test {

// The video matrix's protocol and ID: its switch is "FF 01 03 input output AA".
inline const QString kVideoMatrix = QStringLiteral("videomux=7\r\nvideo_id=01\r\n");

struct TimedLayer : ActionLayer {
    // `settings` follows [setting]; `more` follows it (other sections).
    explicit TimedLayer(const QString& settings = kVideoMatrix, const QString& more = {})
        : ActionLayer(settings + more)
    {
        link.close();
        LinkSettings s;
        s.portNames = {QStringLiteral("ttyWALL")};
        s.wallPort = 0;
        s.videoPort = 0;
        s.rgbDviPort = 0;
        link.configure(s);
        link.open();
        state.currentSignalName = QStringLiteral("VIDEO");
        timed = std::make_unique<timed::TimedFunctions>(
            timed::TimedDeps{*actions, sequencer, config, state, [this] { return now; }});
    }

    // The journal's last n lines as "origin: action = outcome".
    QStringList journalLines(int n) const
    {
        QStringList out;
        for (const auto& e : actions->journalTail(n))
            out << QStringLiteral("%1: %2 = %3").arg(e.origin, e.action, e.outcome);
        return out;
    }

    QDateTime now = QDateTime(QDate(2026, 12, 10), QTime(7, 0, 0));
    std::unique_ptr<timed::TimedFunctions> timed;
};

}  // namespace qv::test
