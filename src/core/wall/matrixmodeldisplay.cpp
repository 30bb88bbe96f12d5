/*
 * Picks which matrix protocol list's text the model display shows. The signal name is mapped to a
 * matrix family, with "AV" forced to video, and the loop-through refresh puts the VGA list ahead
 * of that for "RGBHV".
 */
#include "wall/matrixmodeldisplay.h"

namespace qv::wall {

using matrix::Family;

std::optional<QString> matrixModelText(const QString& signalName, const matrix::MatrixSettings& settings,
                                       bool withSdi)
{
    Family family = matrix::familyOfSignal(signalName);
    // Overrides whatever family familyOfSignal gives for "AV", None included, so "AV" always
    // reaches the video list.
    if (signalName == u"AV")
        family = Family::Video;
    if (family == Family::None || (family == Family::Sdi && !withSdi))
        return std::nullopt;
    return settings.listText(family);
}

std::optional<QString> loopThroughMatrixModelText(const QString& mainSignalText, const QString& loopThroughSignal,
                                                  const matrix::MatrixSettings& settings)
{
    if (loopThroughSignal == u"RGBHV")
        return settings.listText(Family::Vga);
    return matrixModelText(mainSignalText, settings, false);
}

}  // namespace qv::wall
