/*
 * Turns endpoint arrivals into printed lines and wall state. On the wall role each stream gets its
 * own decoder and silence timer in streams_. Decoded items are applied to the wall state and
 * printed, and any item that queryReply answers gets a reply sent back on the same endpoint and
 * stream. Matrix roles are only captured, as hex and printable text in 16-byte lines. A partial
 * frame is flushed after kSilenceMs without bytes, or when its stream reports "disconnected",
 * which also drops that stream's state.
 */
#include "simulator.h"

#include "sim/queryreply.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qv::sim {

namespace {

QString hexText(const QByteArray& bytes)
{
    // Upper-case hex pairs separated by spaces: bytes 0x0A 0xFF give "0A FF".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString printableText(const QByteArray& bytes)
{
    QString s;
    // Bytes from 0x80 up fail either the lower bound (as negative chars where char is signed) or
    // the upper one, so only ASCII 0x20 to 0x7E show and everything else becomes a dot.
    for (char c : bytes)
        s += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar(u'.');
    return s;
}

QString kindName(Decoded::Kind k)
{
    switch (k) {
    case Decoded::Kind::Unit: return QStringLiteral("unit");
    case Decoded::Kind::ColourTable: return QStringLiteral("colour-table");
    case Decoded::Kind::IdentCode: return QStringLiteral("ident-code");
    case Decoded::Kind::SoftAddress: return QStringLiteral("soft-address");
    case Decoded::Kind::SubtitleText: return QStringLiteral("subtitle-text");
    case Decoded::Kind::SubtitleSummary: return QStringLiteral("subtitle-summary");
    case Decoded::Kind::Undecodable: return QStringLiteral("undecodable");
    }
    return {};
}

// Noise on a line can run to megabytes: it goes out in lines of this many bytes.
constexpr qsizetype kBytesPerLine = 16;

// Where a line's bytes stand in a longer run: "bytes 17–32 of 40".
QString runPart(qsizetype first, qsizetype count, qsizetype total)
{
    // first is 0-based; the range shown is 1-based and inclusive.
    return QStringLiteral("bytes %1–%2 of %3").arg(first + 1).arg(first + count).arg(total);
}

}  // namespace

Simulator::Simulator(int rows, int columns, const QString& model, bool json, QTextStream& out, QObject* parent)
    : QObject(parent)
    , wall_(rows, columns, model)
    , json_(json)
    , out_(out)
{
    // now() measures from here, so every printed time counts milliseconds since the simulator was
    // made.
    clock_.start();
}

void Simulator::line(const QString& text)
{
    out_ << text << '\n';
    // Flushed per line, so a script reading a pipe sees each frame as it happens rather than when
    // a buffer fills.
    out_.flush();
}

void Simulator::attach(Endpoint* endpoint, const QString& role)
{
    // Wall endpoints keep the stream name and the endpoint, which the per-stream decoder and the
    // replies need. Other roles drop the stream name, so arrivals from several peers print under
    // the one role.
    if (role == QLatin1String("wall")) {
        connect(endpoint, &Endpoint::arrived, this,
                [this, endpoint](const QString& stream, const QByteArray& bytes) { wallBytes(endpoint, stream, bytes); });
    } else {
        connect(endpoint, &Endpoint::arrived, this,
                [this, role](const QString&, const QByteArray& bytes) { capture(role, bytes); });
    }
    connect(endpoint, &Endpoint::event, this,
            [this, role](const QString& stream, const QString& what) { note(role, stream, what); });
}

void Simulator::printListening(const QString& role, const Endpoint& endpoint)
{
    const QString where = endpoint.where();
    if (json_) {
        line(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("listen"), role},
                                                         {where.section(u' ', 0, 0), where.section(u' ', 1)}})
                                   .toJson(QJsonDocument::Compact)));
    } else {
        line(QStringLiteral("listen %1 %2").arg(role, where));
    }
}

void Simulator::printReady()
{
    line(json_ ? QStringLiteral("{\"ready\":true}") : QStringLiteral("ready"));
}

void Simulator::printState()
{
    if (json_) {
        line(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("state"), wall_.toJson()}}).toJson(QJsonDocument::Compact)));
    } else {
        // The report is written as it comes, with no newline added.
        out_ << wall_.report();
        out_.flush();
    }
}

void Simulator::wallBytes(Endpoint* endpoint, const QString& stream, const QByteArray& bytes)
{
    // operator[] makes the stream's entry on its first bytes; the entry lasts until a
    // "disconnected" event erases it.
    Stream& s = streams_[stream];
    if (!s.silence) {
        s.silence = std::make_unique<QTimer>();
        s.silence->setSingleShot(true);
        s.silence->setInterval(kSilenceMs);
        // The timer captures the name, not the entry, and looks the stream up again when it fires.
        connect(s.silence.get(), &QTimer::timeout, this, [this, stream] { wallSilent(stream); });
    }
    const QList<Decoded> items = s.decoder.feed(bytes);
    // Printed before answering, so each reply line follows the frame it answers.
    printDecoded(items);
    answerQueries(endpoint, stream, items);
    // Each arrival that leaves bytes pending restarts the timer, so the flush comes only after 100
    // ms with nothing arriving; a completed frame stops it.
    if (s.decoder.hasPending())
        s.silence->start();
    else
        s.silence->stop();
}

void Simulator::answerQueries(Endpoint* endpoint, const QString& stream, const QList<Decoded>& items)
{
    for (const Decoded& d : items) {
        const auto reply = queryReply(d);
        if (!reply)
            continue;
        endpoint->send(stream, *reply);
        if (json_) {
            line(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("t"), now()},
                                                             {QStringLiteral("port"), QStringLiteral("wall")},
                                                             {QStringLiteral("reply"), hexText(*reply)}})
                                       .toJson(QJsonDocument::Compact)));
        } else {
            // Time right-aligned in 11 columns with 3 decimals, the port name left-aligned in 6,
            // then the reply in hex.
            line(QStringLiteral("%1  %2  %3  reply").arg(now(), 11, 'f', 3).arg(QStringLiteral("wall"), -6).arg(hexText(*reply)));
        }
    }
}

void Simulator::wallSilent(const QString& stream)
{
    // The stream may already be gone, erased by note() on disconnect.
    auto it = streams_.find(stream);
    if (it != streams_.end())
        printDecoded(it->second.decoder.flush());
}

void Simulator::printDecoded(const QList<Decoded>& items)
{
    for (const Decoded& d : items) {
        // Applied once per item; the meaning it returns is repeated on every line the item is cut
        // into.
        const QString meaning = wall_.apply(d);
        const bool undecodable = d.kind == Decoded::Kind::Undecodable;
        const qsizetype total = d.bytes.size();
        // Frames are short; only undecodable runs are cut, each line saying how many bytes there were.
        const qsizetype step = undecodable ? kBytesPerLine : total;
        // A 40-byte undecodable run prints three lines (bytes 1–16, 17–32, 33–40), while a frame
        // of any length prints one. An item with no bytes prints nothing.
        for (qsizetype first = 0; first < total; first += step) {
            const QByteArray part = d.bytes.mid(first, step);
            if (json_) {
                QJsonObject o{{QStringLiteral("t"), now()},
                              {QStringLiteral("port"), QStringLiteral("wall")},
                              {QStringLiteral("bytes"), hexText(part)},
                              {QStringLiteral("kind"), kindName(d.kind)},
                              {QStringLiteral("meaning"), meaning}};
                if (undecodable) {
                    o.insert(QStringLiteral("first"), first + 1);
                    o.insert(QStringLiteral("length"), total);
                }
                line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
            } else {
                // No suffix for a frame, " (10 bytes)" for an undecodable run of 16 bytes or
                // fewer, otherwise its range such as " (bytes 17–32 of 40)".
                const QString count = !undecodable        ? QString()
                                      : total <= step ? QStringLiteral(" (%1 bytes)").arg(total)
                                                      : QStringLiteral(" (%1)").arg(runPart(first, part.size(), total));
                line(QStringLiteral("%1  %2  %3  %4")
                         .arg(now(), 11, 'f', 3)
                         .arg(QStringLiteral("wall"), -6)
                         .arg(hexText(part), meaning + count));
            }
        }
    }
}

void Simulator::capture(const QString& role, const QByteArray& bytes)
{
    const qsizetype total = bytes.size();
    // first and length (JSON) or the range (text) appear only when the arrival held more than 16
    // bytes.
    for (qsizetype first = 0; first < total; first += kBytesPerLine) {
        const QByteArray part = bytes.mid(first, kBytesPerLine);
        const bool cut = total > kBytesPerLine;
        if (json_) {
            QJsonObject o{{QStringLiteral("t"), now()},
                          {QStringLiteral("port"), role},
                          {QStringLiteral("bytes"), hexText(part)},
                          {QStringLiteral("text"), printableText(part)}};
            if (cut) {
                o.insert(QStringLiteral("first"), first + 1);
                o.insert(QStringLiteral("length"), total);
            }
            line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
        } else {
            line(QStringLiteral("%1  %2  %3  |%4|%5")
                     .arg(now(), 11, 'f', 3)
                     .arg(role, -6)
                     .arg(hexText(part), printableText(part),
                          cut ? QStringLiteral("  (%1)").arg(runPart(first, part.size(), total)) : QString()));
        }
    }
}

void Simulator::note(const QString& role, const QString& stream, const QString& what)
{
    if (json_) {
        QJsonObject o{{QStringLiteral("t"), now()},
                      {QStringLiteral("port"), role},
                      {QStringLiteral("peer"), stream},
                      {QStringLiteral("event"), what}};
        line(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    } else {
        line(QStringLiteral("%1  %2  # %3 %4").arg(now(), 11, 'f', 3).arg(role, -6).arg(stream, what));
    }
    // Flushes what the stream had pending, then erases it with its timer, so a later stream of
    // that name starts with a fresh decoder.
    if (what == QLatin1String("disconnected")) {
        auto it = streams_.find(stream);
        if (it != streams_.end()) {
            printDecoded(it->second.decoder.flush());
            streams_.erase(it);
        }
    }
}

}  // namespace qv::sim
