#pragma once

// What the page and the server say to each other: JSON objects with a
// "type". Pure functions, so that anything a browser sends can be checked
// without a socket.

#include "actions/frontendactions.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace qv::web {

enum class RequestKind { Execute, Scene, Power, Stop, Ping, Link };

struct PanelRequest {
    RequestKind kind = RequestKind::Ping;
    double ref = 0;  // the page's number for this request, echoed in the replies
    Selection selection;
    QString signalType;
    int channel = 0;
    actions::SceneOp sceneOp = actions::SceneOp::Recall;
    int scene = 0;
    bool on = false;  // power on; for the link: open

    bool isAction() const { return kind == RequestKind::Execute || kind == RequestKind::Scene || kind == RequestKind::Power; }
};

struct ParsedRequest {
    std::optional<PanelRequest> request;
    QString error;  // plain English when there is no request
    double ref = 0;
};

// One message of the page, checked against the wall as the grid shows it.
ParsedRequest parseRequest(QByteArrayView json, int rows, int columns);

// One unit: its face text, power and freeze, and what the grid's data
// attributes carry (source, matrix, power); its face in each language with
// the mark and its reason where the text alone does not say it.
QJsonObject unitJson(const actions::UnitView& unit);
QJsonObject wallJson(const actions::WallView& wall);
// What a page showing `shown` needs to show `now`: the units whose view
// changed (unitJson each, possibly none), or nothing when only the whole wall
// will do (another size, name or order of units).
std::optional<QJsonArray> changedUnitsJson(const actions::WallView& shown, const actions::WallView& now);
QJsonObject sourceJson(const actions::SourceView& source);
QJsonObject progressJson(const actions::ProgressView& progress);
QJsonObject journalEntryJson(const actions::JournalEntry& entry);
QJsonArray journalJson(const QList<actions::JournalEntry>& entries);

// "done", "error" (the plan's own stop) or "stopped" (dropped by a stop or the link).
QString outcomeName(PlanOutcome outcome);

QByteArray compact(const QJsonObject& object);

}  // namespace qv::web
