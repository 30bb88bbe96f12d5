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
// A peer pushed out cannot push out another's client for this long.
constexpr std::chrono::minutes kPushedOutFor{1};
constexpr std::size_t kMaxPushedOutPeers = 4096;
using Clock = std::chrono::steady_clock;

// Cuts the connection off if the peer has not closed it by then. The timer goes
// with the socket: a single-shot timer would outlive it, and clients turned
// away as fast as they come would pile thousands of them up.
void abortLater(QTcpSocket* socket)
{
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, &QTcpSocket::abort);
    timer->start(kCloseGraceMs);
}

int asMs(std::chrono::milliseconds wait)
{
    return int(std::max<std::chrono::milliseconds::rep>(1, wait.count()));
}
}  // namespace

// One connection. It is deleted only from its own read loop or outside it, never
// while a command it passed on is still running (a modal box may run an event loop).
// Its input is read no further while replies wait unsent, a token waits its turn or
// its lines of the moment are used up, and Qt holds little of it, so a client that
// pushes more than it takes back is held back by TCP itself. A few of its lines are
// handled in one turn of the event loop, their replies written together; then the
// others, the sequencer's timers and the link go before its next few.
class ControlServer::Session : public QObject {
public:
    Session(ControlServer& server, ClientId id, QTcpSocket* socket)
        : QObject(&server)
        , server_(server)
        , id_(id)
        , socket_(socket)
        , peer_(socket->peerAddress())
        , connectedAt_(Clock::now())
        , buffer_(server.limits_.maxLineBytes)
        , lines_(server.lines_.client())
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
        linePause_.setSingleShot(true);
        connect(&linePause_, &QTimer::timeout, this, &Session::process);
        nextTurn_.setSingleShot(true);
        connect(&nextTurn_, &QTimer::timeout, this, &Session::process);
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

    const QHostAddress& peer() const { return peer_; }
    PlaceHolder placeHolder(Clock::time_point now) const
    {
        return {id_,
                peer_,
                authorised_,
                connectedAt_,
                failures_ > 0,
                server_.checks_.knownPeers().known(peer_, now),
                tokenTurn_.isActive() && !server_.guessing(peer_)};
    }

    void sendLine(const QByteArray& line)
    {
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        socket_->write(line + "\r\n");
        // The replies of one turn leave together, at its end.
        if (!processing_)
            flushReplies();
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
        linePause_.stop();
        nextTurn_.stop();
        flushReplies();
        abortLater(socket_);
        socket_->disconnectFromHost();
    }

    // Gives its place to a newcomer.
    void evict()
    {
        sendLine(reply::error(errors::kTooManyClients));
        closeAfterReplies();
    }

private:
    void flushReplies()
    {
        if (socket_->state() != QAbstractSocket::ConnectedState || socket_->bytesToWrite() == 0)
            return;
        socket_->flush();  // to the kernel now: what it does not take is what waits
        if (socket_->bytesToWrite() > server_.limits_.maxUnsentBytes) {
            socket_->abort();
            return;
        }
        if (socket_->bytesToWrite() > 0 && !unsent_.isActive())
            unsent_.start();
    }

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

    bool mayTakeLines() const { return !gone_ && !closing_ && !tokenTurn_.isActive(); }

    // A line may be handled now; otherwise process() runs again when one may.
    bool lineAllowed(int handledThisTurn)
    {
        if (handledThisTurn >= server_.limits_.linesPerTurn) {
            // A timer, not a posted call: timers that are due go first, each once.
            if (!nextTurn_.isActive())
                nextTurn_.start(0);
            return false;
        }
        const auto wait = server_.lines_.waitFor(lines_, Clock::now());
        if (wait.count() > 0) {
            if (!linePause_.isActive())
                linePause_.start(asMs(wait));
            return false;
        }
        return true;
    }

    void process()
    {
        if (processing_ || finished_)
            return;  // the loop below, further up the stack, takes the rest
        // Replies that the client has not taken yet: nothing more of its input until they leave.
        waitingForWrites_ = socket_->bytesToWrite() > 0;
        if (waitingForWrites_)
            return;
        processing_ = true;
        int handled = 0;
        while (mayTakeLines()) {
            if (held_) {
                if (!lineAllowed(handled))
                    break;
                ++handled;
                server_.lines_.take(lines_, Clock::now());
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
                if (!lineAllowed(handled)) {
                    held_ = *line;
                    break;
                }
                ++handled;
                server_.lines_.take(lines_, Clock::now());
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
        flushReplies();
        if (socket_->bytesToWrite() > 0)
            waitingForWrites_ = true;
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
        // Every token of a connection that guessed wrong waits its turn, a good one
        // too: a quick answer would tell a good token from a bad one before the wait.
        // The turn grows with the connection's wrong tokens and with its peer's.
        // A connection that has not guessed wrong waits for nobody's guesses, only
        // for the program's budget of comparisons, where those that guess wrong
        // leave it the last few.
        const auto now = Clock::now();
        auto wait = std::chrono::milliseconds(0);
        if (wrongTokens_ > 0) {
            wait = std::max(std::chrono::ceil<std::chrono::milliseconds>(ownTurn_ - now),
                            server_.throttle_.waitFor(peer_, now));
        }
        const bool guessing = wrongTokens_ > 0 || server_.guessing(peer_);
        const frontends::Standing standing = server_.checks_.standing(peer_, guessing, now);
        wait = std::max(wait, server_.checks_.budget().waitFor(standing, now));
        if (wait.count() > 0) {
            held_ = line;
            tokenTurn_.start(wait);
            return;
        }
        server_.checks_.budget().take(standing, now);
        if (constantTimeEquals(token, server_.token_)) {
            server_.checks_.budget().giveBack(now);
            server_.throttle_.succeeded(peer_);
            server_.checks_.authorised(peer_, now);
            authorised_ = true;
            authDeadline_.stop();
            sendLine(reply::kAuthorised);
            return;
        }
        ++wrongTokens_;
        ownTurn_ = now + ownDelay();
        server_.throttle_.failed(peer_, now);
        Q_EMIT server_.authFailed(peer_);
        refuse();
    }

    std::chrono::milliseconds ownDelay() const
    {
        auto delay = server_.limits_.authDelay;
        for (int k = 1; k < wrongTokens_ && delay < server_.limits_.maxAuthDelay; ++k)
            delay *= 2;
        return std::min(delay, server_.limits_.maxAuthDelay);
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
        linePause_.stop();
        nextTurn_.stop();
        unsent_.stop();
        server_.sessionEnded(id_);
        deleteLater();
    }

    ControlServer& server_;
    ClientId id_;
    QTcpSocket* socket_;
    QHostAddress peer_;
    Clock::time_point connectedAt_;
    LineBuffer buffer_;
    ClientLines lines_;
    QTimer idle_;
    QTimer authDeadline_;
    QTimer tokenTurn_;  // a token waits for its peer's turn
    QTimer unsent_;
    QTimer inputPause_;  // the input of this second has been read
    QTimer linePause_;   // its lines of the moment have been handled
    QTimer nextTurn_;    // its next few lines, once the others have had their turn
    QElapsedTimer inputWindow_;
    qint64 readInWindow_ = 0;
    std::optional<QByteArray> held_;  // the auth line that waits for its turn
    bool authorised_;
    bool waitingForWrites_ = false;
    int failures_ = 0;
    int wrongTokens_ = 0;
    Clock::time_point ownTurn_;  // when its next token may be compared
    bool processing_ = false;
    bool closing_ = false;
    bool gone_ = false;
    bool finished_ = false;
};

ControlServer::ControlServer(ListenAddress address, QByteArray token, std::function<WallSize()> wallSize,
                             Handler handler, ServerLimits limits, frontends::TokenChecks* checks, QObject* parent)
    : QObject(parent)
    , address_(std::move(address))
    , token_(std::move(token))
    , wallSize_(std::move(wallSize))
    , handler_(std::move(handler))
    , limits_(limits)
    , throttle_(frontends::ThrottlePolicy::growingDelay(limits.authDelay, limits.maxAuthDelay))
    , ownChecks_(checks ? nullptr : std::make_unique<frontends::TokenChecks>(nullptr))
    , checks_(checks ? *checks : *ownChecks_)
    , lines_(limits.lines)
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
        const auto now = Clock::now();
        std::vector<PlaceHolder> holders;
        holders.reserve(sessions_.size());
        for (const auto& [id, session] : sessions_)
            holders.push_back(session->placeHolder(now));
        std::erase_if(pushedOut_, [&](const auto& entry) { return entry.second + kPushedOutFor <= now; });
        const QHostAddress peer = socket->peerAddress();
        const Newcomer newcomer{peer, checks_.knownPeers().known(peer, now),
                                pushedOut_.contains(frontends::peerKey(peer))};
        const Admission admission =
            admit(holders, newcomer, {limits_.maxClients, limits_.grace, limits_.waitingPerPeer}, now);
        if (!admission.admitted) {
            socket->setReadBufferSize(limits_.readBufferBytes);  // what it sends meanwhile is never read
            socket->write(reply::error(errors::kTooManyClients) + "\r\n");
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            abortLater(socket);
            socket->disconnectFromHost();
            continue;
        }
        if (admission.replaces) {
            Session* leaving = sessions_.at(*admission.replaces);
            if (pushedOut_.size() < kMaxPushedOutPeers)
                pushedOut_[frontends::peerKey(leaving->peer())] = now;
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
