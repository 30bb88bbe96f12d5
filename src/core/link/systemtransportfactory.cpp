#include "link/serialtransport.h"
#include "link/tcptransport.h"

namespace qv {

std::unique_ptr<Transport> SystemTransportFactory::serial(const QString& portName, qint32 baudRate)
{
    return std::make_unique<SerialTransport>(portName, baudRate);
}

std::unique_ptr<Transport> SystemTransportFactory::tcp(const QString& host, quint16 port, int connectTimeoutMs)
{
    return std::make_unique<TcpTransport>(host, port, connectTimeoutMs);
}

}  // namespace qv
