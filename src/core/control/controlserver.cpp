#include "control/controlserver.h"

#include "control/linebuffer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace qv::control {

namespace {
constexpr qint64 kReadChunk = 8192;
constexpr int kCloseGraceMs = 5000;
}  // namespace

// One connection. It is deleted only from its own read loop or outside it, never
// while a command it passed on is still running (a modal box may run an event loop).
class ControlServer::Session : public QObject {
public:
    Session(ControlServer& server, ClientId id, QTcpSocket* socket)
        : QObject(&server)
        , server_(server)
        , id_(id)
        , socket_(socket)
        , buffer_(server.limits_.maxLineBytes)
        , authorised_(server.token_.isEmpty())
    {
        socket_->setParent(this);
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        idle_.setSingleShot(true);
        idle_.setInterval(server.limits_.idleTimeout);
        connect(&idle_, &QTimer::timeout, this, [this] {
            sendLine(reply::error(QStringLiteral("idle timeout")));
            closeAfterReplies();
        });
        connect(socket_, &QTcpSocket::readyRead, this, &Session::readable);
        connect(socket_, &QTcpSocket::disconnected, this, &Session::disconnected);
        idle_.start();
    }

    void sendLine(const QByteArray& line)
    {
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        socket_->write(line + "\r\n");
        // A client that reads nothing must not make the program hold its replies without end.
        if (socket_->bytesToWrite() > server_.limits_.maxUnsentBytes)
            socket_->abort();
    }

    void closeAfterReplies()
    {
        if (closing_)
            return;
        closing_ = true;
        idle_.stop();
        QTimer::singleShot(kCloseGraceMs, socket_, [s = socket_] { s->abort(); });
        socket_->disconnectFromHost();
    }

private:
    void readable()
    {
        if (closing_)
            return;
        idle_.start();
        if (processing_)
            return;  // the loop below, further up the stack, takes the rest
        processing_ = true;
        while (!gone_ && !closing_) {
            if (const auto line = buffer_.takeLine()) {
                handle(*line);
                continue;
            }
            if (buffer_.overflowed()) {
                sendLine(reply::error(errors::kLineTooLong));
                closeAfterReplies();
                break;
            }
            if (socket_->bytesAvailable() <= 0)
                break;
            buffer_.append(socket_->read(kReadChunk));
        }
        processing_ = false;
        if (gone_)
            finish();
    }

    void handle(const QByteArray& line)
    {
        if (isBlank(line))
            return;
        const Parsed parsed = parseLine(line, server_.wallSize_ ? server_.wallSize_() : WallSize{});
        const bool auth = parsed.command && parsed.command->verb == Verb::Auth;
        if (auth) {
            if (server_.token_.isEmpty() || constantTimeEquals(parsed.command->token, server_.token_)) {
                authorised_ = true;
                sendLine(reply::kAuthorised);
            } else {
                refuse();
            }
            return;
        }
        if (!authorised_) {
            refuse();
            return;
        }
        if (!parsed.command) {
            sendLine(reply::error(parsed.error));
            return;
        }
        for (const QByteArray& out : server_.handler_(id_, *parsed.command))
            sendLine(out);
    }

    void refuse()
    {
        sendLine(reply::error(errors::kNotAuthorised));
        if (++failures_ >= server_.limits_.maxAuthFailures)
            closeAfterReplies();
    }

    void disconnected()
    {
        gone_ = true;
        if (!processing_)
            finish();
    }

    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        idle_.stop();
        server_.sessionEnded(id_);
        deleteLater();
    }

    ControlServer& server_;
    ClientId id_;
    QTcpSocket* socket_;
    LineBuffer buffer_;
    QTimer idle_;
    bool authorised_;
    int failures_ = 0;
    bool processing_ = false;
    bool closing_ = false;
    bool gone_ = false;
    bool finished_ = false;
};

ControlServer::ControlServer(ListenAddress address, QByteArray token, std::function<WallSize()> wallSize,
                             Handler handler, ServerLimits limits, QObject* parent)
    : QObject(parent)
    , address_(std::move(address))
    , token_(std::move(token))
    , wallSize_(std::move(wallSize))
    , handler_(std::move(handler))
    , limits_(limits)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &ControlServer::accept);
}

ControlServer::~ControlServer()
{
    // Sessions go first, quietly: nobody is left to hear that they went.
    const QSignalBlocker quiet(this);
    for (auto& [id, session] : std::exchange(sessions_, {}))
        delete session;
}

bool ControlServer::listen(QString* error)
{
    if (server_->listen(address_.host, address_.port))
        return true;
    if (error)
        *error = server_->errorString();
    return false;
}

quint16 ControlServer::port() const
{
    return server_->serverPort();
}

bool ControlServer::send(ClientId client, const QByteArray& line)
{
    const auto it = sessions_.find(client);
    if (it == sessions_.end())
        return false;
    it->second->sendLine(line);
    return true;
}

void ControlServer::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (int(sessions_.size()) >= limits_.maxClients) {
            socket->write(reply::error(errors::kTooManyClients) + "\r\n");
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
            socket->disconnectFromHost();
            continue;
        }
        const ClientId id = nextId_++;
        sessions_[id] = new Session(*this, id, socket);
        Q_EMIT clientCountChanged(clientCount());
    }
}

void ControlServer::sessionEnded(ClientId id)
{
    if (sessions_.erase(id) == 0)
        return;
    Q_EMIT clientGone(id);
    Q_EMIT clientCountChanged(clientCount());
}

}  // namespace qv::control
