#pragma once

#include <QString>

namespace qv::matrix {

enum class Family { None, Video, Vga, Dvi, Hdmi, Sdi };

inline constexpr Family kFamilies[] = {Family::Video, Family::Vga, Family::Dvi, Family::Hdmi, Family::Sdi};

// The family a signal-type name switches: video names "VIDEO", "V1".."V4",
// "4IN1" and "YPbPr" (the last without case); "RGB", "VGA", "RGBHV"; "DVI";
// "HDMI"; "SDI". Any other name switches no matrix.
Family familyOfSignal(const QString& signalName);

QString familyName(Family family);  // "video", "vga", "dvi", "hdmi", "sdi"

}  // namespace qv::matrix
