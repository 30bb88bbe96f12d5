/*
 * Fake transports record every open, close and write in one shared journal and follow a per-name
 * script for failures. Serial fakes open at once; TCP fakes finish opening on a queued call. Line
 * loss is likewise reported from the event loop. The factory gives each new fake its script and
 * keeps a QPointer to it under the port name or host. It can also filter the journal by verb.
 */
#include "recordingtransport.h"

#include "plan/plan.h"

namespace qv::test {

RecordingTransport::RecordingTransport(QString name, QString kind, TransportScript script, QStringList* journal)
    : name_(std::move(name))
    , kind_(std::move(kind))
    , script_(std::move(script))
    , journal_(journal)
{
}

void RecordingTransport::note(const QString& event)
{
    // With a null journal, nothing is recorded.
    if (journal_)
        journal_->append(event);
}

bool RecordingTransport::open()
{
    // Counted before any check, so refused and failed attempts count too.
    ++openCount;
    // An Opening or Open fake refuses a second open and keeps its state.
    if (state_ != State::Closed) {
        error_ = QStringLiteral("already open");
        note(QStringLiteral("open-refused ") + name_);
        return false;
    }
    // A scripted failure leaves the state Closed and is reported only through the return value and
    // errorString, with no failed signal.
    if (script_.openFails) {
        error_ = script_.openError;
        note(QStringLiteral("open-failed ") + name_);
        return false;
    }
    note(QStringLiteral("open ") + name_);
    // Only a serial fake that is not scripted to wait is Open on return; every other successful
    // open passes through Opening.
    if (kind_ == QLatin1String("serial") && !script_.openWaits) {
        state_ = State::Open;
        return true;
    }
    // A connection takes a loop turn at least, as a real one does.
    state_ = State::Opening;
    if (!script_.openWaits)
        QMetaObject::invokeMethod(this, [this] { finishOpen(true); }, Qt::QueuedConnection);
    return true;
}

void RecordingTransport::finishOpen(bool ok, const QString& reason, Failure kind)
{
    // Ignored unless an open is pending, so a queued finish after close, or a second finishOpen,
    // changes nothing.
    if (state_ != State::Opening)
        return;
    if (ok) {
        state_ = State::Open;
        note(QStringLiteral("opened ") + name_);
        Q_EMIT opened();
    } else {
        state_ = State::Closed;
        error_ = reason;
        failure_ = kind;
        note(QStringLiteral("open-failed ") + name_);
        Q_EMIT failed(reason);
    }
}

bool RecordingTransport::close()
{
    ++closeCount;
    note(QStringLiteral("close ") + name_);
    // The fake is Closed even when the script makes close fail.
    state_ = State::Closed;
    if (script_.closeFails) {
        error_ = script_.closeError;
        return false;
    }
    return true;
}

bool RecordingTransport::write(const QByteArray& bytes)
{
    // A write while Opening is refused, just as while Closed.
    if (state_ != State::Open) {
        error_ = QStringLiteral("not open");
        note(QStringLiteral("write-refused ") + name_);
        return false;
    }
    if (script_.writeFails) {
        error_ = script_.writeError;
        note(QStringLiteral("write-failed ") + name_);
        return false;
    }
    writes.append(bytes);
    note(QStringLiteral("write %1 %2").arg(name_, hexSpaced(bytes)));
    return true;
}

void RecordingTransport::inject(const QByteArray& block)
{
    Q_EMIT received(block);
}

void RecordingTransport::loseLine(const QString& reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            // A close made before this queued call runs wins: no failed signal and no journal
            // entry.
            if (state_ == State::Closed)
                return;
            state_ = State::Closed;
            error_ = reason;
            note(QStringLiteral("lost ") + name_);
            Q_EMIT failed(reason);
        },
        Qt::QueuedConnection);
}

std::unique_ptr<Transport> RecordingTransportFactory::serial(const QString& portName, qint32 baudRate)
{
    journal << QStringLiteral("make serial %1 %2").arg(portName).arg(baudRate);
    // QHash::value gives a default script for names that have none, so such a fake opens, closes
    // and writes successfully.
    auto t = std::make_unique<RecordingTransport>(portName, QStringLiteral("serial"), scripts_.value(portName), &journal);
    made_.append({portName, QPointer<RecordingTransport>(t.get())});
    return t;
}

std::unique_ptr<Transport> RecordingTransportFactory::tcp(const QString& host, quint16 port, int connectTimeoutMs)
{
    journal << QStringLiteral("make tcp %1:%2 %3").arg(host).arg(port).arg(connectTimeoutMs);
    // The fake's name is host:port, but its script and its key for last() are the host alone.
    auto t = std::make_unique<RecordingTransport>(QStringLiteral("%1:%2").arg(host).arg(port), QStringLiteral("tcp"),
                                                  scripts_.value(host), &journal);
    made_.append({host, QPointer<RecordingTransport>(t.get())});
    return t;
}

RecordingTransport* RecordingTransportFactory::last(const QString& nameOrHost) const
{
    // Searched newest first. A destroyed fake's QPointer reads as null, and that null is returned
    // rather than an older live entry.
    for (qsizetype k = made_.size() - 1; k >= 0; --k) {
        if (made_[k].first == nameOrHost)
            return made_[k].second.data();
    }
    return nullptr;
}

QStringList RecordingTransportFactory::events(const QString& verb) const
{
    QStringList out;
    // The trailing space keeps "open" from matching "open-failed" or "opened".
    const QString prefix = verb + u' ';
    for (const QString& e : journal) {
        if (e.startsWith(prefix))
            out << e;
    }
    return out;
}

}  // namespace qv::test
