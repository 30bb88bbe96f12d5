#pragma once

#include "link/senders.h"

#include <QByteArray>
#include <QString>

namespace qv::subtitles {

inline constexpr int kChunkBytes = 12;
// The summary frame has room for the checks of ten chunks.
inline constexpr int kMaxChunks = 10;
inline constexpr int kTextFramePauseMs = 500;
// What the subtitle box accepts, in bytes of the local code page (GBK).
inline constexpr int kMemoLimitBytes = 60;

// The text as the units take it: UTF-16, high byte first, two bytes per code unit.
QByteArray textBytes(const QString& text);

// Length of the text in the local code page: a Chinese character and a
// CR LF line break count 2, ASCII 1. The subtitle box refuses more than
// kMemoLimitBytes.
int localCodePageLength(const QString& text);

// The plan of the subtitle window's "应用" for the text (lines separated by
// CR LF): one 15-byte text frame per 12-byte chunk, each followed by 500 ms,
// then the summary frame. Every frame is written to the wall port on a serial
// link, or sent as one message on a network link (when a network client
// exists), and always logged as "37,00,41,...". A text of more than ten
// chunks stops the plan before anything is sent.
void buildSubtitleText(Plan& plan, const WallLink& link, const QString& text);

}  // namespace qv::subtitles
