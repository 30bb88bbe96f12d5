/*
 * Holds the serial port objects and the network client that make up the link, and routes plan
 * writes to them. open() picks openSerial or openNetwork from the settings. Each records its
 * outcome in lastFailure_, the open and connecting flags, and the status and error signals. ports_
 * keeps the list position each object was opened at, so write() and reaches() can resolve Video
 * and RgbDvi to a shared object. Failures of a live line go through lineLost, which tears down
 * like close() through releasePort.
 */
#include "link/linkcontroller.h"

#include "config/configstore.h"

namespace qv {

// ownFactory_ is declared before factory_, so it already exists when factory_ takes its pointer.
// With a caller's factory it stays empty and the caller keeps ownership.
LinkController::LinkController(TransportFactory* factory, QObject* parent)
    : QObject(parent)
    , ownFactory_(factory ? nullptr : std::make_unique<SystemTransportFactory>())
    , factory_(factory ? factory : ownFactory_.get())
{
}

LinkController::~LinkController()
{
    // Each port is disconnected from this object before it closes, so no received or failed signal
    // reaches the controller while it is being destroyed.
    for (PortObject& p : ports_) {
        if (p.transport) {
            p.transport->disconnect(this);
            p.transport->close();
        }
    }
}

void LinkController::configure(const LinkSettings& settings)
{
    settings_ = settings;
    if (network_)
        network_->setEnglish(english());
}

void LinkController::setLanguage(int language)
{
    settings_.language = language;
    if (network_)
        network_->setEnglish(english());
}

QString LinkController::openFailedText() const
{
    return english() ? QStringLiteral("connect   failed") : QStringLiteral("打开连接失败");
}

QString LinkController::threeNames() const
{
    return settings_.wallPortName() + u' ' + settings_.videoPortName() + u' ' + settings_.rgbDviPortName();
}

void LinkController::open()
{
    if (open_ || connecting_)
        return;
    // Cleared here so that lastFailure() only describes the latest open.
    lastFailure_.clear();
    if (settings_.mode == LinkMode::Serial)
        openSerial();
    else
        openNetwork();
}

void LinkController::openSerial()
{
    QList<PortFailure> failures;
    openPort(WallSlot, failures);
    const LinkSettings& s = settings_;
    // A port at the list position of one already opened is not opened again. Example: wall 0,
    // video 1 and RGB/DVI 1 with both linkages on open two objects, and RgbDvi writes resolve to
    // the video object by position.
    if (s.videoLinkage && s.videoPort != s.wallPort)
        openPort(VideoSlot, failures);
    if (s.rgbDviLinkage && s.rgbDviPort != s.wallPort && !(s.videoLinkage && s.rgbDviPort == s.videoPort))
        openPort(RgbDviSlot, failures);
    if (failures.isEmpty()) {
        Q_EMIT statusText(english() ? QStringLiteral("connect   opened") : threeNames() + QStringLiteral(" 已打开"));
        setOpen(true);
        return;
    }
    // A link that did not open leaves no port behind, so the next open starts clean.
    for (int slot = 0; slot < SlotCount; ++slot)
        releasePort(Slot(slot));
    QStringList reasons;
    for (const PortFailure& f : failures) {
        reasons << f.name + QStringLiteral(": ") + f.reason;
        Q_EMIT statusText(f.name + (english() ? QStringLiteral(" error! ") : QStringLiteral(" 错误! ")) + f.reason);
    }
    // lastFailure() names every port that failed, joined with "; ", while the status panel gets
    // one line per port.
    lastFailure_ = reasons.join(QStringLiteral("; "));
    setOpen(false);
    // The window shows these in modal boxes: the status line is already right behind them.
    for (const PortFailure& f : failures) {
        Q_EMIT errorMessage(kErrorCaption,
                            (english() ? QStringLiteral("open ") + f.name
                                             + QStringLiteral(" error，please confirm whether the presence or the "
                                                              "serial port is being used by another program!")
                                       : QStringLiteral("打开 ") + f.name
                                             + QStringLiteral(" 错误，请确认该串口是否存在或被其他程序占用！"))
                                + u'\n' + f.reason);
    }
}

void LinkController::openPort(Slot slot, QList<PortFailure>& failures)
{
    const LinkSettings& s = settings_;
    const int position = slot == WallSlot ? s.wallPort : slot == VideoSlot ? s.videoPort : s.rgbDviPort;
    const qint32 baud = slot == WallSlot ? s.wallBaud : slot == VideoSlot ? s.videoBaud : s.rgbDviBaud;
    // QList::value yields an empty name for a position outside portNames, and that name still goes
    // to the factory.
    const QString name = s.portNames.value(position);
    // The transport leaves the factory's unique_ptr and is owned through Qt's parent tree from
    // here on. Every path that drops it uses deleteLater.
    Transport* t = factory_->serial(name, baud).release();
    t->setParent(this);
    if (!t->open()) {
        failures.append({name, t->errorString()});
        t->close();
        t->deleteLater();
        return;
    }
    const PortId source = slot == WallSlot ? PortId::Wall : slot == VideoSlot ? PortId::Video : PortId::RgbDvi;
    // Blocks are tagged with the slot that opened the object. A video port sharing the wall's
    // position has no object of its own, so its blocks arrive as Wall.
    connect(t, &Transport::received, this, [this, source](const QByteArray& block) { Q_EMIT received(source, block); });
    connect(t, &Transport::failed, this, [this, name](const QString& reason) {
        lineLost(english() ? QStringLiteral("port %1 was lost, the connection is closed!\n%2").arg(name, reason)
                           : QStringLiteral("串口 %1 已断开, 连接已关闭!\n%2").arg(name, reason),
                 name + (english() ? QStringLiteral(" lost") : QStringLiteral(" 已断开")));
    });
    // The recorded position is what openTransportAt and videoTransport match on.
    ports_[slot] = {t, position};
}

void LinkController::openNetwork()
{
    // A port text that does not parse leaves the open and connecting flags untouched and gives
    // only a message box, with no status line.
    const auto port = parseInteger(settings_.portText);
    if (!port) {
        lastFailure_ = QStringLiteral("'%1' is not a valid integer value").arg(settings_.portText);
        Q_EMIT errorMessage(kErrorCaption, lastFailure_);
        return;
    }
    if (network_) {
        // The old client is detached before it closes, so its lost signal cannot run the handler
        // made for the new client.
        network_->disconnect(this);
        network_->close(nullptr);
        network_->deleteLater();
    }
    network_ = new NetworkClient(*factory_, settings_.host, *port, settings_.anyHost, this);
    network_->setEnglish(english());
    connect(network_, &NetworkClient::connectFinished, this, &LinkController::networkConnectFinished);
    connect(network_, &NetworkClient::lost, this, [this](const QString& reason) {
        // network_ is read when the signal fires, so the host named is that of the client current
        // at that moment.
        const QString host = network_ ? network_->host() : QString();
        lineLost(english() ? QStringLiteral("the connection to %1 was lost; the wall cannot be controlled!\n%2").arg(host, reason)
                           : QStringLiteral("到 %1 的连接已断开, 将不能控制拼接盒!\n%2").arg(host, reason),
                 QStringLiteral("connect   lost"));
    });
    // A connect that fails at once never sets connecting, so only a pending connect ends through
    // networkConnectFinished.
    if (!network_->connectToHost(kNetworkConnectTimeoutMs)) {
        lastFailure_ = network_->lastError();
        Q_EMIT statusText(openFailedText());
        setOpen(false);
        return;
    }
    setConnecting(true);
    Q_EMIT statusText(english() ? QStringLiteral("connecting to %1 ...").arg(settings_.host)
                                : QStringLiteral("正在连接 %1 ...").arg(settings_.host));
}

void LinkController::networkConnectFinished(bool ok)
{
    // The outcome is in place before "connecting" ends, so whoever waits for
    // the end of the connect sees whether the link is open.
    if (ok) {
        Q_EMIT statusText(QStringLiteral("connect   opened"));
        setOpen(true);
        setConnecting(false);
        return;
    }
    lastFailure_ = network_->lastError();
    Q_EMIT statusText(openFailedText());
    setOpen(false);
    setConnecting(false);
    Q_EMIT errorMessage(kErrorCaption, network_->connectFailureText());
}

void LinkController::close()
{
    // The mode is read first because it alone decides the wording of the closing status text.
    const bool network = settings_.mode == LinkMode::Network;
    if (network_) {
        QString error;
        network_->disconnect(this);
        if (!network_->close(&error))
            Q_EMIT errorMessage(kErrorCaption, error);
        network_->deleteLater();
        network_ = nullptr;
    }
    for (int slot = 0; slot < SlotCount; ++slot)
        releasePort(Slot(slot));
    if (network)
        Q_EMIT statusText(QStringLiteral("connect   closed"));
    else
        Q_EMIT statusText(english() ? QStringLiteral("connect   closed") : threeNames() + QStringLiteral(" 关闭"));
    setConnecting(false);
    setOpen(false);
}

void LinkController::lineLost(const QString& messageText, const QString& status)
{
    // Only an open link is torn down. A second failure from the same teardown, or a loss while
    // still connecting, is ignored, so the message box shows once.
    if (!open_)
        return;
    releaseAll();
    // The closed state shows before the window's modal box does.
    Q_EMIT statusText(status);
    setOpen(false);
    Q_EMIT lost(messageText);
    Q_EMIT errorMessage(kErrorCaption, messageText);
}

void LinkController::releasePort(Slot slot)
{
    // The slot is emptied before the transport closes. deleteLater lets a transport be released
    // from inside its own failed signal, which is how lineLost reaches this.
    Transport* t = std::exchange(ports_[slot].transport, nullptr);
    ports_[slot].position = -1;
    if (!t)
        return;
    t->disconnect(this);
    t->close();
    t->deleteLater();
}

void LinkController::releaseAll()
{
    for (int slot = 0; slot < SlotCount; ++slot)
        releasePort(Slot(slot));
    if (network_) {
        network_->disconnect(this);
        network_->close(nullptr);
        network_->deleteLater();
        network_ = nullptr;
    }
}

qint64 LinkController::bytesToWrite() const
{
    // Each slot holds a distinct object, so a COM port shared by two roles is counted once.
    qint64 n = network_ ? network_->bytesToWrite() : 0;
    for (const PortObject& p : ports_)
        n += p.transport ? p.transport->bytesToWrite() : 0;
    return n;
}

WallLink LinkController::wallLink(bool superAdmin) const
{
    // networkClient reports only that a client exists, not that it has connected.
    return WallLink{settings_.mode, network_ != nullptr, superAdmin};
}

Transport* LinkController::openTransportAt(int position) const
{
    // Slots are searched in the order wall, video, RGB/DVI, and the first open object at the
    // position is used.
    for (const PortObject& p : ports_) {
        if (p.transport && p.position == position && p.transport->isOpen())
            return p.transport;
    }
    return nullptr;
}

Transport* LinkController::videoTransport() const
{
    // The wall port when they share it, else the video matrix port object
    // only: an RGB/DVI port open on the same COM port is not the video matrix's.
    for (Slot slot : {WallSlot, VideoSlot}) {
        const PortObject& p = ports_[slot];
        if (p.transport && p.position == settings_.videoPort && p.transport->isOpen())
            return p.transport;
    }
    return nullptr;
}

bool LinkController::reaches(PortId port) const
{
    switch (port) {
    case PortId::Wall: return ports_[WallSlot].transport && ports_[WallSlot].transport->isOpen();
    case PortId::Video: return videoTransport() != nullptr;
    case PortId::RgbDvi: return openTransportAt(settings_.rgbDviPort) != nullptr;
    // Net counts as reachable only once the client reports connected, while write hands bytes to
    // any existing client.
    case PortId::Net: return network_ && network_->connected();
    }
    return false;
}

void LinkController::write(PortId port, const QByteArray& bytes)
{
    Transport* t = nullptr;
    switch (port) {
    case PortId::Wall:
        t = ports_[WallSlot].transport;
        break;
    case PortId::Video:
        t = videoTransport();
        break;
    case PortId::RgbDvi:
        t = openTransportAt(settings_.rgbDviPort);
        break;
    case PortId::Net:
        if (network_) {
            QString error;
            // Each failed send gives its own message box.
            if (!network_->send(bytes, &error))
                Q_EMIT errorMessage(kErrorCaption, error);
        }
        return;
    }
    // A missing or closed transport drops the bytes without notice.
    if (t && t->isOpen())
        t->write(bytes);
}

void LinkController::writeWallPort(const QByteArray& bytes)
{
    write(PortId::Wall, bytes);
}

void LinkController::setOpen(bool open)
{
    // Signals fire only on a real change, so setting the same state again emits nothing.
    if (open_ == open)
        return;
    open_ = open;
    Q_EMIT openChanged(open);
}

void LinkController::setConnecting(bool connecting)
{
    if (connecting_ == connecting)
        return;
    connecting_ = connecting;
    Q_EMIT connectingChanged(connecting);
}

}  // namespace qv
