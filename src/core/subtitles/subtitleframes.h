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

// The subtitle box's text with its line breaks as the units get them (CR LF).
QString memoText(const QString& text);

// Length of the text as the subtitle box counts it against kMemoLimitBytes,
// in bytes of the local code page: ASCII 1, a Chinese character 2, a line
// break 2 (CR LF, or a bare LF that becomes one). Characters outside GBK
// count 2 per UTF-16 unit, so that a text within the limit always fits the
// ten frames the summary can describe.
int memoLength(const QString& text);

// How many characters of `inserted` fit beside `rest` within the limit,
// never cutting a character (a surrogate pair or CR LF) in two.
qsizetype fittingPrefix(const QString& rest, const QString& inserted, int limit = kMemoLimitBytes);

// The plan of the subtitle window's "应用" for the text (lines separated by
// CR LF): one 15-byte text frame per 12-byte chunk, each followed by 500 ms,
// then the summary frame. Every frame is written to the wall port on a serial
// link, or sent as one message on a network link (when a network client
// exists), and always logged as "37,00,41,...". A text of more than ten
// chunks stops the plan before anything is sent.
void buildSubtitleText(Plan& plan, const WallLink& link, const QString& text);

// "字幕同步": D5 55 55 55 FF 55 through the 6-byte sender.
void buildSubtitleSync(Plan& plan, const WallLink& link);

// The setting commands of the subtitle window, sent to the selection with the
// position of the choice as value.
namespace cmd {
inline constexpr int Switch = 0x61;      // 关, 开
inline constexpr int Size = 0x62;        // 小, 中, 大
inline constexpr int Position = 0x63;    // 下, 上
inline constexpr int Colour = 0x64;      // 白, 红, 绿, 蓝
inline constexpr int Background = 0x65;  // 关, 低, 中, 高
inline constexpr int Mode = 0x66;        // 静止, 滚动
}  // namespace cmd

}  // namespace qv::subtitles
