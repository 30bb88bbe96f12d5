/*
 * Each action method formats its arguments into a call line and hands it to queued. queued logs
 * the line with the asking client, then either refuses or hands out the next id, which stays in
 * open until end or cancel removes it. The view setters store their value and emit the matching
 * signal, so anything connected to those signals sees the change. Tests read and change the public
 * calls, askers, refusal and open lists directly.
 */
#include "fakefrontendactions.h"

namespace qv::test {

using namespace actions;

namespace {

QString selectionText(const Selection& s)
{
    // Formats a selection as left,top:right,bottom, such as "1,1:2,2".
    return QStringLiteral("%1,%2:%3,%4").arg(s.left).arg(s.top).arg(s.right).arg(s.bottom);
}

QString sceneOpName(SceneOp op)
{
    switch (op) {
    case SceneOp::Save: return QStringLiteral("save");
    case SceneOp::Recall: return QStringLiteral("recall");
    case SceneOp::Show: return QStringLiteral("show");
    }
    // Reached only for a value outside the three cases, and gives an empty name.
    return {};
}

}  // namespace

FakeFrontEndActions::FakeFrontEndActions()
{
    // Defaults: a 3 by 3 wall, four signal types that each have channels 1 to 8, and scene names
    // scene1 to scene16.
    setWall(3, 3);
    source_.signalTypes = {QStringLiteral("V1"), QStringLiteral("RGB"), QStringLiteral("DVI"), QStringLiteral("HDMI")};
    source_.signalType = QStringLiteral("V1");
    for (int k = 1; k <= 8; ++k)
        source_.channels << QString::number(k);
    source_.channelsByType = {source_.channels, source_.channels, source_.channels, source_.channels};
    for (int n = 1; n <= 16; ++n)
        sceneNames_ << QStringLiteral("scene%1").arg(n);
}

Queued FakeFrontEndActions::queued(const QString& call)
{
    calls << call;
    askers << askingClient();
    // A refused call is still logged with its asker, but gets id 0 and opens nothing; the reason
    // holds for every call until the test clears refusal.
    if (!refusal.isEmpty())
        return {0, refusal};
    // Ids start at 1 and rise by one per accepted call, and refused calls use none, so an accept,
    // a refusal, then an accept gives ids 1 and 2.
    const PlanId id = nextId_++;
    open << id;
    return {id, {}};
}

Queued FakeFrontEndActions::execute(const Selection& s, const QString& signalType, int channel, Origin origin)
{
    return queued(QStringLiteral("execute %1 %2 %3 %4").arg(selectionText(s), signalType).arg(channel).arg(originName(origin)));
}

Queued FakeFrontEndActions::scene(SceneOp op, int n, Origin origin)
{
    return queued(QStringLiteral("scene %1 %2 %3").arg(sceneOpName(op)).arg(n).arg(originName(origin)));
}

Queued FakeFrontEndActions::power(bool on, Origin origin)
{
    return queued(QStringLiteral("power %1 %2").arg(on ? u"on" : u"off", originName(origin)));
}

Queued FakeFrontEndActions::unitCommand(const Selection& s, int command, int value, Origin origin)
{
    return queued(QStringLiteral("unit %1 %2 %3 %4").arg(selectionText(s)).arg(command).arg(value).arg(originName(origin)));
}

void FakeFrontEndActions::stop(Origin origin)
{
    // Logs a line and an asker, but skips queued: no refusal, no id, and no open plan is ended.
    calls << QStringLiteral("stop %1").arg(originName(origin));
    askers << askingClient();
}

bool FakeFrontEndActions::cancel(PlanId id)
{
    // Logs no asker. Only an open id is ended, as Dropped with "cancelled"; an unknown or already
    // ended id returns false.
    calls << QStringLiteral("cancel %1").arg(id);
    if (!open.contains(id))
        return false;
    end(id, PlanOutcome::Dropped, QStringLiteral("cancelled"));
    return true;
}

void FakeFrontEndActions::setWall(int rows, int columns)
{
    // Clears the whole view first, so a name or unit text set earlier is lost; units are added
    // column by column, rows inside, each with empty text.
    wall_ = {};
    wall_.name = QStringLiteral("Hall A");
    wall_.rows = rows;
    wall_.columns = columns;
    for (int c = 1; c <= columns; ++c) {
        for (int r = 1; r <= rows; ++r)
            wall_.units.append(UnitView{c, r, QString(), false, false});
    }
    Q_EMIT wallChanged();
}

void FakeFrontEndActions::setWallName(const QString& name)
{
    wall_.name = name;
    Q_EMIT wallChanged();
}

void FakeFrontEndActions::setUnitText(int column, int row, const QString& text)
{
    // Sets every unit at that column and row; a cell outside the wall changes nothing, but
    // wallChanged is still emitted.
    for (UnitView& u : wall_.units) {
        if (u.column == column && u.row == row)
            u.text = text;
    }
    Q_EMIT wallChanged();
}

void FakeFrontEndActions::setUnit(const UnitView& unit)
{
    // Replaces the whole unit at the matching position, not just its text.
    for (UnitView& u : wall_.units) {
        if (u.column == unit.column && u.row == unit.row)
            u = unit;
    }
    Q_EMIT wallChanged();
}

void FakeFrontEndActions::setSource(const SourceView& source)
{
    source_ = source;
    Q_EMIT sourceChanged();
}

void FakeFrontEndActions::setSceneNames(const QStringList& names)
{
    sceneNames_ = names;
    Q_EMIT sceneNamesChanged();
}

void FakeFrontEndActions::chooseScene(int n)
{
    // Only emits the signal; no stored state changes.
    Q_EMIT sceneChosen(n);
}

void FakeFrontEndActions::setLinkState(LinkState state)
{
    link_ = state;
    Q_EMIT linkStateChanged(state);
}

void FakeFrontEndActions::setProgress(const ProgressView& progress)
{
    progress_ = progress;
    Q_EMIT progressChanged();
}

void FakeFrontEndActions::appendJournal(const JournalEntry& entry)
{
    journal_ << entry;
    Q_EMIT journalAppended(entry);
}

void FakeFrontEndActions::setLanguage(int language)
{
    language_ = language;
    Q_EMIT languageChanged(language);
}

void FakeFrontEndActions::end(PlanId id, PlanOutcome outcome, const QString& message)
{
    // An id that is not open still emits actionEnded.
    open.removeAll(id);
    Q_EMIT actionEnded(id, outcome, message);
}

}  // namespace qv::test
