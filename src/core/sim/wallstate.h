#pragma once

#include "sim/framedecoder.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace qv::sim {

// What one display unit remembers of the frames it took.
struct UnitState {
    struct Scene {
        std::optional<bool> power;
        int source = -1;
        bool frozen = false;
    };
    std::optional<bool> power;  // unknown until told
    int source = -1;            // signal code; -1 unknown
    bool frozen = false;
    int sceneSaved = 0;  // last scene numbers; 0 none yet
    int sceneRecalled = 0;
    int sceneShown = 0;
    QMap<int, int> settings;     // every other command: its last value
    QMap<int, int> colourTable;  // the C6 commands: their last value
    QMap<int, Scene> scenes;     // what a recall brings back

    bool operator==(const UnitState& o) const
    {
        return power == o.power && source == o.source && frozen == o.frozen && sceneSaved == o.sceneSaved
            && sceneRecalled == o.sceneRecalled && sceneShown == o.sceneShown && settings == o.settings
            && colourTable == o.colourTable;
    }
};

// A simulated wall of rows x columns units. Every unit decides for itself
// whether a frame's start/end range holds it: columns and rows between those
// of the start and end address; 0xEE..0xFF (front end) reaches every unit.
class WallState {
public:
    // model: the unit model whose names the signal codes are shown with.
    WallState(int rows, int columns, QString model = QStringLiteral("EBONY"));

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const UnitState& unit(int column, int row) const;

    // Takes the frame in and says what it meant, e.g.
    // "units 1,1–3,2: source 2 (RGB)" (column,row).
    QString apply(const Decoded& frame);

    int identCode() const { return identCode_; }  // last v of D5 55 55 55 v 55; -1 none
    struct SoftAddress {
        int id1, id2, row, column;
    };
    const QList<SoftAddress>& softAddresses() const { return softAddresses_; }
    const QString& subtitle() const { return subtitle_; }  // the last complete text
    int subtitleCount() const { return subtitleCount_; }     // complete texts taken

    // The state as a grid for people, and as JSON for scripts.
    QString report() const;
    QJsonObject toJson() const;

private:
    UnitState& at(int column, int row) { return units_[(row - 1) * columns_ + (column - 1)]; }
    QString applyUnitFrame(const Decoded& f, bool colourTable);
    QString applySubtitleText(const Decoded& f);
    QString applySubtitleSummary(const Decoded& f);

    int rows_;
    int columns_;
    QString model_;
    QList<UnitState> units_;
    int identCode_ = -1;
    QList<SoftAddress> softAddresses_;
    struct Chunk {
        QByteArray text;  // 12 text bytes in text order
        int checksum = 0;
    };
    QMap<int, Chunk> chunks_;  // by offset, until the summary
    QString subtitle_;
    int subtitleCount_ = 0;
};

// "12 34" → "units 1,2–3,4"-style range text, "whole wall", "front end (all units)" ...
QString rangeText(int start, int end);

}  // namespace qv::sim
