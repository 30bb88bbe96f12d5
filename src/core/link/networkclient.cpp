/*
 * Wraps one TCP transport for the network link. connectToHost() checks the host and port, makes a
 * transport through the factory and turns its opened() and failed() signals into connectFinished()
 * or lost(). send() and close() hand back ready-made error-box texts in Chinese or English. Each
 * connect first drops the earlier transport, and a transport is disconnected from this object
 * before it is closed or deleted, so an old transport's signals never reach it.
 */
#include "link/networkclient.h"

namespace qv {

NetworkClient::NetworkClient(TransportFactory& factory, QString host, int port, bool anyHost, QObject* parent)
    : QObject(parent)
    , factory_(factory)
    , host_(std::move(host))
    , port_(port)
    , anyHost_(anyHost)
{
}

NetworkClient::~NetworkClient()
{
    // The transport is this object's child and goes with it; disconnecting first keeps its signals
    // from reaching a half-destroyed client.
    if (transport_)
        transport_->disconnect(this);
}

QString NetworkClient::failureText() const
{
    if (english_)
        return QStringLiteral("The connection to ") + host_ + QStringLiteral(" failed, the wall cannot be controlled!");
    return QStringLiteral("到 ") + host_ + QStringLiteral(" 的连接失败, 将不能控制拼接盒!");
}

QString NetworkClient::connectFailureText() const
{
    using F = Transport::Failure;
    QString reason;
    // noSuchPort_ takes precedence, since for a port above 65535 no transport was made and
    // lastFailure_ stays Other.
    if (noSuchPort_) {
        reason = english_ ? QStringLiteral("there is no such TCP port (they are 1 to 65535)")
                          : QStringLiteral("没有这个 TCP 端口（端口为 1 到 65535）");
    } else {
        switch (lastFailure_) {
        case F::Refused:
            reason = english_ ? QStringLiteral("the connection was refused (nothing listens on that port)")
                              : QStringLiteral("对方拒绝了连接（该端口上没有服务）");
            break;
        case F::TimedOut:
            reason = english_ ? QStringLiteral("no answer within %1 ms, the connection timed out").arg(timeoutMs_)
                              : QStringLiteral("%1 毫秒内没有应答，连接超时").arg(timeoutMs_);
            break;
        case F::HostNotFound:
            reason = english_ ? QStringLiteral("the host was not found") : QStringLiteral("找不到这个主机");
            break;
        case F::Other:
            reason = english_ ? QStringLiteral("the system reports: ") + lastError_
                              : QStringLiteral("系统报告：") + lastError_;
            break;
        }
    }
    const QString detail = english_ ? QStringLiteral("Address %1, port %2: %3")
                                    : QStringLiteral("地址 %1，端口 %2：%3");
    return failureText() + u'\n' + detail.arg(host_).arg(port_).arg(reason);
}

QString NetworkClient::sendFailureText(const QString& host, const QString& reason, bool english)
{
    if (english)
        return QStringLiteral("Sending to ") + host + QStringLiteral(" failed!\n") + reason
               + QStringLiteral("\nPlease check the network link!");
    return QStringLiteral("向 ") + host + QStringLiteral(" 发送数据失败!\n") + reason + QStringLiteral("\n请检查网络链路!");
}

QString NetworkClient::closeFailureText(const QString& reason, bool english)
{
    if (english)
        return QStringLiteral("Closing the network connection failed:\n") + reason + QStringLiteral("\n");
    return QStringLiteral("关闭网络连接失败:\n") + reason + QStringLiteral("\n");
}

bool NetworkClient::isConnecting() const
{
    return transport_ && transport_->state() == Transport::State::Opening;
}

void NetworkClient::dropTransport()
{
    if (!transport_)
        return;
    // The member is cleared before close() so that anything running meanwhile sees no transport;
    // deleteLater because this can run inside the transport's own failed() handler.
    Transport* t = std::exchange(transport_, nullptr);
    t->disconnect(this);
    t->close();  // a failure to let go of a connection we drop anyway is ignored
    t->deleteLater();
}

bool NetworkClient::connectToHost(int timeoutMs)
{
    dropTransport();
    connected_ = false;
    lastFailure_ = Transport::Failure::Other;
    noSuchPort_ = false;
    // No attempt is made when the client is disabled, the host is empty, the port is 0 or below,
    // or, without anyHost, the host has 7 characters or fewer: a 7-character host gives false, an
    // 8-character one goes on.
    if (!enabled_ || host_.isEmpty() || (!anyHost_ && host_.size() <= 7) || port_ <= 0) {
        lastError_ = anyHost_ ? tr("no attempt: give a host and a port above 0")
                              : tr("no attempt: the host needs more than 7 characters and the port must be above 0");
        return false;
    }
    // Asking for 1000 ms gives 3000, and asking for 5000 keeps 5000.
    const int timeout = std::max(timeoutMs, kMinConnectTimeoutMs);
    timeoutMs_ = timeout;
    if (port_ > 65535) {
        lastError_ = tr("there is no TCP port %1").arg(port_);
        noSuchPort_ = true;
        // No such TCP port: the attempt fails at once.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT connectFinished(false); }, Qt::QueuedConnection);
        return true;
    }
    // The raw pointer is owned through Qt parenting from here on; dropTransport() or close() frees
    // it with deleteLater.
    transport_ = factory_.tcp(host_, quint16(port_), timeout).release();
    transport_->setParent(this);
    connect(transport_, &Transport::opened, this, [this] {
        connected_ = true;
        Q_EMIT connectFinished(true);
    });
    connect(transport_, &Transport::failed, this, [this](const QString& reason) {
        // Read before the reset below, to tell a connection lost after opening apart from a
        // connect that never succeeded.
        const bool wasConnected = connected_;
        lastError_ = reason;
        // The kind must be read while the transport still exists, because dropTransport() clears
        // the member.
        lastFailure_ = transport_ ? transport_->failure() : Transport::Failure::Other;
        dropTransport();
        connected_ = false;
        if (wasConnected)
            Q_EMIT lost(reason);
        else
            Q_EMIT connectFinished(false);
    });
    if (!transport_->open()) {
        lastError_ = transport_->errorString();
        lastFailure_ = transport_->failure();
        dropTransport();
        // An immediate open failure is also reported queued, and true is still returned, so the
        // caller sees the same sequence as a later failure.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT connectFinished(false); }, Qt::QueuedConnection);
    }
    return true;
}

bool NetworkClient::send(const QByteArray& bytes, QString* errorText)
{
    // A disabled client swallows messages and reports success.
    if (!enabled_)
        return true;
    // The connection just went away and its loss is on the way to being
    // reported: that one report is enough.
    if (connected_ && transport_ && transport_->state() == Transport::State::Closed)
        return true;
    if (!transport_ || !transport_->write(bytes)) {
        // Without a transport (never connected, or dropped after a failure), the reason names
        // host:port.
        const QString reason = transport_ ? transport_->errorString() : tr("%1:%2 is not connected").arg(host_).arg(port_);
        if (errorText)
            *errorText = sendFailureText(host_, reason, english_);
        return false;
    }
    return true;
}

bool NetworkClient::close(QString* errorText)
{
    if (!transport_) {
        connected_ = false;
        return true;
    }
    // Unlike dropTransport(), the close result is kept and turned into error-box text.
    Transport* t = std::exchange(transport_, nullptr);
    t->disconnect(this);
    const bool ok = t->close();
    if (!ok && errorText)
        *errorText = closeFailureText(t->errorString(), english_);
    t->deleteLater();
    connected_ = false;
    return ok;
}

qint64 NetworkClient::bytesToWrite() const
{
    // 0 while there is no transport, for example before a connect or after a failure.
    return transport_ ? transport_->bytesToWrite() : 0;
}

qint64 NetworkClient::bytesUnacknowledged() const
{
    return transport_ ? transport_->bytesUnacknowledged() : 0;
}

}  // namespace qv
