/*
 * Builds the three-language names of actions for the journal and the progress display.
 * describePlan names an unnamed plan by its first write, timedLabel puts a function name before
 * that, and the scene, power and setting helpers give fixed wording with their arguments. Each
 * returns an ActionLabel by value.
 */
#include "actions/actionlabel.h"

#include "plan/plan.h"

namespace qv {

ActionLabel describePlan(const Plan& plan)
{
    QString first;
    int writes = 0;
    for (const Step& s : plan.steps()) {
        if (s.kind != Step::Kind::Write)
            continue;
        // Only the first write's bytes are kept; later writes are only counted.
        if (writes++ == 0)
            first = hexSpaced(s.bytes);
    }
    // A plan with no write gives "send " with nothing after it.
    const QString sent = writes > 1 ? first + QStringLiteral(" …") : first;
    return {QStringLiteral("send %1").arg(sent), QStringLiteral("发送"), QStringLiteral("Send")};
}

ActionLabel timedLabel(const char* journal, const char* chinese, const char* english, const Plan& plan)
{
    return {QStringLiteral("%1: %2").arg(QLatin1String(journal), describePlan(plan).journal), QString::fromUtf8(chinese),
            QString::fromUtf8(english)};
}

ActionLabel sceneLabel(actions::SceneOp op, int n)
{
    switch (op) {
    case actions::SceneOp::Save:
        return {QStringLiteral("scene save %1").arg(n), QStringLiteral("保存预案 %1").arg(n),
                QStringLiteral("Save plan %1").arg(n)};
    case actions::SceneOp::Show:
        return {QStringLiteral("scene show %1").arg(n), QStringLiteral("查看预案 %1").arg(n),
                QStringLiteral("Check plan %1").arg(n)};
    // Recall breaks out to the return below, so any op value outside these cases also gets the
    // recall label.
    case actions::SceneOp::Recall: break;
    }
    return {QStringLiteral("scene recall %1").arg(n), QStringLiteral("调入预案 %1").arg(n),
            QStringLiteral("Load plan %1").arg(n)};
}

ActionLabel powerLabel(bool on)
{
    return {on ? QStringLiteral("power on") : QStringLiteral("power off"),
            on ? QStringLiteral("电源开") : QStringLiteral("电源关"),
            on ? QStringLiteral("Power On") : QStringLiteral("Power Off")};
}

ActionLabel settingLabel(const char* page, const char* control, int item)
{
    QString journal = QStringLiteral("unit-setting %1 %2").arg(QLatin1String(page), QLatin1String(control));
    // A negative item leaves the number out of the journal text.
    if (item >= 0)
        journal += QStringLiteral(" %1").arg(item);
    return {journal, QStringLiteral("单元设置"), QStringLiteral("Unit setting")};
}

}  // namespace qv
