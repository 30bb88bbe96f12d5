// Whatever a remote client sends: cutting it into lines and reading each one
// never crashes, no line outgrows the limit, the lines and the empty lines are
// those of a plain byte-by-byte split however the bytes arrive, and every line
// is either a command within its ranges or a refusal that fits on one
// printable reply line.
#include "control/controlcommand.h"
#include "control/linebuffer.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void checkCommand(const qv::control::Command& c, qv::control::WallSize wall)
{
    using qv::control::Verb;
    switch (c.verb) {
    case Verb::SceneSave:
    case Verb::SceneRecall:
    case Verb::SceneShow:
        check(c.scene >= 1 && c.scene <= qv::control::kMaxScene);
        break;
    case Verb::Execute:
    case Verb::Frame:
        check(c.selection.left >= 1 && c.selection.left <= c.selection.right && c.selection.right <= wall.columns);
        check(c.selection.top >= 1 && c.selection.top <= c.selection.bottom && c.selection.bottom <= wall.rows);
        if (c.verb == Verb::Execute) {
            check(c.channel >= 1 && c.channel <= qv::control::kMaxChannel);
            check(!c.signalType.isEmpty() && c.signalType.size() <= 16);
        } else {
            check(c.command >= 0 && c.command <= 255 && c.value >= 0 && c.value <= 255);
            check(!qv::control::isGuardedCommand(c.command));
        }
        break;
    case Verb::Auth:
        check(!c.token.isEmpty());
        break;
    case Verb::PowerOn:
    case Verb::PowerOff:
    case Verb::Stop:
    case Verb::Status:
        break;
    }
}

// The lines and the count of empty lines (the LF of a CR LF aside) up to the last line end.
void splitPlainly(const QByteArray& bytes, QList<QByteArray>* lines, int* empty)
{
    QByteArray line;
    bool afterCR = false;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (!line.isEmpty())
            lines->append(line);
        else if (c == '\r' || !afterCR)
            ++*empty;
        afterCR = c == '\r';
        line.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte sets the wall, the second how the rest arrives (pieces of 1 to 64 bytes).
    const qv::control::WallSize wall{data[0] % 16, (data[0] / 16) % 16};
    const size_t piece = 1 + data[1] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    constexpr int kLimit = 256;  // small, so that overflows happen often
    qv::control::LineBuffer buffer(kLimit);
    QList<QByteArray> lines;
    int empty = 0;
    for (qsizetype pos = 0; pos < bytes.size() && !buffer.overflowed(); pos += qsizetype(piece)) {
        buffer.append(bytes.mid(pos, qsizetype(piece)));
        while (const auto line = buffer.takeLine()) {
            lines << *line;
            check(!line->isEmpty() && line->size() <= kLimit);
            check(!line->contains('\r') && !line->contains('\n'));
            if (qv::control::isBlank(*line))
                continue;
            const qv::control::Parsed p = qv::control::parseLine(*line, wall);
            if (p.command) {
                check(p.error.isEmpty());
                checkCommand(*p.command, wall);
            } else {
                const QByteArray reply = qv::control::reply::error(p.error);
                check(reply.size() < 200);
                for (char c : reply)
                    check(c >= 0x20 && c < 0x7F);
            }
        }
        empty += buffer.takeEmptyLines();
    }
    if (!buffer.overflowed()) {
        QList<QByteArray> plainLines;
        int plainEmpty = 0;
        splitPlainly(bytes, &plainLines, &plainEmpty);
        check(lines == plainLines && empty == plainEmpty);
    }
    return 0;
}
