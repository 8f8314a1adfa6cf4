/*
 * Writes and reads the backup archive format. The layout is a magic line, a 4-byte format number,
 * then entries that each hold a 2-byte name length, the UTF-8 name, an 8-byte content length and
 * the content, then a zero name length as end mark, then a SHA-256 digest of every byte before it.
 * writeBackupArchive sends each byte through DigestWriter so the hash grows with the file, and it
 * commits the QSaveFile only when every write succeeded. BackupArchive::open checks the digest
 * over the whole body before it parses the entries into offsets. read() and extract() then reopen
 * the file and seek to a stored offset.
 */
#include "database/backup/BackupArchive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <array>

namespace diurna {
namespace {

constexpr char kMagic[] = "DIURNA-BACKUP\n";
constexpr qint64 kMagicSize = sizeof(kMagic) - 1;
constexpr std::uint32_t kFormat = 1;
constexpr qint64 kDigestSize = 32;
constexpr qint64 kChunk = 1 << 20;
constexpr int kMaxNameSize = 255;

// Byte i holds bits 8i to 8i+7. For example, value 0x0102 with 2 bytes gives 02 01. Bits above the
// width are dropped.
QByteArray littleEndian(std::uint64_t value, int bytes) {
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// Works from the last byte back to the first, so the first byte is the least significant. A short
// read gives a smaller value, and an empty read gives 0.
std::uint64_t fromLittleEndian(const QByteArray& bytes) {
    std::uint64_t value = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// Writes to the archive and to its digest at once.
class DigestWriter {
  public:
    explicit DigestWriter(QSaveFile& file) : file_(file) {}
    bool write(const QByteArray& bytes) {
        hash_.addData(bytes);
        return file_.write(bytes) == bytes.size();
    }
    QByteArray digest() const { return hash_.result(); }

  private:
    QSaveFile& file_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

Outcome failure(const QString& path, const QString& why) {
    return Failure{QStringLiteral("cannot write the backup %1: %2").arg(path, why)};
}

} // namespace

Outcome writeBackupArchive(const QString& path, const std::vector<ArchiveSource>& sources) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    // The archive holds the configuration and the clinical data, so only the owner may read or
    // write it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    DigestWriter out(file);
    // `ok` carries every later write: after the first failure no more bytes go out, and the end of
    // the function cancels the file.
    bool ok = out.write(QByteArray(kMagic, kMagicSize)) && out.write(littleEndian(kFormat, 4));
    for (const ArchiveSource& source : sources) {
        if (!ok)
            break;
        const QByteArray name = source.name.toUtf8();
        // Manifest and configuration entries come from memory. Only the database copy is streamed
        // from disk.
        if (source.path.isEmpty()) {
            ok = out.write(littleEndian(name.size(), 2)) && out.write(name) &&
                 out.write(littleEndian(source.content.size(), 8)) && out.write(source.content);
            continue;
        }
        QFile input(source.path);
        if (!input.open(QIODevice::ReadOnly)) {
            file.cancelWriting();
            return failure(path, QStringLiteral("%1: %2").arg(source.path, input.errorString()));
        }
        // The length is written before the content, so exactly `size` bytes must follow. A file
        // that shrinks meanwhile ends in an empty read and fails, and bytes added after this point
        // are not copied.
        const qint64 size = input.size();
        ok = out.write(littleEndian(name.size(), 2)) && out.write(name) &&
             out.write(littleEndian(static_cast<std::uint64_t>(size), 8));
        qint64 copied = 0;
        while (ok && copied < size) {
            // Reads at most kChunk bytes (1 << 20 = 1048576) at a time, so a large database is
            // never held whole in memory.
            const QByteArray chunk = input.read(std::min(kChunk, size - copied));
            if (chunk.isEmpty()) {
                file.cancelWriting();
                return failure(path, QStringLiteral("%1 cannot be read").arg(source.path));
            }
            ok = out.write(chunk);
            copied += chunk.size();
        }
    }
    // The zero name length is the end mark that open() stops at.
    ok = ok && out.write(littleEndian(0, 2));
    if (ok) {
        const QByteArray digest = out.digest();
        // The digest goes straight to the file, not through DigestWriter, so it is not part of its
        // own hash.
        ok = file.write(digest) == digest.size();
    }
    if (!ok) {
        // The error text is taken before cancelWriting(), which could replace it.
        const QString why = file.errorString();
        file.cancelWriting();
        return failure(path, why);
    }
    // Only commit() moves the temporary file onto `path`. Every earlier return leaves any existing
    // file at `path` as it was.
    if (!file.commit())
        return failure(path, file.errorString());
    return succeeded();
}

Expected<BackupArchive> BackupArchive::open(const QString& path, const CopyProgress& progress) {
    const auto damaged = [&](const QString& why) {
        return Failure{QStringLiteral("%1 is not a usable backup: %2").arg(path, why)};
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    const qint64 total = file.size();
    // The smallest possible archive is 14 magic bytes + 4 format bytes + 2 end-mark bytes + 32
    // digest bytes = 52 bytes. Anything shorter, or with other leading bytes, is rejected before
    // hashing.
    if (total < kMagicSize + 4 + 2 + kDigestSize || file.read(kMagicSize) != kMagic)
        return damaged(QStringLiteral("it is not a Diurna backup archive"));
    const qint64 bodySize = total - kDigestSize;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Back to the start, because the digest also covers the magic just read.
    file.seek(0);
    for (qint64 done = 0; done < bodySize;) {
        const QByteArray chunk = file.read(std::min(kChunk, bodySize - done));
        if (chunk.isEmpty())
            return Failure{QStringLiteral("cannot read %1").arg(path)};
        hash.addData(chunk);
        done += chunk.size();
        if (progress)
            progress(done, bodySize);
    }
    // The loop stopped at bodySize, so the next 32 bytes are the stored digest.
    if (file.read(kDigestSize) != hash.result())
        return damaged(QStringLiteral("it is incomplete or damaged (its check sum does not "
                                      "match)"));

    // Skips the magic. The format must equal kFormat exactly: any other number is refused, not
    // only a larger one.
    file.seek(kMagicSize);
    if (fromLittleEndian(file.read(4)) != kFormat)
        return damaged(QStringLiteral("it was written by a newer version of the program"));
    BackupArchive archive;
    archive.path_ = path;
    for (;;) {
        const qint64 nameSize = static_cast<qint64>(fromLittleEndian(file.read(2)));
        if (nameSize == 0)
            break;
        // The name and its 8-byte length must fit inside the body. For example, with bodySize 100
        // and pos 90, a 5-byte name needs 90+5+8 = 103 and is refused. A name over 255 bytes is
        // also refused.
        if (nameSize > kMaxNameSize || file.pos() + nameSize + 8 > bodySize)
            return damaged(QStringLiteral("its layout is broken"));
        Entry entry;
        entry.name = QString::fromUtf8(file.read(nameSize));
        entry.size = static_cast<qint64>(fromLittleEndian(file.read(8)));
        entry.offset = file.pos();
        // A length with the top bit set turns negative as qint64 and is refused. The content must
        // also leave room for the next 2-byte name length or end mark.
        if (entry.size < 0 || entry.offset + entry.size + 2 > bodySize)
            return damaged(QStringLiteral("its layout is broken"));
        // Content is skipped, not read; only its offset and size are kept.
        file.seek(entry.offset + entry.size);
        archive.entries_.push_back(std::move(entry));
    }
    // The end mark must sit right before the digest, so stray bytes between them count as a broken
    // layout.
    if (file.pos() != bodySize)
        return damaged(QStringLiteral("its layout is broken"));
    return archive;
}

// Linear search. With duplicate names the first entry wins.
const BackupArchive::Entry* BackupArchive::find(const QString& name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool BackupArchive::contains(const QString& name) const {
    return find(name) != nullptr;
}

// Opens the archive afresh on each call: the object keeps only the path and offsets, not an open
// file. The whole entry is read into memory.
Expected<QByteArray> BackupArchive::read(const QString& name) const {
    const Entry* entry = find(name);
    if (!entry)
        return Failure{QStringLiteral("%1 holds no %2").arg(path_, name)};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry->offset))
        return Failure{QStringLiteral("cannot read %1: %2").arg(path_, file.errorString())};
    QByteArray bytes = file.read(entry->size);
    // A short read, for example when the file was cut after open(), is a failure rather than
    // truncated content.
    if (bytes.size() != entry->size)
        return Failure{QStringLiteral("cannot read %1").arg(path_)};
    return bytes;
}

Outcome BackupArchive::extract(const QString& name, const QString& targetPath,
                               const CopyProgress& progress) const {
    const Entry* entry = find(name);
    if (!entry)
        return Failure{QStringLiteral("%1 holds no %2").arg(path_, name)};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry->offset))
        return Failure{QStringLiteral("cannot read %1: %2").arg(path_, file.errorString())};
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly))
        return Failure{QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString())};
    // The extracted file may be a whole database, so it gets the same owner-only rights as the
    // archive.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (qint64 done = 0; done < entry->size;) {
        const QByteArray chunk = file.read(std::min(kChunk, entry->size - done));
        // An empty read (the archive ended early) or a short write cancels the QSaveFile, so no
        // partial target is left behind.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            const QString why = target.errorString();
            target.cancelWriting();
            return Failure{QStringLiteral("cannot write %1: %2").arg(targetPath, why)};
        }
        done += chunk.size();
        if (progress)
            progress(done, entry->size);
    }
    // The target appears under `targetPath` only here, after every chunk was written.
    if (!target.commit())
        return Failure{QStringLiteral("cannot write %1: %2").arg(targetPath, target.errorString())};
    return succeeded();
}

} // namespace diurna
