/*
 * Ties a query button to its answer label. A click sends the setting through sendSetting and tells
 * the QueryAnswer whether the frame went out, is waiting in the sequencer's queue, was dropped, or
 * found no open link. Later planStarted and planEnded signals settle a queued query only when they
 * name the plan kept in plan_. Blocks that arrive on the wall port go to the answer, whose change
 * callback rewrites the label.
 */
#include "unitsettings/querybutton.h"

#include "session/appstate.h"
#include "link/linkcontroller.h"
#include "base/shellcontext.h"
#include "unitsettings/settingsender.h"

#include <QLabel>
#include <QPushButton>

namespace qv::ui {

QueryButton::QueryButton(ShellContext& context, QPushButton* button, QLabel* answer,
                         const unitsettings::SettingControl* setting)
    : QObject(button)
    , context_(context)
    , button_(button)
    , label_(answer)
    , setting_(setting)
{
    // ownTime_ is declared before answer_, so the answer is destroyed first, while the clock it
    // was built on still exists.
    unitsettings::TimeSource* time = context.holdTime;
    if (!time) {
        ownTime_ = std::make_unique<unitsettings::SystemTimeSource>();
        time = ownTime_.get();
    }
    answer_ = std::make_unique<unitsettings::QueryAnswer>(*time, [this] { retranslate(); });
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(button_, &QPushButton::clicked, this, &QueryButton::ask);
    // The frame leaves when its plan starts: the two seconds run from there.
    connect(&context_.sequencer, &Sequencer::planStarted, this, [this](PlanId id) {
        // Only the plan recorded by the last ask can move the answer on, and only while that
        // answer is queued. A later ask overwrites plan_, so signals for an earlier plan are
        // ignored.
        if (id == plan_ && answer_->state() == unitsettings::QueryAnswer::State::Queued)
            answer_->sent(context_.commands->wallLink().mode == LinkMode::Serial);
    });
    connect(&context_.sequencer, &Sequencer::planEnded, this, [this](PlanId id, PlanOutcome) {
        if (id == plan_ && answer_->state() == unitsettings::QueryAnswer::State::Queued)
            answer_->dropped();  // dropped before its turn: nothing went out
    });
    // Without a link at construction, no replies are ever connected to this button.
    if (context_.link) {
        // Blocks are filtered only by port, so every wall block reaches the answer whatever state
        // it is in.
        connect(context_.link, &LinkController::received, this, [this](PortId port, const QByteArray& block) {
            if (port == PortId::Wall)
                answer_->received(block);
        });
    }
}

QueryButton::~QueryButton() = default;

void QueryButton::retranslate()
{
    label_->setText(answer_->text(context_.state.english()));
}

void QueryButton::ask()
{
    // sendSetting runs even when the link is closed. plan_ keeps the returned id only when the
    // link is open.
    const PlanId id = sendSetting(context_, setting_);
    const bool open = context_.link && context_.link->isOpen();
    plan_ = open ? id : 0;
    if (!open) {
        answer_->notConnected();
        return;
    }
    if (!id) {
        answer_->dropped();
        return;
    }
    // An idle sequencer has written the frame before enqueue returned.
    const Sequencer& queue = context_.sequencer;
    // The query counts as queued only while it waits behind another plan. If its plan is already
    // current or no longer pending, the frame is taken as sent.
    if (queue.isPending(id) && queue.currentPlan() != id)
        answer_->queued();
    else
        answer_->sent(context_.commands->wallLink().mode == LinkMode::Serial);
}

}  // namespace qv::ui
