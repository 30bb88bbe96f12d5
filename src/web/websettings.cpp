/*
 * Turns cfg.ini's [web] section, with the --web override, into WebSettings, and turns any
 * certificate and key it names into a server TLS configuration. readWebSettings clears the
 * refusal, picks the listen address, checks the token for addresses reachable beyond loopback, and
 * hands the certificate and key to loadTls. Each failing check fills the refusal with an English
 * and a Chinese reason and returns none. So none with an empty refusal means the panel is simply
 * off.
 */
#include "websettings.h"

#include "config/configstore.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslCipher>
#include <QSslKey>
#include <QSslSocket>

namespace qv::web {

namespace {

// A null refusal is allowed; the caller then learns only that the step failed, not why.
void refuse(WebRefusal* refusal, QString english, QString chinese)
{
    if (refusal)
        *refusal = {std::move(english), std::move(chinese)};
}

// The caller must pass a non-null why. When the open fails, it takes QFile's error text, which the
// callers put into the refusal.
std::optional<QByteArray> readFile(const QString& path, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = f.errorString();
        return std::nullopt;
    }
    return f.readAll();
}

// The suites whose session keys a stolen server key does not reveal.
QList<QSslCipher> forwardSecret(const QList<QSslCipher>& ciphers)
{
    QList<QSslCipher> kept;
    for (const QSslCipher& c : ciphers) {
        // Every TLS 1.3 suite is; below it only ephemeral Diffie-Hellman keys
        // keep a stolen server key from opening recorded sessions.
        if (c.protocol() == QSsl::TlsV1_3 || c.keyExchangeMethod() == u"ECDH" || c.keyExchangeMethod() == u"DH")
            kept << c;
    }
    return kept;
}

}  // namespace

std::optional<QSslConfiguration> loadTls(const QString& certificatePath, const QString& keyPath, WebRefusal* refusal)
{
    // This is checked before either file is read, so naming only one of the two is refused even
    // when that one file is fine.
    if (certificatePath.isEmpty() || keyPath.isEmpty()) {
        refuse(refusal, QStringLiteral("HTTPS needs both [web] certificate and key"),
               QStringLiteral("HTTPS 需要同时设置 [web] 的 certificate 和 key"));
        return std::nullopt;
    }
    if (!QSslSocket::supportsSsl()) {
        refuse(refusal, QStringLiteral("this system offers no TLS library for HTTPS"),
               QStringLiteral("本系统没有可用于 HTTPS 的 TLS 库"));
        return std::nullopt;
    }
    QString why;
    const auto certificateBytes = readFile(certificatePath, &why);
    if (!certificateBytes) {
        refuse(refusal, QStringLiteral("cannot read the certificate %1: %2").arg(certificatePath, why),
               QStringLiteral("无法读取证书 %1：%2").arg(certificatePath, why));
        return std::nullopt;
    }
    // fromData returns every PEM certificate in the file, in file order. The whole list becomes
    // the local chain set below, not just the first entry.
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certificateBytes, QSsl::Pem);
    if (chain.isEmpty() || chain.front().isNull()) {
        refuse(refusal, QStringLiteral("%1 holds no PEM certificate").arg(certificatePath),
               QStringLiteral("%1 中没有 PEM 证书").arg(certificatePath));
        return std::nullopt;
    }
    const auto keyBytes = readFile(keyPath, &why);
    if (!keyBytes) {
        refuse(refusal, QStringLiteral("cannot read the key %1: %2").arg(keyPath, why),
               QStringLiteral("无法读取私钥 %1：%2").arg(keyPath, why));
        return std::nullopt;
    }
    QSslKey key;
    // No passphrase is given, so an encrypted key parses under none of the three algorithms. The
    // first algorithm that parses wins: an EC key, for example, fails as RSA and is taken on the
    // second pass.
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(*keyBytes, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            break;
    }
    if (key.isNull()) {
        refuse(refusal, QStringLiteral("%1 holds no unencrypted PEM private key").arg(keyPath),
               QStringLiteral("%1 中没有未加密的 PEM 私钥").arg(keyPath));
        return std::nullopt;
    }
    // The configuration starts from the process default, so its cipher list is what forwardSecret
    // filters. Only TLS 1.2 and later are negotiated.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setCiphers(forwardSecret(tls.ciphers()));
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // browsers bring no client certificate
    return tls;
}

std::optional<WebSettings> readWebSettings(const ConfigStore& config, const std::optional<QString>& listenOverride,
                                           WebRefusal* refusal)
{
    // The refusal is cleared first, so the early return for an empty listen address leaves it
    // empty, which callers read as the panel being off.
    if (refusal)
        *refusal = {};
    // An override replaces the file's value entirely, so --web with an empty or blank value turns
    // the panel off even when cfg.ini names an address.
    const QString listen = (listenOverride ? *listenOverride : config.get(keys::WebListen)).trimmed();
    if (listen.isEmpty())
        return std::nullopt;
    QString error;
    const auto address = control::parseListenAddress(listen, &error);
    if (!address) {
        refuse(refusal, error,
               QStringLiteral("“%1”不是监听地址（应为 地址:端口、[IPv6]:端口 或 localhost:端口）").arg(listen));
        return std::nullopt;
    }
    WebSettings s;
    s.address = *address;
    const QString token = config.get(keys::WebToken).trimmed();
    s.token = token.toUtf8();
    // Listening on loopback needs no token. An address reachable from other machines needs a token
    // of the minimum length.
    if (!address->isLoopback()) {
        if (s.token.isEmpty()) {
            refuse(refusal,
                   QStringLiteral("%1 can be reached from other machines, so cfg.ini must set a token "
                                  "([web] token=...), or listen on 127.0.0.1")
                       .arg(address->toString()),
                   QStringLiteral("%1 可从其他计算机访问，必须在 cfg.ini 的 [web] 中设置 token，或改为监听 127.0.0.1")
                       .arg(address->toString()));
            return std::nullopt;
        }
        // The length is measured on the trimmed QString, so spaces around the token in cfg.ini do
        // not count. It is counted in UTF-16 units, not in the UTF-8 bytes stored in s.token.
        if (token.size() < control::kMinRemoteTokenLength) {
            refuse(refusal,
                   QStringLiteral("%1 can be reached from other machines, so the [web] token must be at least "
                                  "%2 characters long")
                       .arg(address->toString())
                       .arg(control::kMinRemoteTokenLength),
                   QStringLiteral("%1 可从其他计算机访问，[web] 的 token 至少需要 %2 个字符")
                       .arg(address->toString())
                       .arg(control::kMinRemoteTokenLength));
            return std::nullopt;
        }
    }
    const QString certificate = config.get(keys::WebCertificate).trimmed();
    const QString key = config.get(keys::WebKey).trimmed();
    // Setting either one asks for HTTPS. If the other is missing, loadTls refuses rather than
    // falling back to plain HTTP.
    if (!certificate.isEmpty() || !key.isEmpty()) {
        s.tls = loadTls(certificate, key, refusal);
        // loadTls has already written the reason into the refusal.
        if (!s.tls)
            return std::nullopt;
    }
    return s;
}

}  // namespace qv::web
