#include "control/controlserver.h"

#include "control/linebuffer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace qv::control {

namespace {
constexpr qint64 kReadChunk = 8192;
constexpr int kCloseGraceMs = 5000;
}  // namespace

// One connection. It is deleted only from its own read loop or outside it, never
// while a command it passed on is still running (a modal box may run an event loop).
// Its input is read no further while replies wait unsent or a token waits its turn,
// and Qt holds little of it, so a client that pushes more than it takes back is
// held back by TCP itself.
class ControlServer::Session : public QObject {
public:
    Session(ControlServer& server, ClientId id, QTcpSocket* socket)
        : QObject(&server)
        , server_(server)
        , id_(id)
        , socket_(socket)
        , peer_(socket->peerAddress())
        , buffer_(server.limits_.maxLineBytes)
        , authorised_(server.token_.isEmpty())
    {
        socket_->setParent(this);
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, server.limits_.sendBufferBytes);
        socket_->setReadBufferSize(server.limits_.readBufferBytes);
        idle_.setSingleShot(true);
        idle_.setInterval(server.limits_.idleTimeout);
        connect(&idle_, &QTimer::timeout, this, [this] {
            sendLine(reply::error(QStringLiteral("idle timeout")));
            closeAfterReplies();
        });
        authDeadline_.setSingleShot(true);
        authDeadline_.setInterval(server.limits_.authTimeout);
        connect(&authDeadline_, &QTimer::timeout, this, [this] {
            sendLine(reply::error(errors::kAuthTimeout));
            closeAfterReplies();
        });
        inputPause_.setSingleShot(true);
        connect(&inputPause_, &QTimer::timeout, this, &Session::process);
        tokenTurn_.setSingleShot(true);
        tokenTurn_.setTimerType(Qt::PreciseTimer);
        connect(&tokenTurn_, &QTimer::timeout, this, &Session::process);
        unsent_.setSingleShot(true);
        unsent_.setInterval(server.limits_.unsentTimeout);
        // Nothing of its replies taken for that long: the client is gone or hung.
        connect(&unsent_, &QTimer::timeout, socket_, &QTcpSocket::abort);
        connect(socket_, &QTcpSocket::readyRead, this, [this] {
            if (!closing_)
                idle_.start();
            process();
        });
        connect(socket_, &QTcpSocket::bytesWritten, this, &Session::written);
        connect(socket_, &QTcpSocket::disconnected, this, &Session::disconnected);
        idle_.start();
        if (!authorised_)
            authDeadline_.start();
    }

    bool authorised() const { return authorised_; }
    const QHostAddress& peer() const { return peer_; }

    void sendLine(const QByteArray& line)
    {
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        socket_->write(line + "\r\n");
        socket_->flush();  // to the kernel now: what it does not take is what waits
        if (socket_->bytesToWrite() > server_.limits_.maxUnsentBytes) {
            socket_->abort();
            return;
        }
        if (socket_->bytesToWrite() > 0 && !unsent_.isActive())
            unsent_.start();
    }

    void closeAfterReplies()
    {
        if (closing_)
            return;
        closing_ = true;
        idle_.stop();
        authDeadline_.stop();
        tokenTurn_.stop();
        inputPause_.stop();
        QTimer::singleShot(kCloseGraceMs, socket_, [s = socket_] { s->abort(); });
        socket_->disconnectFromHost();
    }

    // Gives its place to a newcomer.
    void evict()
    {
        sendLine(reply::error(errors::kTooManyClients));
        closeAfterReplies();
    }

private:
    void written()
    {
        if (socket_->bytesToWrite() > 0) {
            unsent_.start();  // some went: the wait starts again
            return;
        }
        unsent_.stop();
        // Not from here: this may run inside a write of someone else's (a plan's end).
        if (std::exchange(waitingForWrites_, false))
            QMetaObject::invokeMethod(this, &Session::process, Qt::QueuedConnection);
    }

    bool mayTakeLines()
    {
        if (gone_ || closing_ || tokenTurn_.isActive())
            return false;
        waitingForWrites_ = socket_->bytesToWrite() > 0;
        return !waitingForWrites_;
    }

    void process()
    {
        if (processing_ || finished_)
            return;  // the loop below, further up the stack, takes the rest
        processing_ = true;
        while (mayTakeLines()) {
            if (held_) {
                handle(*std::exchange(held_, std::nullopt));
                continue;
            }
            const std::optional<QByteArray> line = buffer_.takeLine();
            // Empty lines came before the line, and count as refusals until a good auth.
            for (int n = buffer_.takeEmptyLines(); n > 0 && !authorised_ && !closing_; --n)
                refuse();
            if (closing_)
                break;
            if (line) {
                handle(*line);
                continue;
            }
            if (buffer_.overflowed()) {
                sendLine(reply::error(errors::kLineTooLong));
                closeAfterReplies();
                break;
            }
            if (!readMore())
                break;
        }
        processing_ = false;
        if (gone_)
            finish();
    }

    // The next piece of the client's input, within its budget; false when none may be read now.
    bool readMore()
    {
        if (!inputWindow_.isValid() || inputWindow_.hasExpired(1000)) {
            inputWindow_.start();
            readInWindow_ = 0;
        }
        const qint64 room = server_.limits_.maxInputBytesPerSecond - readInWindow_;
        if (room <= 0) {
            if (!inputPause_.isActive())
                inputPause_.start(int(std::max<qint64>(1, 1000 - inputWindow_.elapsed())));
            return false;
        }
        if (socket_->bytesAvailable() <= 0)
            return false;
        const QByteArray bytes = socket_->read(std::min(kReadChunk, room));
        readInWindow_ += bytes.size();
        buffer_.append(bytes);
        return true;
    }

    void handle(const QByteArray& line)
    {
        if (isBlank(line)) {
            if (!authorised_)
                refuse();
            return;
        }
        const Parsed parsed = parseLine(line, server_.wallSize_ ? server_.wallSize_() : WallSize{});
        if (parsed.command && parsed.command->verb == Verb::Auth) {
            checkToken(line, parsed.command->token);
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

    void checkToken(const QByteArray& line, const QByteArray& token)
    {
        if (server_.token_.isEmpty()) {
            authorised_ = true;
            sendLine(reply::kAuthorised);
            return;
        }
        // Every token from a peer that guessed wrong waits its turn, a good one too:
        // a quick answer would tell a good token from a bad one before the wait.
        const auto now = frontends::LoginThrottle::Clock::now();
        if (const auto wait = server_.throttle_.waitFor(peer_, now); wait.count() > 0) {
            held_ = line;
            tokenTurn_.start(wait);
            return;
        }
        if (constantTimeEquals(token, server_.token_)) {
            server_.throttle_.succeeded(peer_);
            authorised_ = true;
            authDeadline_.stop();
            sendLine(reply::kAuthorised);
            return;
        }
        server_.throttle_.failed(peer_, now);
        Q_EMIT server_.authFailed(peer_);
        refuse();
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
        authDeadline_.stop();
        tokenTurn_.stop();
        inputPause_.stop();
        unsent_.stop();
        server_.sessionEnded(id_);
        deleteLater();
    }

    ControlServer& server_;
    ClientId id_;
    QTcpSocket* socket_;
    QHostAddress peer_;
    LineBuffer buffer_;
    QTimer idle_;
    QTimer authDeadline_;
    QTimer tokenTurn_;  // a token waits for its peer's turn
    QTimer unsent_;
    QTimer inputPause_;  // the input of this second has been read
    QElapsedTimer inputWindow_;
    qint64 readInWindow_ = 0;
    std::optional<QByteArray> held_;  // the auth line that waits for its turn
    bool authorised_;
    bool waitingForWrites_ = false;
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
    , throttle_(frontends::ThrottlePolicy::growingDelay(limits.authDelay, limits.maxAuthDelay))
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

QHostAddress ControlServer::peerOf(ClientId client) const
{
    const auto it = sessions_.find(client);
    return it == sessions_.end() ? QHostAddress() : it->second->peer();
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
        std::vector<PlaceHolder> holders;
        holders.reserve(sessions_.size());
        for (const auto& [id, session] : sessions_)
            holders.push_back({id, session->peer(), session->authorised()});
        const Admission admission = admit(holders, socket->peerAddress(), limits_.maxClients);
        if (!admission.admitted) {
            socket->setReadBufferSize(limits_.readBufferBytes);  // what it sends meanwhile is never read
            socket->write(reply::error(errors::kTooManyClients) + "\r\n");
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
            socket->disconnectFromHost();
            continue;
        }
        if (admission.replaces) {
            Session* leaving = sessions_.at(*admission.replaces);
            sessionEnded(*admission.replaces);
            leaving->evict();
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
