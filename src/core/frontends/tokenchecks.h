#pragma once

// What every front end shares about tokens: the budget of comparisons for the
// whole program, the peers that authorised lately, and the journal's summary
// of wrong tokens. One for the program, held by ClientActions.

#include "actions/origin.h"
#include "frontends/knownpeers.h"
#include "frontends/refusalsummary.h"
#include "frontends/tokenbudget.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <map>

namespace qv::actions {
class FrontEndActions;
}

namespace qv::frontends {

class TokenChecks : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // `journal`: where refusals are told; none, they are only counted.
    explicit TokenChecks(actions::FrontEndActions* journal, TokenBudgetPolicy policy = {}, QObject* parent = nullptr);

    TokenBudget& budget() { return budget_; }
    KnownPeers& knownPeers() { return known_; }

    // How a token from `peer` stands. `guessedWrong`: the asker (a connection,
    // a browser) or its peer has given a wrong token lately.
    Standing standing(const QHostAddress& peer, bool guessedWrong, Clock::time_point now) const;
    // A good token: the peer is known from now on.
    void authorised(const QHostAddress& peer, Clock::time_point now) { known_.authorised(peer, now); }
    // A wrong token: to the journal, summarised per address and minute.
    void refused(actions::Origin origin, const QHostAddress& peer, Clock::time_point now);

private:
    void writeDue();
    void write(actions::Origin origin, const std::vector<RefusalSummary::Line>& lines);
    void planNextWrite();

    actions::FrontEndActions* journal_;
    TokenBudget budget_;
    KnownPeers known_;
    std::map<actions::Origin, RefusalSummary> summaries_;
    QTimer nextWrite_;
};

}  // namespace qv::frontends
