/*
 * Provides the wall simulator's two endpoints, a pseudo-terminal and a TCP server. Both emit
 * arrived() with a stream name and the bytes read, and event() for status lines. send() writes
 * back to the named stream. The pty endpoint has a single stream, its path, and ignores the name;
 * the TCP endpoint keys each connection by "address:port".
 */
#include "endpoints.h"

#include "link/hostport.h"
#include "posix/rawpty.h"

#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qv::sim {

PtyEndpoint::PtyEndpoint(QObject* parent)
    : Endpoint(parent)
{
    const posix::RawPty pty = posix::openRawPty();
    // If no pty could be opened, the endpoint has no path and no notifier.
    if (pty.master < 0)
        return;
    master_ = pty.master;
    slave_ = pty.slave;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    path_ = pty.path;
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PtyEndpoint::readable);
}

PtyEndpoint::~PtyEndpoint()
{
    notifier_.reset();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyEndpoint::readable()
{
    QByteArray bytes;
    char buf[4096];
    // Reads until 0 or a would-block error, so everything available goes out in one arrived().
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            bytes.append(buf, qsizetype(n));
            continue;
        }
        // A read interrupted by a signal is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            // Cannot happen while we hold the slave; never spin on it.
            notifier_->setEnabled(false);
            Q_EMIT event(path_, QStringLiteral("read error: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        }
        break;
    }
    if (!bytes.isEmpty())
        Q_EMIT arrived(path_, bytes);
}

void PtyEndpoint::send(const QString&, const QByteArray& bytes)
{
    qsizetype done = 0;
    // Loops over partial writes: 100 bytes written as 60 then 40 need two rounds.
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // nobody reads, and the terminal's buffer is full: the answer is lost
        done += n;
    }
}

TcpEndpoint::TcpEndpoint(QObject* parent)
    : Endpoint(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpEndpoint::accept);
}

bool TcpEndpoint::listen(const QHostAddress& address, quint16 port)
{
    return server_.listen(address, port);
}

QString TcpEndpoint::where() const
{
    return QStringLiteral("tcp ") + qv::joinHostPort(server_.serverAddress().toString(), server_.serverPort());
}

void TcpEndpoint::send(const QString& stream, const QByteArray& bytes)
{
    // A stream name with no live connection is dropped silently.
    if (QTcpSocket* s = peers_.value(stream))
        s->write(bytes);
}

void TcpEndpoint::accept()
{
    // Takes every pending connection, not just one per signal.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        // The peer's port is part of the key, so two connections from one address stay apart.
        const QString peer = QStringLiteral("%1:%2").arg(s->peerAddress().toString()).arg(s->peerPort());
        peers_.insert(peer, s);
        connect(s, &QTcpSocket::readyRead, this, [this, s, peer] { Q_EMIT arrived(peer, s->readAll()); });
        connect(s, &QTcpSocket::disconnected, this, [this, s, peer] {
            peers_.remove(peer);
            Q_EMIT event(peer, QStringLiteral("disconnected"));
            // deleteLater, because the socket is still emitting disconnected when this runs.
            s->deleteLater();
        });
        Q_EMIT event(peer, QStringLiteral("connected"));
    }
}

}  // namespace qv::sim
