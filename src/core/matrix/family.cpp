/*
 * Maps signal-type names to matrix families through the signal-name table, and families to
 * lowercase names. An unknown name gives Family::None, which is named "none".
 */
#include "matrix/family.h"

#include "matrix/signalnames.h"

namespace qv::matrix {

Family familyOfSignal(const QString& name)
{
    const SignalName* row = signalName(name);
    return row ? row->family : Family::None;
}

QString familyName(Family family)
{
    switch (family) {
    case Family::Video: return QStringLiteral("video");
    case Family::Vga: return QStringLiteral("vga");
    case Family::Dvi: return QStringLiteral("dvi");
    case Family::Hdmi: return QStringLiteral("hdmi");
    case Family::Sdi: return QStringLiteral("sdi");
    case Family::None: break;
    }
    return QStringLiteral("none");
}

}  // namespace qv::matrix
