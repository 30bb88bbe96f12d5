#pragma once

// The preset tables: one row per protocol that stores presets, a few lines
// each over PresetWriter, one file per family.

#include "matrix/row.h"

namespace qv::matrix {

// B rows go with the video and other-preset operations, S rows with the
// signal-dependent ones; None marks a protocol without that command.
enum class Step { None, B, S };

// When a command is sent: Family is the family's own rule ("VIDEO" for video
// B rows, a video name for video S rows, "RGB", "DVI", "HDMI"); Any ignores
// the signal type.
enum class When { Family, Any };

struct PresetSide {
    Step step;
    When when = When::Family;
};

// Video and RgbDvi are the matrix ports. VideoNet and RgbDviNet use that port
// on a serial wall link and the network link on a network one.
enum class PresetPort { Video, RgbDvi, VideoNet, RgbDviNet };

class PresetWriter {
public:
    PresetWriter(Plan& plan, const SwitchContext& ctx, Family family, PresetPort port, bool save, int scene);

    const bool save;
    const int n;  // the scene number

    // The save or the recall form of the protocol's one marker.
    QString word(const char* saveWord, const char* recallWord) const;
    int marker(int saveByte, int recallByte) const;

    QString nText() const { return dec(n); }     // n
    QString nn() const { return decPad(n, 2); }  // "05"
    QString nnn() const { return decPad(n, 3); } // "005"
    int cl() const;  // the matrix input channel c (position + 1), low byte
    int ch() const;  // and bits 8 and up

    QString idText() const { return row_.idText(); }
    // The family's ID as a number; nullopt after a Stop naming the field.
    std::optional<int> id() { return row_.id(); }

    void bytes(const Bytes& b);
    void text(const QString& ascii);
    void pause(int ms) { row_.pause(ms); }

private:
    void send(const QByteArray& wire, const QString& echo);

    // The switch rows' helper, for the family's ID and its conversion; a
    // preset has no output or input, so those stay 0 and 1.
    Row row_;
    const SwitchContext& ctx_;
    Plan& plan_;
    PresetPort port_;
};

struct PresetRow {
    int position;      // list position, or -1 for a row matched by text
    const char* text;  // the list text the row is matched by (position -1)
    PresetPort port;
    PresetSide save;
    PresetSide recall;
    void (*build)(PresetWriter& w);
    bool cycle = false;  // also recalled by the scene cycle
};

std::span<const PresetRow> videoPresetRows();
std::span<const PresetRow> vgaPresetRows();
std::span<const PresetRow> dviPresetRows();
std::span<const PresetRow> hdmiPresetRows();

// Shapes several families share.
void preset96(PresetWriter& w, int k);         // 96 id 11|15 k 00 n S
void presetF2(PresetWriter& w, bool withId);   // F2 00 n 28 (id|00) 04|00 00 X
void presetFF06(PresetWriter& w);              // FF id 06 02|01 n AA
void presetBB06(PresetWriter& w);              // BB 06 02|01 n 00 00 00 S
void presetChannel(PresetWriter& w);           // FF cl ch 16|17 n 01 01 S
void presetFlowvia(PresetWriter& w, const char* head);  // head ID SF|RF nn "00NT"

}  // namespace qv::matrix
