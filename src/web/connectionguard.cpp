#include "connectionguard.h"

#include <QTimer>

namespace qv::web {

namespace {

const QString kWatchName = QStringLiteral("qv_connection_watch");
constexpr int kLingerMs = 1000;

class ConnectionWatch : public QObject {
public:
    ConnectionWatch(QTcpSocket* socket, const GuardRules& rules, std::shared_ptr<int> openCount)
        : QObject(socket)
        , socket_(socket)
        , rules_(rules)
        , open_(std::move(openCount))
    {
        ++*open_;
        setObjectName(kWatchName);
        // Made before the HTTP server's own, so this one sees every block first.
        reading_ = connect(socket_, &QTcpSocket::readyRead, this, &ConnectionWatch::readable);
        ending_ = connect(socket_, &QTcpSocket::disconnected, this, [this] { idle_.stop(); });
        idle_.setSingleShot(true);
        connect(&idle_, &QTimer::timeout, this, &ConnectionWatch::silent);
        idle_.start(rules_.idle);
    }
    ~ConnectionWatch() override { --*open_; }

    // Still counted, no longer timed or measured.
    void release()
    {
        released_ = true;
        idle_.stop();
        disconnect(reading_);
    }

private:
    void readable()
    {
        // The server keeps a read transaction open until a request is complete.
        if (!socket_->isTransactionStarted())
            requestBytes_ = 0;
        requestBytes_ += socket_->bytesAvailable();
        idle_.start(rules_.idle);
        if (requestBytes_ > rules_.maxRequestBytes)
            refuseTooLarge();
    }

    void refuseTooLarge()
    {
        refused_ = true;
        // Nobody else reads this connection again.
        disconnect(socket_, &QTcpSocket::readyRead, nullptr, nullptr);
        const QByteArray body = QByteArrayLiteral("{\"error\":\"request too large\"}");
        socket_->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nConnection: close\r\n"
                       "Content-Length: "
                       + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closing while the client still sends would reset the connection and
        // lose the answer: what still comes is read and dropped for a moment.
        if (socket_->isTransactionStarted())
            socket_->commitTransaction();  // the part read so far is dropped too
        connect(socket_, &QTcpSocket::readyRead, this, [this] { socket_->skip(socket_->bytesAvailable()); });
        socket_->skip(socket_->bytesAvailable());
        idle_.start(kLingerMs);
    }

    void silent()
    {
        if (released_)
            return;
        const bool orphaned = !ending_;  // the HTTP server gave up on it
        socket_->abort();
        if (orphaned)
            socket_->deleteLater();
    }

    QTcpSocket* socket_;
    GuardRules rules_;
    std::shared_ptr<int> open_;
    QMetaObject::Connection reading_;
    QMetaObject::Connection ending_;
    QTimer idle_;
    qsizetype requestBytes_ = 0;
    bool refused_ = false;
    bool released_ = false;
};

}  // namespace

void guardConnection(QTcpSocket* socket, const GuardRules& rules, std::shared_ptr<int> openCount)
{
    new ConnectionWatch(socket, rules, std::move(openCount));
}

void releaseConnection(QTcpSocket* socket)
{
    if (auto* watch = socket->findChild<QObject*>(kWatchName, Qt::FindDirectChildrenOnly))
        static_cast<ConnectionWatch*>(watch)->release();
}

}  // namespace qv::web
