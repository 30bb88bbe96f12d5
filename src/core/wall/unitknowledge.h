#pragma once

#include <QString>

namespace qv::wall {

// Whether the matrix input a unit shows was switched for it.
enum class MatrixState {
    None,         // no matrix switch was meant (no linkage, no output, nothing sent yet)
    Switched,     // its switch command was handed to a port that reaches the matrix
    NotSwitched,  // it was meant, and did not go out (the reason says why)
    Unknown,      // the program cannot tell (a scene recall, a switch still to come)
};

// Why a unit's matrix input was not switched, or why its source is not known.
enum class KnowledgeReason {
    None,
    NetworkLink,    // the network link has no matrix control port
    VideoPortShut,  // the video matrix control port is not open
    RgbDviPortShut, // the RGB/DVI matrix control port is not open
    LinkageOff,     // the port's matrix linkage is off in the communication settings
    Stopped,        // the action stopped before the unit's matrix command
    CommandError,   // the action ended at its own error before the unit's matrix command
    Pending,        // its matrix command has not gone out yet
    SceneRecalled,  // the units hold the sources of a recalled scene
};

// What the program knows of one unit: only what it sent, and what it cannot know.
struct UnitKnowledge {
    QString text;    // the cell text of the last unit frame that went out (signal, DIP lines)
    QString source;  // that frame's signal type ("VIDEO"), a loop-through's "M3,1 VIDEO"; empty: none went out
    MatrixState matrix = MatrixState::None;
    KnowledgeReason reason = KnowledgeReason::None;
    int scene = 0;            // the scene last recalled, when that came after the last unit frame
    int matrixInput = 0;      // the input a browse or a cycle switched to it since; 0: none
    bool loopThrough = false; // the last frame made it show the chosen unit's signal, not its own input
    bool powerKnown = false;  // a power command was sent to it
    bool poweredOff = false;
    bool frozen = false;

    bool operator==(const UnitKnowledge&) const = default;
};

// How a grid draws one unit, the window's and the page's alike.
struct UnitFace {
    // The source, with the channel only when the matrix switched it ("RGB 5",
    // or the input a browse or a cycle switched); "Scene N" after a recall,
    // "Input N" marked not known when a browse or a cycle switched its output since.
    QString text;
    QString mark;    // "!" not switched, "?" not known; empty when the text says it all
    QString reason;  // why, for the tooltip or title; empty with no mark
    QString flag;    // "关"/"off" when powered off, "静止"/"still" when frozen
    bool operator==(const UnitFace&) const = default;
};
UnitFace unitFace(const UnitKnowledge& unit, bool english);

// Why, in the interface language ("矩阵未切换：…" / "Matrix not switched: …").
QString knowledgeReasonText(KnowledgeReason reason, int scene, bool english);

// "switched", "not-switched", "unknown", "none".
QString matrixStateName(MatrixState state);
// "on", "off", "unknown".
QString powerName(const UnitKnowledge& unit);
// The reason in plain English, for the journal ("network link has no matrix control port").
QString journalReason(KnowledgeReason reason);

}  // namespace qv::wall
