/*
 * Checks the page's JSON messages and builds the JSON the server sends back. parseRequest turns
 * one incoming text into a PanelRequest or an error, and always carries the page's ref so a
 * refusal can be matched to its request. The unit, wall, source, progress and journal builders
 * turn the actions layer's views into objects, and compact turns an object into the bytes put on
 * the wire. A FaceCache lives for one outgoing message, so units with the same knowledge share
 * their per-language faces. changedUnitsJson compares two wall views by index to send only the
 * units that differ.
 */
#include "panelmessages.h"

#include "control/controlcommand.h"
#include "wall/wallgrid.h"

#include <QHash>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>

namespace qv::web {

namespace {

constexpr int kMaxSignalChars = 32;

// The request stays empty, so the caller reads `error`; `ref` is kept so the page can still tie
// the error to what it sent.
ParsedRequest fail(double ref, QString error)
{
    ParsedRequest p;
    p.ref = ref;
    p.error = std::move(error);
    return p;
}

// A whole number in range, or none: JSON has only doubles.
std::optional<int> wholeNumber(const QJsonValue& v, int min, int max)
{
    if (!v.isDouble())
        return std::nullopt;
    // For example, 3.0 becomes 3, while 2.5, "3", true and 1e300 all give none.
    const double d = v.toDouble();
    // The range first: converting a double beyond any integer is undefined.
    if (d < min || d > max || d != std::floor(d))
        return std::nullopt;
    return int(d);
}

std::optional<actions::SceneOp> sceneOp(const QString& name)
{
    if (name == u"save")
        return actions::SceneOp::Save;
    if (name == u"recall")
        return actions::SceneOp::Recall;
    if (name == u"show")
        return actions::SceneOp::Show;
    return std::nullopt;
}

}  // namespace

ParsedRequest parseRequest(QByteArrayView json, int rows, int columns)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return fail(0, QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    // A missing or non-numeric ref becomes 0, so every reply still has one; a missing "type" reads
    // as an empty string and ends in "unknown type".
    const double ref = o.value(u"ref").isDouble() ? o.value(u"ref").toDouble() : 0;
    const QString type = o.value(u"type").toString();
    PanelRequest r;
    r.ref = ref;
    if (type == u"ping") {
        r.kind = RequestKind::Ping;
    } else if (type == u"stop") {
        r.kind = RequestKind::Stop;
    } else if (type == u"power") {
        // Only a real JSON boolean passes; 1, "true" or a missing field are refused rather than
        // read as false.
        if (!o.value(u"on").isBool())
            return fail(ref, QStringLiteral("power needs on: true or false"));
        r.kind = RequestKind::Power;
        r.on = o.value(u"on").toBool();
    } else if (type == u"link") {
        const QString op = o.value(u"op").toString();
        if (op != u"open" && op != u"close")
            return fail(ref, QStringLiteral("link needs op: open or close"));
        r.kind = RequestKind::Link;
        // The link reuses `on`: open sets it true, close sets it false.
        r.on = op == u"open";
    } else if (type == u"scene") {
        const auto op = sceneOp(o.value(u"op").toString());
        if (!op)
            return fail(ref, QStringLiteral("scene needs op: save, recall or show"));
        const auto n = wholeNumber(o.value(u"n"), 1, control::kMaxScene);
        if (!n)
            return fail(ref, QStringLiteral("scene must be 1 to 16"));
        r.kind = RequestKind::Scene;
        r.sceneOp = *op;
        r.scene = *n;
    } else if (type == u"execute") {
        const auto selection = parseSelectionText(o.value(u"selection").toString());
        if (!selection)
            return fail(ref, QStringLiteral("selection must be C1,R1:C2,R2"));
        // Only the far edges are compared with the grid's size here, against the rows and columns
        // the caller passes in.
        if (selection->right > columns || selection->bottom > rows)
            return fail(ref, QStringLiteral("selection outside the wall (%1 rows, %2 columns)").arg(rows).arg(columns));
        // Only the length is checked here, after trimming: 1 to kMaxSignalChars characters.
        const QString signal = o.value(u"signal").toString().trimmed();
        if (signal.isEmpty() || signal.size() > kMaxSignalChars)
            return fail(ref, QStringLiteral("signal must name one of the model's signal types"));
        const auto channel = wholeNumber(o.value(u"channel"), 1, control::kMaxChannel);
        if (!channel)
            return fail(ref, QStringLiteral("channel must be 1 to 99"));
        r.kind = RequestKind::Execute;
        r.selection = *selection;
        r.signalType = signal;
        r.channel = *channel;
    } else {
        return fail(ref, QStringLiteral("unknown type"));
    }
    // Reached only when one branch filled `r`; each failure above has already returned.
    ParsedRequest p;
    p.ref = ref;
    p.request = r;
    return p;
}

namespace {

// A unit's faces in both languages ("zh", "en"), each only where it says more than the text.
using Faces = QList<std::pair<QString, QJsonObject>>;

Faces facesOf(const actions::UnitView& u)
{
    // The result is ordered "zh" then "en"; a language is missing when its face adds nothing.
    Faces faces;
    const wall::UnitKnowledge& k = u.knowledge;
    // A default-constructed knowledge means nothing is known beyond the text, so no language faces
    // are added at all.
    if (k == wall::UnitKnowledge{})
        return faces;  // nothing known beyond the text
    for (const bool en : {false, true}) {
        const wall::UnitFace f = wall::unitFace(k, en);
        // A face is skipped when it would show exactly the unit's text with no mark.
        if (f.text == u.text && f.mark.isEmpty())
            continue;
        QJsonObject face{{QStringLiteral("text"), f.text}};
        if (!f.mark.isEmpty()) {
            face.insert(QStringLiteral("mark"), f.mark);
            // The title is sent only along with a mark, as the reason behind it.
            face.insert(QStringLiteral("title"), f.reason);
        }
        faces.append({en ? QStringLiteral("en") : QStringLiteral("zh"), face});
    }
    return faces;
}

// Units an execute reached know the same but for their DIP lines: one
// message of a whole wall draws their faces once.
class FaceCache {
public:
    const Faces& of(const actions::UnitView& u)
    {
        const wall::UnitKnowledge& k = u.knowledge;
        // The key holds every field the faces depend on, joined with a NUL character so that
        // neighbouring fields cannot run together into the same key. The four flags are packed as
        // bits, so loopThrough, powerKnown, poweredOff and frozen give 0 to 15.
        const QString key = QStringList{u.text, shownCellText(k.text), k.text.isEmpty() ? QString() : QStringLiteral("t"),
                                        k.source, QString::number(int(k.matrix)), QString::number(int(k.reason)),
                                        QString::number(k.scene), QString::number(k.matrixInput),
                                        QString::number(int(k.loopThrough) * 8 + int(k.powerKnown) * 4 + int(k.poweredOff) * 2 + int(k.frozen))}
                                .join(QChar(0));
        auto it = faces_.find(key);
        // The first unit with a given key pays for facesOf; later units with the same key reuse
        // the stored list.
        if (it == faces_.end())
            it = faces_.insert(key, facesOf(u));
        return *it;
    }

private:
    QHash<QString, Faces> faces_;
};

QJsonObject unitJson(const actions::UnitView& u, FaceCache& cache)
{
    QJsonObject o{{QStringLiteral("c"), u.column}, {QStringLiteral("r"), u.row}, {QStringLiteral("text"), u.text},
                  {QStringLiteral("off"), u.poweredOff}, {QStringLiteral("frozen"), u.frozen}};
    const wall::UnitKnowledge& k = u.knowledge;
    // A unit shown by a scene reports "scene N" instead of its source, for example "scene 3" when
    // k.scene is 3.
    o.insert(QStringLiteral("source"), k.scene > 0 ? QStringLiteral("scene %1").arg(k.scene) : k.source);
    o.insert(QStringLiteral("matrix"), wall::matrixStateName(k.matrix));
    o.insert(QStringLiteral("power"), wall::powerName(k));
    // Adds the "zh" and/or "en" keys next to the plain fields; the page uses them only when
    // present.
    for (const auto& [language, face] : cache.of(u))
        o.insert(language, face);
    return o;
}

}  // namespace

QJsonObject unitJson(const actions::UnitView& u)
{
    // A single unit gets a cache of its own, so nothing is shared with other messages.
    FaceCache cache;
    return unitJson(u, cache);
}

QJsonObject wallJson(const actions::WallView& wall)
{
    // One cache for the whole message, so every unit of the wall draws faces with the same key
    // only once.
    FaceCache cache;
    QJsonArray units;
    for (const actions::UnitView& u : wall.units)
        units.append(unitJson(u, cache));
    return {{QStringLiteral("name"), wall.name},
            {QStringLiteral("rows"), wall.rows},
            {QStringLiteral("columns"), wall.columns},
            {QStringLiteral("units"), units}};
}

std::optional<QJsonArray> changedUnitsJson(const actions::WallView& shown, const actions::WallView& now)
{
    // Any difference in shape or name means a unit list could not be applied in place, so the
    // caller must send the whole wall.
    if (shown.rows != now.rows || shown.columns != now.columns || shown.name != now.name
        || shown.units.size() != now.units.size())
        return std::nullopt;
    FaceCache cache;
    QJsonArray changed;
    for (qsizetype k = 0; k < now.units.size(); ++k) {
        const actions::UnitView& before = shown.units[k];
        const actions::UnitView& after = now.units[k];
        // Units are matched by index, so a reordering counts as a new layout, not as changes.
        if (before.column != after.column || before.row != after.row)
            return std::nullopt;
        if (!(before == after))
            changed.append(unitJson(after, cache));
    }
    // Can be empty when nothing changed; the caller then sends nothing.
    return changed;
}

QJsonObject sourceJson(const actions::SourceView& source)
{
    QJsonArray byType;
    for (const QStringList& list : source.channelsByType)
        byType.append(QJsonArray::fromStringList(list));
    return {{QStringLiteral("signalTypes"), QJsonArray::fromStringList(source.signalTypes)},
            {QStringLiteral("signalType"), source.signalType},
            {QStringLiteral("channels"), QJsonArray::fromStringList(source.channels)},
            {QStringLiteral("channelsByType"), byType},
            {QStringLiteral("channel"), source.channel},
            {QStringLiteral("linkage"), source.linkage}};
}

QJsonObject progressJson(const actions::ProgressView& p)
{
    // The integer fields go in as doubles, which is the JSON number type.
    return {{QStringLiteral("busy"), p.busy},     {QStringLiteral("id"), double(p.id)},          {QStringLiteral("action"), p.action},
            {QStringLiteral("origin"), p.origin}, {QStringLiteral("msLeft"), double(p.msLeft)}, {QStringLiteral("msTotal"), double(p.msTotal)},
            {QStringLiteral("queued"), p.queued}};
}

QJsonObject journalEntryJson(const actions::JournalEntry& e)
{
    return {{QStringLiteral("time"), e.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("origin"), e.origin},
            {QStringLiteral("action"), e.action},
            {QStringLiteral("outcome"), e.outcome},
            {QStringLiteral("plan"), double(e.plan)},
            {QStringLiteral("address"), e.client.address},
            {QStringLiteral("device"), e.client.device}};
}

QJsonArray journalJson(const QList<actions::JournalEntry>& entries)
{
    QJsonArray a;
    for (const actions::JournalEntry& e : entries)
        a.append(journalEntryJson(e));
    return a;
}

QString outcomeName(PlanOutcome outcome)
{
    switch (outcome) {
    case PlanOutcome::Played: return QStringLiteral("done");
    // A plan that stopped itself is reported to the page as an error, while one dropped from
    // outside is reported as stopped.
    case PlanOutcome::Stopped: return QStringLiteral("error");
    case PlanOutcome::Dropped: return QStringLiteral("stopped");
    }
    // Reached only for a value outside the three cases the switch names.
    return QStringLiteral("stopped");
}

QByteArray compact(const QJsonObject& object)
{
    // No whitespace, which keeps each socket message as small as possible.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace qv::web
