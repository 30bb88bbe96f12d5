#pragma once

#include <QString>

namespace qv::matrix {

enum class Family { None, Video, Vga, Dvi, Hdmi, Sdi };

inline constexpr Family kFamilies[] = {Family::Video, Family::Vga, Family::Dvi, Family::Hdmi, Family::Sdi};

// The family a signal-type name switches, from the signal-name table
// (matrix/signalnames.h); a name without a row switches no matrix.
Family familyOfSignal(const QString& signalName);

QString familyName(Family family);  // "video", "vga", "dvi", "hdmi", "sdi"

}  // namespace qv::matrix
