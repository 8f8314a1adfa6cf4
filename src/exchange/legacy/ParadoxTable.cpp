#include "exchange/legacy/ParadoxTable.h"

#include "database/DayCount.h"
#include "exchange/legacy/ChildReader.h"
#include "frame/CodePage.h"

#include <QDate>
#include <QFile>
#include <cmath>
#include <memory>
#include <optional>

extern "C" {
#include <paradox.h>
}

namespace diurna {
namespace {

// Paradox counts days from 0001-01-01 (day 1); the Julian day number of day 0.
constexpr long kParadoxDayZero = 1721425;
constexpr double kMillisecondsPerDay = 86400000.0;
// Far beyond any calendar the program uses, far inside what a day number can hold.
constexpr double kLargestParadoxDay = 1.0e12;

constexpr int kBaseHeaderSize = 0x58;
constexpr int kDataHeaderSize = 0x20;

quint16 word(const QByteArray& bytes, int at) {
    return quint16(uchar(bytes[at])) | quint16(uchar(bytes[at + 1])) << 8;
}

quint32 longWord(const QByteArray& bytes, int at) {
    return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16;
}

// The reader's messages, kept for the failure text.
struct ErrorNote {
    QString last;
};

void noteError(pxdoc_t* doc, int, const char* message, void*) {
    if (auto* note = static_cast<ErrorNote*>(PX_get_opaque(doc)))
        note->last = QString::fromLocal8Bit(message).trimmed();
}

struct DocumentCloser {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};

QString codePageName(int dosCodePage) {
    return dosCodePage > 0 ? QStringLiteral("CP%1").arg(dosCodePage) : QStringLiteral("CP1250");
}

QString decoded(const char* bytes, int length, const QString& codePage) {
    QByteArray raw(bytes, length);
    const int end = raw.indexOf('\0');
    if (end >= 0)
        raw.truncate(end);
    Expected<QString> text = decodeCodePage(raw, codePage.toLatin1().constData());
    if (!text) // a code page iconv does not know: the Central European one is the likely one
        text = decodeCodePage(raw, "CP1250");
    return text ? *text : QString::fromLatin1(raw);
}

// The memo file of a table (.MB), read whole. Memos are read here rather than by pxlib, whose
// memo reader overruns its stack on the files it writes itself.
class MemoFile {
  public:
    explicit MemoFile(QByteArray bytes) : bytes_(std::move(bytes)) {}

    // The memo a record's field points at: the leader holds memos that fit in it; longer ones
    // live in a block of their own or in a slot of a shared block. nullopt when the pointer
    // leads nowhere sensible.
    std::optional<QByteArray> memo(const char* field, int length) const {
        const int leader = length - 10;
        if (leader < 0)
            return std::nullopt;
        const QByteArray pointer(field + leader, 10);
        const quint32 offset = longWord(pointer, 0);
        const quint32 size = longWord(pointer, 4);
        if (size == 0)
            return QByteArray();
        if (size <= quint32(leader))
            return QByteArray(field, int(size));
        const qint64 block = qint64(offset & ~quint32(0xff));
        const int index = int(offset & 0xff);
        qint64 start = 0;
        if (index == 0xff) {
            if (!within(block, 9) || uchar(bytes_[block]) != 2)
                return std::nullopt;
            start = block + 9;
        } else {
            const qint64 entry = block + 12 + 5 * qint64(index);
            if (!within(block, 1) || uchar(bytes_[block]) != 3 || !within(entry, 5))
                return std::nullopt;
            start = block + 16 * qint64(uchar(bytes_[entry]));
        }
        if (!within(start, size))
            return std::nullopt;
        return bytes_.mid(start, qsizetype(size));
    }

  private:
    bool within(qint64 at, qint64 count) const {
        return at >= 0 && count >= 0 && at + count <= bytes_.size();
    }

    QByteArray bytes_;
};

double dayCountOfParadoxDate(long days) {
    return toDayCount(QDate::fromJulianDay(days + kParadoxDayZero));
}

// Reads one field of a record; a failure becomes damage of that cell.
class FieldReader {
  public:
    FieldReader(pxdoc_t* doc, QString codePage, const MemoFile* memos)
        : doc_(doc), codePage_(std::move(codePage)), memos_(memos) {}

    QVariant read(const pxfield_t& field, char* data, QString& problem) const {
        const int length = field.px_flen;
        switch (field.px_ftype) {
        case pxfAlpha: {
            char* value = nullptr;
            const int got = PX_get_data_alpha(doc_, data, length, &value);
            if (got <= 0 || !value)
                return failedOrNull(got, problem);
            const QString text = decoded(value, int(std::strlen(value)), codePage_);
            doc_->free(doc_, value);
            return text;
        }
        case pxfShort: {
            short value = 0;
            const int got = PX_get_data_short(doc_, data, length, &value);
            return got > 0 ? QVariant(int(value)) : failedOrNull(got, problem);
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            const int got = PX_get_data_long(doc_, data, length, &value);
            return got > 0 ? QVariant(qlonglong(value)) : failedOrNull(got, problem);
        }
        case pxfLogical: {
            char value = 0;
            const int got = PX_get_data_byte(doc_, data, length, &value);
            return got > 0 ? QVariant(value != 0) : failedOrNull(got, problem);
        }
        case pxfNumber:
        case pxfCurrency: {
            double value = 0;
            const int got = PX_get_data_double(doc_, data, length, &value);
            return got > 0 ? QVariant(value) : failedOrNull(got, problem);
        }
        case pxfDate: {
            long value = 0;
            const int got = PX_get_data_long(doc_, data, length, &value);
            return got > 0 ? QVariant(dayCountOfParadoxDate(value)) : failedOrNull(got, problem);
        }
        case pxfTime: {
            long value = 0;
            const int got = PX_get_data_long(doc_, data, length, &value);
            return got > 0 ? QVariant(double(value) / kMillisecondsPerDay)
                           : failedOrNull(got, problem);
        }
        case pxfTimestamp: {
            double value = 0;
            const int got = PX_get_data_double(doc_, data, length, &value);
            if (got <= 0)
                return failedOrNull(got, problem);
            // Day and time of day apart, so the time keeps its millisecond.
            const double whole = std::floor(value / kMillisecondsPerDay);
            // A damaged stamp can hold any double: one that is no day number at all is damage
            // of the cell, never a conversion that overflows.
            if (!std::isfinite(whole) || std::fabs(whole) > kLargestParadoxDay)
                return failedOrNull(-1, problem);
            const double milliseconds = std::round(value - whole * kMillisecondsPerDay);
            return dayCountOfParadoxDate(long(whole)) + milliseconds / kMillisecondsPerDay;
        }
        case pxfBCD: {
            char* value = nullptr;
            const int got =
                PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(data), field.px_fdc, &value);
            if (got <= 0 || !value)
                return failedOrNull(got, problem);
            const QString text = QString::fromLatin1(value);
            doc_->free(doc_, value);
            return text;
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb: {
            const std::optional<QByteArray> memo =
                memos_ ? memos_->memo(data, length) : MemoFile(QByteArray()).memo(data, length);
            if (!memo)
                return failedOrNull(-1, problem);
            if (memo->isEmpty())
                return QVariant();
            return decoded(memo->constData(), int(memo->size()), codePage_);
        }
        default: // pictures, OLE objects, bytes: nothing the program keeps
            return QVariant();
        }
    }

  private:
    static QVariant failedOrNull(int got, QString& problem) {
        if (got < 0)
            problem = QStringLiteral("the value cannot be read");
        return QVariant();
    }

    pxdoc_t* doc_;
    QString codePage_;
    const MemoFile* memos_;
};

QByteArray fileStart(const QString& path, qint64& size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    size = file.size();
    return file.read(kBaseHeaderSize + kDataHeaderSize + 2 * 256);
}

} // namespace

Outcome checkParadoxHeader(const QString& path) {
    qint64 size = 0;
    const QByteArray head = fileStart(path, size);
    const auto damaged = [](const QString& why) { return Failure{why}; };
    if (head.size() < kBaseHeaderSize)
        return damaged(QStringLiteral("it is too short for a Paradox table"));
    const int recordSize = word(head, 0x00);
    const int headerSize = word(head, 0x02);
    const int fileType = uchar(head[0x04]);
    const int blockKilobytes = uchar(head[0x05]);
    const quint32 records = longWord(head, 0x06);
    const int fileBlocks = word(head, 0x0C);
    const int fields = word(head, 0x21);
    const int version = uchar(head[0x39]);
    // Tables from Paradox 4 on keep the password mark in their data header.
    const quint32 encryption = version >= 5 && head.size() >= kBaseHeaderSize + kDataHeaderSize
                                   ? longWord(head, kBaseHeaderSize + 4)
                                   : longWord(head, 0x25);
    if (fileType != 0 && fileType != 2)
        return damaged(QStringLiteral("it is not a Paradox data table"));
    if (encryption != 0)
        return damaged(QStringLiteral("it is protected with a password"));
    if (recordSize == 0 || blockKilobytes < 1 || blockKilobytes > 32 || fields < 1 || fields > 255)
        return damaged(QStringLiteral("its header is damaged"));
    const int fieldInfo = kBaseHeaderSize + (version >= 5 ? kDataHeaderSize : 0);
    if (headerSize < fieldInfo + 2 * fields || headerSize > size ||
        head.size() < fieldInfo + 2 * fields)
        return damaged(QStringLiteral("its header is damaged"));
    int sum = 0;
    for (int i = 0; i < fields; ++i)
        sum += uchar(head[fieldInfo + 2 * i + 1]);
    if (sum != recordSize)
        return damaged(QStringLiteral("its fields do not add up to its records"));
    const qint64 blockSize = qint64(blockKilobytes) * 1024;
    if (headerSize + qint64(fileBlocks) * blockSize > size)
        return damaged(QStringLiteral("it is shorter than its header says"));
    const qint64 room = qint64(fileBlocks) * ((blockSize - 6) / recordSize);
    if (qint64(records) > room)
        return damaged(QStringLiteral("it holds fewer records than its header says"));
    return succeeded();
}

Expected<SourceTable> readParadoxTableHere(const QString& path, const QString& memoFile,
                                           const QString& name) {
    ErrorNote note;
    std::unique_ptr<pxdoc_t, DocumentCloser> doc(
        PX_new3(noteError, nullptr, nullptr, nullptr, &note));
    if (!doc)
        return Failure{QStringLiteral("the Paradox reader could not start")};
    const QByteArray file = QFile::encodeName(path);
    if (PX_open_file(doc.get(), file.constData()) < 0)
        return Failure{note.last.isEmpty() ? QStringLiteral("it cannot be opened") : note.last};
    std::optional<MemoFile> memos;
    if (!memoFile.isEmpty()) {
        QFile memo(memoFile);
        if (!memo.open(QIODevice::ReadOnly))
            return Failure{QStringLiteral("its memo file cannot be opened")};
        memos.emplace(memo.readAll());
    }
    pxhead_t* head = doc->px_head;
    SourceTable table;
    table.name = name;
    const int fields = PX_get_num_fields(doc.get());
    pxfield_t* field = PX_get_fields(doc.get());
    for (int i = 0; i < fields; ++i)
        table.columns << QString::fromLatin1(field[i].px_fname);
    const FieldReader reader(doc.get(), codePageName(head->px_doscodepage),
                             memos ? &*memos : nullptr);
    QByteArray record(PX_get_recordsize(doc.get()), '\0');
    const int records = PX_get_num_records(doc.get());
    table.rows.reserve(size_t(std::max(records, 0)));
    for (int number = 0; number < records; ++number) {
        int deleted = 0;
        pxdatablockinfo_t block{};
        if (!PX_get_record2(doc.get(), number, record.data(), &deleted, &block))
            return Failure{QStringLiteral("record %1 cannot be read").arg(number + 1)};
        QVariantList row;
        row.reserve(fields);
        int offset = 0;
        for (int i = 0; i < fields; ++i) {
            QString problem;
            row << reader.read(field[i], record.data() + offset, problem);
            if (!problem.isEmpty())
                table.damage.push_back({int(table.rows.size()), i, problem});
            offset += field[i].px_flen;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

Expected<SourceTable> readParadoxTable(const QString& path, const QString& memoFile,
                                       const QString& name, std::chrono::milliseconds quietLimit) {
    const Outcome header = checkParadoxHeader(path);
    if (!header)
        return Failure{header.error()};
    const Expected<QByteArray> bytes = readInChild(
        [&]() -> Expected<QByteArray> {
            Expected<SourceTable> table = readParadoxTableHere(path, memoFile, name);
            if (!table)
                return Failure{table.error()};
            return serialiseTable(*table);
        },
        quietLimit);
    if (!bytes)
        return Failure{bytes.error()};
    std::optional<SourceTable> table = deserialiseTable(*bytes);
    if (!table)
        return Failure{QStringLiteral("the reader's answer was damaged")};
    return std::move(*table);
}

} // namespace diurna
