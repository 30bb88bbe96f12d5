#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace qv::web {

// The page's files as compiled into the program, each also gzipped once
// when the panel starts: a tablet on a slow network gets a fraction of the
// bytes, and nothing is compressed per request.
class PageFiles {
public:
    struct File {
        QString path;  // as the browser asks for it: "/panel.js"
        QByteArray type;
        QByteArray plain;
        QByteArray gzipped;  // empty when compressing did not pay
    };
    struct Answer {
        QByteArray type;
        QByteArray body;
        bool gzipped = false;
    };

    PageFiles();
    bool has(const QString& path) const { return find(path) != nullptr; }
    // The file at path, gzipped when the request's Accept-Encoding takes gzip.
    std::optional<Answer> answer(const QString& path, QByteArrayView acceptEncoding) const;

private:
    const File* find(const QString& path) const;
    QList<File> files_;
};

// Whether an Accept-Encoding header takes gzip: "gzip", "x-gzip" or "*", and not with q=0.
bool acceptsGzip(QByteArrayView acceptEncoding);

// A gzip member (RFC 1952) of data, as a browser inflates it.
QByteArray gzip(QByteArrayView data);

}  // namespace qv::web
