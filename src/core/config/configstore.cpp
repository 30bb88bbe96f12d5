/*
 * Reads and writes cfg.ini through an IniDocument held in memory, and parses integer settings.
 * Each read calls refresh, which compares the file's stamp, and if needed its content hash, with
 * what was last adopted, and re-parses only on a real change. Each write goes through changed,
 * which records it in unwritten_ and, outside a Batch, calls flush. flush reads the file again,
 * lays the unwritten writes over it through adopt and saves it with QSaveFile. admit and
 * admitExactly refuse values the file cannot hold as typed, and lastError words the latest refusal
 * or write error.
 */
#include "config/configstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cctype>
#include <chrono>
#include <climits>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace qv {

// At most nine digits cannot overflow an int (999999999 is below INT_MAX), so no range check is
// needed. Signs, blanks and non-ASCII digits return nothing and leave the work to parseInteger.
std::optional<int> asciiDecimal(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

std::optional<int> parseInteger(const QString& text)
{
    if (const auto plain = asciiDecimal(text))  // the common case
        return plain;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    // One leading sign is allowed; "+5" gives 5 and "--5" fails at the digit check.
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    // "0x" (any case) or "$" selects base 16, so "$FF" and "0xff" both give 255.
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Every remaining character must be an ASCII digit of the base; QChar::isDigit alone would
    // accept digits of other scripts.
    for (QChar c : t) {
        const bool ok = base == 10 ? c.isDigit() && c.unicode() < 128
                                   : (c.unicode() < 128 && std::isxdigit(c.unicode()));
        if (!ok)
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = t.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong v = negative ? -magnitude : magnitude;
    // Example: "0xFFFFFFFF" gives 4294967295, which becomes -1, and "0x80000000" becomes INT_MIN.
    // A negative hex value is not wrapped: "-0xFFFFFFFF" fails the range check.
    if (base == 16 && !negative && v > 0x7FFFFFFFLL && v <= 0xFFFFFFFFLL)
        return static_cast<int>(static_cast<quint32>(v));  // hex wraps into the signed range
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

size_t hashOf(const QByteArray& bytes)
{
    return qHash(bytes, 0);  // seed 0 skips the slow SipHash; a profile file is not hostile input
}

}  // namespace

// A file that is missing, or that stat fails on, gives the default stamp with exists false. Off
// Linux, times have millisecond precision only and the inode keeps its default.
ConfigStore::FileStamp ConfigStore::stampOf(const QString& path)
{
    FileStamp s;
#ifdef Q_OS_LINUX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    constexpr qint64 kNs = 1000000000;
    s.exists = true;
    s.size = st.st_size;
    // Seconds and nanoseconds combined, so that 5 s plus 13 ms reads 5013000000.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return s;
    s.exists = true;
    s.size = info.size();
    s.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    s.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

ConfigStore::ConfigStore(QString path)
    : path_(std::move(path))
{
    // Reads the file at once; an empty path means no file, and every read gives the document's
    // empty state.
    reload();
}

TextEncoding ConfigStore::encoding() const
{
    refresh();
    return doc_.encoding();
}

std::optional<QByteArray> ConfigStore::readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void ConfigStore::reload()
{
    if (path_.isEmpty())
        return;
    // The stamp and the look time are taken before the read, so an edit made during the read
    // leaves a newer stamp or an untrusted one for refresh to catch.
    const FileStamp stamp = stampOf(path_);
    const qint64 at = nowNs();
    adopt(stamp, readBytes(path_));
    seenAtNs_ = at;
}

void ConfigStore::adopt(const FileStamp& stamp, const std::optional<QByteArray>& bytes) const
{
    // Writes not yet flushed are laid over the parsed file, so a reload never loses them.
    doc_ = bytes ? IniDocument::parse(*bytes) : IniDocument();
    for (const Write& w : unwritten_)
        doc_.setValue(w.section, w.key, w.value);
    stamp_ = stamp;
    // A hash of 0 stands for "no file was read".
    contentHash_ = bytes ? hashOf(*bytes) : 0;
    fileExisted_ = bytes.has_value();
}

bool ConfigStore::stampIsTrusted(const FileStamp& stamp) const
{
    // File times have a granularity: an edit within the same tick as our last
    // look can leave size and times as they were. Whole-second times come from
    // a coarse file system (FAT keeps two seconds).
    constexpr qint64 kFineTickNs = 20'000'000;  // a kernel tick is 10 ms at most
    constexpr qint64 kCoarseTickNs = 2'000'000'000;
    // Example: a modified time of exactly 5.000000000 s suggests a coarse file system and a 2 s
    // tick; 5.013 s gets 20 ms. A stamp is trusted only when the last look came at least one tick
    // after the later of its two times.
    const qint64 tick = stamp.modifiedNs % 1'000'000'000 == 0 ? kCoarseTickNs : kFineTickNs;
    return seenAtNs_ - std::max(stamp.modifiedNs, stamp.changedNs) >= tick;
}

void ConfigStore::refresh() const
{
    if (path_.isEmpty())
        return;
    const FileStamp stamp = stampOf(path_);
    // Same stamp, and either still no file or a stamp old enough to trust: nothing to read.
    if (stamp == stamp_ && (!stamp.exists || stampIsTrusted(stamp)))
        return;
    const qint64 at = nowNs();
    const auto bytes = stamp.exists ? readBytes(path_) : std::nullopt;
    // seenAtNs_ is not advanced either, so the next read tries again.
    if (stamp.exists && !bytes)
        return;  // unreadable for now: keep what was read before
    // A vanished file differs in stamp, so the hash is never taken of a missing read. Same stamp
    // and same bytes only advance the look time, which makes the stamp trusted later.
    if (!(stamp == stamp_ && hashOf(*bytes) == contentHash_))
        adopt(stamp, bytes);
    seenAtNs_ = at;
}

std::optional<QString> ConfigStore::value(const QString& section, const QString& key) const
{
    refresh();
    return doc_.value(section, key);
}

QString ConfigStore::get(const StringKey& key) const
{
    return value(key.section, key.name).value_or(key.fallback);
}

int ConfigStore::get(const IntKey& key) const
{
    const auto text = value(key.section, key.name);
    // Text that does not parse gives the fallback, which is passed through key.valid like a parsed
    // value. A missing key gives the fallback without key.valid.
    return text ? key.valid(parseInteger(*text).value_or(key.fallback)) : key.fallback;
}

bool ConfigStore::get(const BoolKey& key) const
{
    // Stored as an integer, so any non-zero number, such as "0x10", reads as true.
    return get(IntKey{key.section, key.name, key.fallback ? 1 : 0}) != 0;
}

QList<QPair<QString, QString>> ConfigStore::readSection(const QString& section) const
{
    refresh();
    return doc_.entries(section);
}

bool hasControlCharacter(QStringView text)
{
    for (QChar c : text) {
        // Line and paragraph separators are not Other_Control, so they are named here separately.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

// Clears the write error, so that lastError words this refusal. Inside a batch it also marks the
// whole batch as failed.
bool ConfigStore::refuse(Refusal reason, const QString& section, const QString& key, const QString& detail)
{
    refusal_ = {reason, section, key, detail};
    lastError_.clear();
    if (batchDepth_ > 0)
        batchRefused_ = true;
    return false;
}

bool ConfigStore::admit(const QString& section, const QString& key, const QString& value)
{
    // A value that the file already holds passes even with a control character, so saving it again
    // is not refused.
    if (hasControlCharacter(value) && this->value(section, key) != value)
        return refuse(Refusal::ControlCharacter, section, key);
    return true;
}

bool ConfigStore::admitExactly(const QString& section, const QString& key, const QString& value)
{
    if (!admit(section, key, value))
        return false;
    refresh();  // the encoding is the file's as it is now
    // The whole value is tested first. Only on failure does the loop look for the first character
    // that fails, taking a surrogate pair as one.
    if (!doc_.holds(value)) {
        // The first character the encoding loses, named for the message.
        for (qsizetype k = 0; k < value.size(); ++k) {
            const qsizetype n = value[k].isHighSurrogate() && k + 1 < value.size() ? 2 : 1;
            const QString c = value.mid(k, n);
            if (!doc_.holds(c))
                return refuse(Refusal::NotInEncoding, section, key, c);
            k += n - 1;
        }
        // Every character passes alone but the whole does not.
        return refuse(Refusal::NotInEncoding, section, key);
    }
    // back is the value as the file would read it after a write.
    const QString back = doc_.readBack(key, value);
    if (back == value)
        return true;
    // Checked in this order. Example: a typed "abc" with its quotes that reads back as abc is an
    // EnclosingQuotes refusal.
    if (value.trimmed() != value)
        return refuse(Refusal::OuterBlanks, section, key);
    if (back == value.mid(1, value.size() - 2))
        return refuse(Refusal::EnclosingQuotes, section, key);
    return refuse(Refusal::NotAsTyped, section, key, back);
}

bool ConfigStore::canHold(const StringKey& key, const QString& value)
{
    return admit(key.section, key.name, value);
}

bool ConfigStore::canHoldExactly(const StringKey& key, const QString& value)
{
    return admitExactly(key.section, key.name, value);
}

QString ConfigStore::lastError(bool english) const
{
    const auto& r = refusal_;
    const QString where = QStringLiteral("[%1] %2").arg(r.section, r.key);
    // encoding() refreshes, so the name is the file's present encoding.
    const QString encodingName = encoding() == TextEncoding::Gbk ? QStringLiteral("GBK") : QStringLiteral("UTF-8");
    switch (r.reason) {
    // No refusal: the failed write's system message, or empty.
    case Refusal::None: return lastError_;
    case Refusal::ControlCharacter:
        return english ? where + QStringLiteral(": cfg.ini cannot hold a line break or another control character.")
                       : where + QStringLiteral("：cfg.ini 不能保存换行符或其他控制字符。");
    case Refusal::NotInEncoding:
        return english ? where + QStringLiteral(": cfg.ini is kept in %1 and cannot hold the character '%2'.")
                                     .arg(encodingName, r.detail)
                       : where + QStringLiteral("：cfg.ini 以 %1 编码保存，不能保存字符“%2”。").arg(encodingName, r.detail);
    case Refusal::OuterBlanks:
        return english ? where + QStringLiteral(": cfg.ini drops blanks at the start and the end of a value.")
                       : where + QStringLiteral("：cfg.ini 读取时会去掉值开头和结尾的空白。");
    case Refusal::EnclosingQuotes:
        return english ? where + QStringLiteral(": cfg.ini strips the quotes around a whole value.")
                       : where + QStringLiteral("：cfg.ini 读取时会去掉包围整个值的引号。");
    case Refusal::NotAsTyped:
        return english ? where + QStringLiteral(": cfg.ini would read this value back as '%1'.").arg(r.detail)
                       : where + QStringLiteral("：cfg.ini 会把这个值读成“%1”。").arg(r.detail);
    }
    return lastError_;
}

bool ConfigStore::changed(const QString& section, const QString& key, const QString& value)
{
    // A value the file already holds is not written again: the saves made on
    // the operator's behalf (every execute) must not replace and sync cfg.ini
    // for nothing.
    if (this->value(section, key) == value)
        return true;
    // No further look at the disk here: the file write reads the file again
    // and puts every write since the last one on top of what it finds.
    doc_.setValue(section, key, value);
    // doc_ shows the value to reads at once; unwritten_ keeps it so that any reload lays it over
    // the file again until a flush succeeds.
    unwritten_.append({section, key, value});
    // Inside a batch the write waits for the outermost commit and counts as success for now.
    return batchDepth_ > 0 ? true : flush();
}

bool ConfigStore::set(const StringKey& key, const QString& value)
{
    if (!admit(key.section, key.name, value))
        return false;
    return changed(key.section, key.name, value);
}

bool ConfigStore::setExact(const StringKey& key, const QString& value)
{
    if (!admitExactly(key.section, key.name, value))
        return false;
    if (!changed(key.section, key.name, value))
        return false;
    // What was written is what a read gives: anything else is no success.
    if (const auto back = this->value(key.section, key.name); back != value)
        return refuse(Refusal::NotAsTyped, key.section, key.name, back.value_or(QString()));
    return true;
}

bool ConfigStore::set(const IntKey& key, int value)
{
    // Written in plain decimal, so parseInteger reads it back through its fast path.
    return changed(key.section, key.name, QString::number(value));
}

bool ConfigStore::set(const BoolKey& key, bool value)
{
    return changed(key.section, key.name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ConfigStore::flush()
{
    // With no path, the writes are dropped and reported as success.
    if (path_.isEmpty())
        unwritten_.clear();
    if (unwritten_.isEmpty())
        return true;
    // Whatever reached the file since we last looked stays: read it once more
    // (its stamp may not show a change in the same tick) and put only our
    // writes on top.
    const FileStamp stamp = stampOf(path_);
    const qint64 at = nowNs();
    const auto bytes = stamp.exists ? readBytes(path_) : std::nullopt;
    // Adopt when the file was read and differs in stamp or content, or when it existed before and
    // is gone now. An existing file that cannot be read is not adopted, and the document in
    // memory, already holding the writes, is saved.
    if (bytes ? !(stamp == stamp_ && hashOf(*bytes) == contentHash_) : stamp_.exists && !stamp.exists)
        adopt(stamp, bytes);

    // The per-user folder is made by the first write, not at start-up.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    // lastError_ takes the system's reason and refusal_ is cleared so that lastError shows it;
    // unwritten_ stays for the next flush.
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = file.errorString();
        refusal_ = {};
        return false;
    }
    const QByteArray out = doc_.serialize();
    if (file.write(out) != out.size() || !file.commit()) {
        lastError_ = file.errorString();
        refusal_ = {};
        // The file on disk stays as it was.
        file.cancelWriting();
        return false;
    }
    ++fileWrites_;
    unwritten_.clear();
    // The stamp and hash of what was just written become the baseline, so the next refresh does
    // not read back its own write for nothing.
    stamp_ = stampOf(path_);
    contentHash_ = hashOf(out);
    // The look time is from before the write, so for one tick the new stamp is not trusted and
    // reads compare the hash.
    seenAtNs_ = at;
    fileExisted_ = true;
    return true;
}

ConfigStore::Batch::Batch(ConfigStore& store)
    : store_(store)
{
    // Only the outermost batch clears the refusal flag; nested batches share it.
    if (store_.batchDepth_++ == 0)
        store_.batchRefused_ = false;
}

ConfigStore::Batch::~Batch()
{
    // A batch that is never committed explicitly still writes its values here.
    commit();
}

bool ConfigStore::Batch::commit()
{
    // A second commit, or the destructor after an explicit commit, does nothing and reports
    // success.
    if (done_)
        return true;
    done_ = true;
    --store_.batchDepth_;
    // An inner batch leaves the write, and the refusal's report, to the outermost one.
    if (store_.batchDepth_ > 0)
        return true;
    // The values taken are written even when one was refused; the refusal is still a failure.
    const bool refused = std::exchange(store_.batchRefused_, false);
    return store_.flush() && !refused;
}

}  // namespace qv
