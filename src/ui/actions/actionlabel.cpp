/*
 * Labels a plan by the bytes of its first write step in spaced hex, with " …" added when more
 * writes follow.
 */
#include "actions/actionlabel.h"

#include "plan/plan.h"

namespace qv::ui {

ActionLabel describePlan(const Plan& plan)
{
    QString first;
    int writes = 0;
    for (const Step& s : plan.steps()) {
        if (s.kind != Step::Kind::Write)
            continue;
        if (writes++ == 0)
            first = hexSpaced(s.bytes);
    }
    const QString sent = writes > 1 ? first + QStringLiteral(" …") : first;
    return {QStringLiteral("send %1").arg(sent), QStringLiteral("发送"), QStringLiteral("Send")};
}

}  // namespace qv::ui
