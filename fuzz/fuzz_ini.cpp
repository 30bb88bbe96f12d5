// Whatever bytes cfg.ini holds: reading never crashes, reading then writing
// gives the same bytes, and a value written can be read back.
#include "config/inidocument.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qv::IniDocument doc = qv::IniDocument::parse(bytes);
    if (doc.serialize() != bytes)
        std::abort();
    (void)doc.value(QStringLiteral("config"), QStringLiteral("row"));
    (void)doc.entries(QStringLiteral("Matrixinput"));
    doc.setValue(QStringLiteral("setting"), QStringLiteral("信号类型"), QStringLiteral("RGB"));
    doc.setValue(QStringLiteral("fuzz"), QStringLiteral("k"), QStringLiteral("v"));
    const qv::IniDocument again = qv::IniDocument::parse(doc.serialize());
    // A GBK file may not hold every character; the ASCII value always survives.
    if (again.value(QStringLiteral("fuzz"), QStringLiteral("k")) != QStringLiteral("v"))
        std::abort();
    return 0;
}
