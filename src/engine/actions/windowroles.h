#pragma once

// What the action layer reads of the window's parts at the moment an action
// runs. Each part implements its role; the layer never sees a widget.

#include "actions/frontendactions.h"
#include "wall/execute.h"
#include "wall/unitmodels.h"

namespace qv {

// Every input of "执行" that is not a setting: the block, the source panel's
// boxes as the button that ran it reads them, and the main "矩阵联动".
struct ExecuteRequest {
    wall::ExecuteOrigin button = wall::ExecuteOrigin::MainButton;
    Selection selection;
    QString signalText;
    int signalPosition = -1;  // -1: typed, no entry picked
    QString channelText;
    int channelPosition = -1;
    QString v2Text = QStringLiteral("1");
    QString v3Text = QStringLiteral("1");
    QString v4Text = QStringLiteral("1");
    QString normalSignalText;
    QString normalChannelText;
    QString toolbarCaption;
    QString toolbarChannelText;
    int toolbarChannelPosition = -1;
    bool linkage = false;
};

// The source panel: the signal types and channels it offers and the boxes
// an execute from elsewhere keeps as they are.
class SourceChoices {
public:
    virtual ~SourceChoices() = default;
    virtual actions::SourceView view() const = 0;
    virtual wall::ModelViews models() const = 0;
    // The matrix input box's entries once `signalType` is chosen.
    virtual QStringList channelsFor(const QString& signalType) const = 0;
    // "执行" as the main button runs it with this signal-type entry and
    // channel entry (positions from 0), the panel's other boxes as they stand.
    virtual ExecuteRequest requestFor(const Selection& selection, int signalPosition, int channelPosition) const = 0;
};

// The system configuration as last stored, saved on the operator's behalf
// by every execute and every signal type picked.
class SystemConfiguration {
public:
    virtual ~SystemConfiguration() = default;
    virtual void save() = 0;
    // An execute's save: cfg.ini may have it once what plays has ended.
    virtual void saveAfterPlay() { save(); }
};

}  // namespace qv
