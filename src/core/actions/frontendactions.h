#pragma once

// What a front end other than the window's own controls (the remote control,
// the web panel) reaches: the operator's actions with explicit inputs, and
// views of what the window shows, with signals when they change. Every
// action goes through the one action layer, so the window, the room
// controller and a tablet see each other's actions live.

#include "actions/journalentry.h"
#include "actions/origin.h"
#include "link/frames.h"
#include "plan/sequencer.h"
#include "wall/unitknowledge.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <utility>

namespace qv::actions {

enum class SceneOp { Save, Recall, Show };

// How an action was taken up: queued as plan `id`, or refused before
// anything was queued (`id` 0) with a plain English reason such as
// "link closed", "program closing", "unknown signal type X".
struct Queued {
    PlanId id = 0;
    QString error;
    bool ok() const { return id != 0; }
};

enum class LinkState {
    Closed,        // never opened, or closed by the operator
    Connecting,    // a network connect under way
    Open,
    Lost,          // went away; not being reopened
    Reconnecting,  // went away; being reopened on its own
};
// "closed", "connecting", "open", "lost", "reconnecting".
QString linkStateName(LinkState state);

// One unit of the wall as the window's grid shows it (columns and rows from 1).
struct UnitView {
    int column = 1;
    int row = 1;
    QString text;             // the cell's face text in the interface language (see wall::unitFace)
    bool poweredOff = false;  // the last power command this program sent it was off
    bool frozen = false;      // the last command it was sent was "画面静止"
    wall::UnitKnowledge knowledge = {};  // what the text and the flags come from
    bool operator==(const UnitView&) const = default;
};

struct WallView {
    int rows = 0;
    int columns = 0;
    QList<UnitView> units;  // every unit, columns left to right, rows top to bottom within a column
    QString name = {};      // the wall's name, as the system configuration gives it
};

struct SourceView {
    QStringList signalTypes;  // the unit model's signal types, as the signal-type box offers them
    QString signalType;       // what the signal-type box shows now
    QStringList channels;     // the matrix input box's entries for that type (1 to 99, names where given)
    // The entries the box would offer for each of signalTypes, in that order,
    // so that a front end picking another type shows that type's names.
    QList<QStringList> channelsByType;
    int channel = 1;          // the entry it shows, from 1; 0 when the text is typed
    QString channelText;      // the text it shows
    bool linkage = false;     // the window's "矩阵联动"
};

struct ProgressView {
    bool busy = false;
    PlanId id = 0;         // the plan under way
    QString action;        // what it is: "execute 1,1:3,2 RGB 1", "scene recall 5", ...
    QString origin;        // who asked for it
    qint64 msLeft = 0;     // nominal time still to wait
    qint64 msTotal = 0;    // nominal time of the whole plan
    int queued = 0;        // plans waiting behind it
};

class FrontEndActions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "执行" for a block: the signal type is matched without case among the
    // model's types; channel is the matrix input box's entry (1 to 99,
    // whatever name it carries); the window's linkage and matrix settings apply.
    virtual Queued execute(const Selection& selection, const QString& signalType, int channel, Origin origin) = 0;
    // Scene n (1 to 16), with the window's send order and switches.
    virtual Queued scene(SceneOp op, int n, Origin origin) = 0;
    // D5 11 FF 10 01/00 AA to the whole wall.
    virtual Queued power(bool on, Origin origin) = 0;
    // One unit command (0 to 255 each) to the given block; front-end
    // addressing and the one-shot override do not apply.
    virtual Queued unitCommand(const Selection& selection, int command, int value, Origin origin) = 0;
    // The progress display's stop: what plays and what waits is dropped.
    virtual void stop(Origin origin) = 0;
    // Drops one action still waiting (its asker left); one already playing goes on.
    virtual bool cancel(PlanId id) = 0;
    // Wrong tokens from `peer` (`times` of them within a minute): journaled and
    // logged, the token never.
    virtual void loginRefused(Origin origin, const QString& peer, int times = 1) = 0;

    virtual WallView wall() const = 0;
    // Only the rows and columns of wall(), for checks that need no unit's text.
    virtual WallSize wallSize() const = 0;
    virtual SourceView source() const = 0;
    virtual QStringList sceneNames() const = 0;  // the 16 names, scene 1 first
    virtual LinkState linkState() const = 0;
    virtual ProgressView progress() const = 0;
    // The last n journal entries, oldest first.
    virtual QList<JournalEntry> journalTail(int n) const = 0;
    virtual int language() const = 0;  // 0 Chinese, else English

    // The client whose request is being taken up (see AskingClient); empty
    // for the window and the timed functions. Its actions' journal lines name it.
    const ClientIdentity& askingClient() const { return askingClient_; }

Q_SIGNALS:
    void wallChanged();
    void sourceChanged();
    void sceneNamesChanged();
    // The scene list now shows scene n (an action chose it).
    void sceneChosen(int n);
    void linkStateChanged(qv::actions::LinkState state);
    void progressChanged();
    // Every queued action ends exactly once. outcome: Played ("done"),
    // Stopped (its own error, message says which) or Dropped (stopped; message says why).
    void actionEnded(qv::PlanId id, qv::PlanOutcome outcome, const QString& message);
    void journalAppended(const qv::actions::JournalEntry& entry);
    void languageChanged(int language);

private:
    friend class AskingClient;
    ClientIdentity askingClient_;
};

// While it lives, what is asked of the action layer is asked by `client`:
// a front end holds one around the calls it makes for a client's request.
class AskingClient {
public:
    AskingClient(FrontEndActions& actions, ClientIdentity client)
        : actions_(actions)
        , previous_(std::exchange(actions.askingClient_, std::move(client)))
    {
    }
    ~AskingClient() { actions_.askingClient_ = std::move(previous_); }
    AskingClient(const AskingClient&) = delete;
    AskingClient& operator=(const AskingClient&) = delete;

private:
    FrontEndActions& actions_;
    ClientIdentity previous_;
};

}  // namespace qv::actions
