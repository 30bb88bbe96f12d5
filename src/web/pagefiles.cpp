/*
 * Serves the panel's built-in page files from a fixed table that maps each request path to a
 * compiled-in resource and a content type. The constructor reads every resource once and gzips it,
 * and keeps the compressed copy only when it is smaller. answer looks up the path and returns the
 * gzipped body when the request's Accept-Encoding allows gzip, and the plain body otherwise.
 * acceptsGzip reads the header entry by entry, and weight reads each entry's q parameter.
 */
#include "pagefiles.h"

#include <QFile>

#include <zlib.h>

namespace qv::web {

namespace {

struct PageFileEntry {
    const char* path;
    const char* resource;
    const char* type;
};
// "/" and "/index.html" name the same resource, but each gets its own File, so each holds its own
// plain and gzipped copy.
constexpr PageFileEntry kPageFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/web/index.html", "text/html; charset=utf-8"},
    {"/panel.css", ":/web/panel.css", "text/css; charset=utf-8"},
    {"/panel.js", ":/web/panel.js", "text/javascript; charset=utf-8"},
    {"/panelwall.js", ":/web/panelwall.js", "text/javascript; charset=utf-8"},
    {"/panelwords.js", ":/web/panelwords.js", "text/javascript; charset=utf-8"},
    {"/favicon.svg", ":/web/favicon.svg", "image/svg+xml"},
};

QByteArray resource(const char* path)
{
    QFile f(QString::fromLatin1(path));
    // A resource that cannot be opened yields an empty body rather than an error, and its path is
    // still listed and served.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The weight of one Accept-Encoding entry ("gzip;q=0.5"): 1 unless it says otherwise.
double weight(QByteArrayView params)
{
    // Only the first q= parameter counts. A q that does not parse as a number yields 0, which
    // acceptsGzip treats as a refusal: "level=1;q=0.5" gives 0.5, and "q=abc" gives 0.
    for (QByteArrayView param : QByteArray(params.toByteArray()).split(';')) {
        const QByteArray p = param.trimmed().toByteArray().toLower();
        if (!p.startsWith("q="))
            continue;
        bool ok = false;
        const double q = p.mid(2).toDouble(&ok);
        return ok ? q : 0;
    }
    return 1;
}

}  // namespace

bool acceptsGzip(QByteArrayView acceptEncoding)
{
    std::optional<double> gzipWeight;
    std::optional<double> anyWeight;
    for (const QByteArray& entry : acceptEncoding.toByteArray().split(',')) {
        const qsizetype semicolon = entry.indexOf(';');
        const QByteArray coding = entry.left(semicolon < 0 ? entry.size() : semicolon).trimmed().toLower();
        // An entry without a ';' weighs 1. When a coding appears twice, the later entry overwrites
        // the earlier one.
        const double q = semicolon < 0 ? 1 : weight(QByteArrayView(entry).sliced(semicolon + 1));
        if (coding == "gzip" || coding == "x-gzip")
            gzipWeight = q;
        else if (coding == "*")
            anyWeight = q;
    }
    // An explicit gzip or x-gzip entry overrides "*": "gzip;q=0, *" refuses gzip. An empty header
    // accepts neither.
    if (gzipWeight)
        return *gzipWeight > 0;
    return anyWeight && *anyWeight > 0;
}

QByteArray gzip(QByteArrayView data)
{
    z_stream stream{};
    // 15 window bits, +16 for the gzip wrapper in place of zlib's.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The buffer gets deflateBound's worst case plus slack, so a single Z_FINISH call can finish
    // the stream. A call that does not reach Z_STREAM_END yields an empty result.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    // Drops the unused tail of the worst-case buffer.
    out.truncate(written);
    return out;
}

PageFiles::PageFiles()
{
    for (const PageFileEntry& e : kPageFiles) {
        File f{QString::fromLatin1(e.path), e.type, resource(e.resource), {}};
        QByteArray packed = gzip(f.plain);
        // An empty result means compression failed, and a result no smaller than the input does
        // not pay off. In both cases gzipped stays empty and answer serves the plain body.
        if (!packed.isEmpty() && packed.size() < f.plain.size())
            f.gzipped = std::move(packed);
        files_.append(std::move(f));
    }
}

const PageFiles::File* PageFiles::find(const QString& path) const
{
    // The returned pointer points into files_, which only the constructor fills, so it stays valid
    // for the object's lifetime.
    for (const File& f : files_) {
        if (f.path == path)
            return &f;
    }
    return nullptr;
}

std::optional<PageFiles::Answer> PageFiles::answer(const QString& path, QByteArrayView acceptEncoding) const
{
    const File* f = find(path);
    if (!f)
        return std::nullopt;
    if (!f->gzipped.isEmpty() && acceptsGzip(acceptEncoding))
        return Answer{f->type, f->gzipped, true};
    return Answer{f->type, f->plain, false};
}

}  // namespace qv::web
