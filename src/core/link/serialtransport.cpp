#include "link/serialtransport.h"

#ifdef Q_OS_UNIX
#include <QFile>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace qv {

SerialTransport::SerialTransport(QString portName, qint32 baudRate, QObject* parent)
    : Transport(parent)
    , portName_(std::move(portName))
    , baudRate_(baudRate)
{
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    silence_.setInterval(kBlockSilenceMs);
    connect(&silence_, &QTimer::timeout, this, &SerialTransport::endBlock);
    connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::readAvailable);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialTransport::portError);
}

SerialTransport::~SerialTransport()
{
    port_.disconnect(this);
    if (port_.isOpen())
        port_.close();
}

bool SerialTransport::open()
{
    if (port_.isOpen() || lost_) {
        error_ = tr("%1 is already open").arg(portName_);
        return false;
    }
    port_.setPortName(portName_);
    port_.setBaudRate(baudRate_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        error_ = heldElsewhere() ? tr("%1 is in use by another program (%2)").arg(portName_, port_.errorString())
                                 : port_.errorString();
        port_.clearError();
        return false;
    }
#ifdef Q_OS_UNIX
    // Qt's lock file and TIOCEXCL do not keep out a second program that runs
    // as root or in a sandbox with its own /tmp; an flock on the device does.
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        port_.close();
        port_.clearError();
        error_ = tr("%1 is in use by another program").arg(portName_);
        return false;
    }
#endif
    // Pseudo-terminals and some adapters have no modem lines; that is no fault.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    error_.clear();
    block_.clear();
    return true;
}

bool SerialTransport::heldElsewhere() const
{
#ifdef Q_OS_UNIX
    // Qt says "permission" for a port that another program holds (its lock
    // file, or TIOCEXCL's EBUSY); a port this user may really open is held.
    if (port_.error() != QSerialPort::PermissionError)
        return false;
    const QByteArray path =
        QFile::encodeName(portName_.startsWith(u'/') ? portName_ : QStringLiteral("/dev/") + portName_);
    return ::access(path.constData(), R_OK | W_OK) == 0;
#else
    return port_.error() == QSerialPort::PermissionError;
#endif
}

bool SerialTransport::close()
{
    silence_.stop();
    if (!block_.isEmpty())
        endBlock();
    if (port_.isOpen())
        port_.close();
    port_.clearError();
    return true;
}

Transport::State SerialTransport::state() const
{
    return port_.isOpen() && !lost_ ? State::Open : State::Closed;
}

bool SerialTransport::write(const QByteArray& bytes)
{
    if (state() != State::Open) {
        error_ = tr("%1 is not open").arg(portName_);
        return false;
    }
    if (port_.write(bytes) != bytes.size()) {
        error_ = port_.errorString();
        return false;
    }
    port_.flush();  // hand it to the driver now, not at the next loop turn
    return true;
}

qint64 SerialTransport::bytesToWrite() const
{
    return port_.isOpen() ? port_.bytesToWrite() : 0;
}

void SerialTransport::readAvailable()
{
    block_ += port_.readAll();
    if (block_.size() >= kMaxBlock)
        endBlock();
    else if (!block_.isEmpty())
        silence_.start();
}

void SerialTransport::endBlock()
{
    silence_.stop();
    if (block_.isEmpty())
        return;
    const QByteArray block = std::exchange(block_, {});
    Q_EMIT received(block);
}

void SerialTransport::portError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        // The system's own text is often stale here (an ioctl's errno); say what happened.
        if (port_.isOpen())
            lineLost(tr("the line went away (%1)").arg(port_.errorString()));
        break;
    default:
        break;  // open failures are returned by open(); modem-line refusals do not matter
    }
}

void SerialTransport::lineLost(const QString& reason)
{
    if (lost_)
        return;  // the same fault again, before the close below has run
    lost_ = true;
    error_ = reason;
    // Close from the event loop: the port is still inside its own notifier here.
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            silence_.stop();
            if (!block_.isEmpty())
                endBlock();
            port_.close();
            port_.clearError();
            lost_ = false;
            Q_EMIT failed(reason);
        },
        Qt::QueuedConnection);
}

}  // namespace qv
