#include "link/tcptransport.h"

#include "link/hostport.h"

#ifdef Q_OS_UNIX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif
#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#endif

namespace qv {

TcpTransport::TcpTransport(QString host, quint16 port, int connectTimeoutMs, QObject* parent)
    : Transport(parent)
    , host_(std::move(host))
    , port_(port)
    , timeoutMs_(connectTimeoutMs)
{
    connectTimer_.setSingleShot(true);
    connectTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may give up early
    connect(&connectTimer_, &QTimer::timeout, this, &TcpTransport::timedOut);
}

TcpTransport::~TcpTransport()
{
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

QString TcpTransport::name() const
{
    return joinHostPort(host_, port_);
}

bool TcpTransport::open()
{
    if (state_ != State::Closed) {
        error_ = tr("%1 is already open").arg(name());
        return false;
    }
    error_.clear();
    failure_ = Failure::Other;
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &TcpTransport::connected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TcpTransport::socketError);
    connect(socket_, &QTcpSocket::disconnected, this, &TcpTransport::socketError);
    // Nothing the far end says is used; reading keeps the buffer from growing.
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        if (socket_)
            Q_EMIT received(socket_->readAll());
    });
    state_ = State::Opening;
    connectTimer_.start(timeoutMs_);
    socket_->connectToHost(host_, port_);
    return true;
}

void TcpTransport::connected()
{
    if (state_ != State::Opening)
        return;
    connectTimer_.stop();
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    watchPeer();
    state_ = State::Open;
    Q_EMIT opened();
}

void TcpTransport::watchPeer()
{
    // Left to itself the system notices a silent peer after two hours of an
    // idle line, or many minutes of retransmissions.
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_UNIX
    const int fd = int(socket_->socketDescriptor());
    auto set = [fd](int option, int value) { ::setsockopt(fd, IPPROTO_TCP, option, &value, sizeof value); };
#if defined(TCP_KEEPIDLE) && defined(TCP_KEEPINTVL) && defined(TCP_KEEPCNT)
    set(TCP_KEEPIDLE, liveness_.keepAliveIdleS);
    set(TCP_KEEPINTVL, liveness_.keepAliveIntervalS);
    set(TCP_KEEPCNT, liveness_.keepAliveProbes);
#endif
#ifdef TCP_USER_TIMEOUT
    // Covers data the peer never acknowledges, and a window it never opens again.
    set(TCP_USER_TIMEOUT, liveness_.unacknowledgedMs);
#endif
#endif
}

void TcpTransport::socketError()
{
    if (state_ == State::Closed || !socket_)
        return;
    QString reason = socket_->errorString();
    Failure kind = Failure::Other;
    switch (socket_->error()) {
    case QAbstractSocket::UnknownSocketError: reason = tr("the connection was closed"); break;
    case QAbstractSocket::ConnectionRefusedError: kind = Failure::Refused; break;
    case QAbstractSocket::HostNotFoundError: kind = Failure::HostNotFound; break;
    case QAbstractSocket::SocketTimeoutError: kind = Failure::TimedOut; break;
    default: break;
    }
    fail(reason, kind);
}

void TcpTransport::timedOut()
{
    if (state_ == State::Opening)
        fail(tr("no connection within %1 ms").arg(timeoutMs_), Failure::TimedOut);
}

void TcpTransport::fail(const QString& reason, Failure kind)
{
    connectTimer_.stop();
    error_ = reason;
    failure_ = kind;
    state_ = State::Closed;
    dropSocket();
    // Reported from the event loop: we may be inside the socket's write() here.
    QMetaObject::invokeMethod(this, [this, reason] { Q_EMIT failed(reason); }, Qt::QueuedConnection);
}

void TcpTransport::dropSocket()
{
    if (!socket_)
        return;
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

bool TcpTransport::close()
{
    connectTimer_.stop();
    state_ = State::Closed;
    if (!socket_)
        return true;
    QTcpSocket* s = socket_;
    socket_ = nullptr;
    s->disconnect(this);
    // Let what was written leave before the connection ends; the socket stays
    // our child, so it goes with us at the latest.
    s->disconnectFromHost();
    if (s->state() == QAbstractSocket::UnconnectedState)
        s->deleteLater();
    else
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    return true;
}

bool TcpTransport::write(const QByteArray& bytes)
{
    if (state_ != State::Open || !socket_) {
        error_ = tr("%1 is not connected").arg(name());
        return false;
    }
    if (socket_->write(bytes) != bytes.size()) {
        error_ = socket_ ? socket_->errorString() : error_;
        return false;
    }
    if (socket_)
        socket_->flush();
    return true;
}

qint64 TcpTransport::bytesToWrite() const
{
    return socket_ ? socket_->bytesToWrite() : 0;
}

qint64 TcpTransport::bytesUnacknowledged() const
{
#ifdef Q_OS_LINUX
    int queued = 0;  // written by us and not acknowledged by the peer, sent or not
    if (socket_ && state_ == State::Open && ::ioctl(int(socket_->socketDescriptor()), SIOCOUTQ, &queued) == 0)
        return queued;
#endif
    return 0;
}

}  // namespace qv
