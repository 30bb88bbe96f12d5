#include "matrix/family.h"

namespace qv::matrix {

Family familyOfSignal(const QString& s)
{
    if (s == u"VIDEO" || s == u"V1" || s == u"V2" || s == u"V3" || s == u"V4" || s == u"4IN1"
        || s.compare(u"YPbPr", Qt::CaseInsensitive) == 0)
        return Family::Video;
    if (s == u"RGB" || s == u"VGA" || s == u"RGBHV")
        return Family::Vga;
    if (s == u"DVI")
        return Family::Dvi;
    if (s == u"HDMI")
        return Family::Hdmi;
    if (s == u"SDI")
        return Family::Sdi;
    return Family::None;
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
