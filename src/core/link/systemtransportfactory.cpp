/*
 * Makes the real transports; each TCP transport copies the factory's liveness times when tcp() is
 * called, so a later setTcpLiveness() affects only later transports.
 */
#include "link/serialtransport.h"
#include "link/tcptransport.h"

namespace qv {

std::unique_ptr<Transport> SystemTransportFactory::serial(const QString& portName, qint32 baudRate)
{
    return std::make_unique<SerialTransport>(portName, baudRate);
}

std::unique_ptr<Transport> SystemTransportFactory::tcp(const QString& host, quint16 port, int connectTimeoutMs)
{
    auto t = std::make_unique<TcpTransport>(host, port, connectTimeoutMs);
    t->setLiveness(liveness_);
    return t;
}

}  // namespace qv
