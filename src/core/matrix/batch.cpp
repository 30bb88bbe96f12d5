/*
 * Builds the batch switching frames for the two matrices that accept one frame for a whole
 * selection. batchForm chooses the command byte, port, ID field and ID text from the current
 * signal's family and that family's list position. buildBatch then reads the ID, splits the output
 * indices into chunks of kMaxBatchPairs and writes one checksummed frame per chunk. Each frame is
 * echoed to the log only for the super administrator.
 */
#include "matrix/batch.h"

#include "matrix/row.h"

namespace qv::matrix {

namespace {

struct BatchForm {
    int command;
    PortId port;
    Field idField;
    QString idText;
};

std::optional<BatchForm> batchForm(const SwitchContext& ctx)
{
    const Family family = familyOfSignal(ctx.signalName);
    if (family == Family::Video && ctx.settings.pos(family) == kVideoBatchPosition)
        return BatchForm{0xA4, PortId::Video, Field::VideoId, ctx.settings.videoId};
    if (family == Family::Vga && ctx.settings.pos(family) == kVgaBatchPosition)
        return BatchForm{0xA0, PortId::RgbDvi, Field::VgaId, ctx.settings.vgaId};
    return std::nullopt;
}

// The VGA matrix's log line: every byte as two hex digits and a blank.
QString blankSeparatedEcho(const Bytes& b)
{
    QString line;
    for (int v : b)
        line += hex2(v) + u' ';
    return line;
}

}  // namespace

void buildBatch(Plan& plan, const SwitchContext& ctx, const QList<int>& outputIndices)
{
    const auto form = batchForm(ctx);
    if (!form || outputIndices.isEmpty())
        return;
    // When settingOrStop yields no ID, no frame at all is written.
    const auto id = settingOrStop(plan, form->idText, form->idField);
    if (!id)
        return;
    // With 70 outputs the loop sends three frames of 32, 32 and 6 pairs, whose length bytes are
    // 2n+2 = 66, 66 and 14.
    for (qsizetype first = 0; first < outputIndices.size(); first += kMaxBatchPairs) {
        const QList<int> part = outputIndices.mid(first, kMaxBatchPairs);
        Bytes frame{0x96, *id, 0x01, 2 * int(part.size()) + 2, form->command};
        for (int o : part)
            frame << o << ctx.channelPosition;
        frame << sum(frame, 1, int(frame.size()));
        plan.write(form->port, toWire(frame));
        if (ctx.link.superAdmin)
            plan.log(form->port == PortId::Video ? bytesEcho(frame) : blankSeparatedEcho(frame));
    }
}

}  // namespace qv::matrix
