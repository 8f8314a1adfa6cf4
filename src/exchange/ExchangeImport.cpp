#include "exchange/ExchangeImport.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/ExclusiveWork.h"
#include "exchange/ExchangeLayout.h"
#include "exchange/ExchangeRecordCodec.h"
#include "exchange/FileCipher.h"
#include "exchange/FileEncryption.h"
#include "frame/ProgramSettings.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace diurna {
namespace {

struct SenderKey {
    const char* key;
    const char* headerField;
};
constexpr std::array kSenderKeys{SenderKey{"ClientUserName", "Name"},
                                 SenderKey{"ClientUserId", "ID"},
                                 SenderKey{"ClientUserEmail", "Email"}};
const QString kLastData = QStringLiteral("LASTDATA");

// The configuration cannot take the last sender; the import is undone.
struct SenderNotRemembered {
    QString why;
};

void restoreSender(Settings& settings, const std::vector<QString>& before) {
    for (size_t i = 0; i < before.size(); ++i)
        settings.write(kLastData, QLatin1String(kSenderKeys[i].key), before[i]);
}

// Writes the record's sender as the last sender, giving back the values it replaced.
std::vector<QString> rememberSender(Settings& settings, const ColumnValues& sender) {
    std::vector<QString> before;
    for (const SenderKey& entry : kSenderKeys) {
        const QString key = QLatin1String(entry.key);
        const QString previous = settings.configuration().text(kLastData, key);
        const Outcome written = settings.write(
            kLastData, key, valueOf(sender, QString::fromLatin1(entry.headerField)).toString());
        if (!written) {
            restoreSender(settings, before);
            throw SenderNotRemembered{written.error()};
        }
        before.push_back(previous);
    }
    return before;
}

class PlainRecord {
  public:
    explicit PlainRecord(QByteArray bytes) : bytes_(std::move(bytes)) {}
    ~PlainRecord() { wipe({reinterpret_cast<uint8_t*>(bytes_.data()), size_t(bytes_.size())}); }
    PlainRecord(const PlainRecord&) = delete;
    PlainRecord& operator=(const PlainRecord&) = delete;
    QByteArray& bytes() { return bytes_; }

  private:
    QByteArray bytes_;
};

} // namespace

Expected<QByteArray> readExchangeFile(const QString& path, const TextLookup& texts) {
    const QFileInfo info(path);
    // Checked before opening: opening a FIFO for reading would wait for a writer.
    if (info.exists() && !info.isFile())
        return Failure{texts(1251, "%1 is not a regular file.").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{texts(1250, "%1 cannot be opened: %2").arg(path, file.errorString())};
    const auto wrongSize = [&](qint64 size) {
        return Failure{texts(1253, "%1 is not an exchange file: it has %2 bytes instead of %3.")
                           .arg(path)
                           .arg(size)
                           .arg(kExchangeRecordSize)};
    };
    if (file.size() != kExchangeRecordSize)
        return wrongSize(file.size());
    QByteArray bytes = file.read(kExchangeRecordSize + 1);
    if (file.error() != QFileDevice::NoError)
        return Failure{
            texts(1252, "%1 could not be read or written: %2").arg(path, file.errorString())};
    if (bytes.size() != kExchangeRecordSize)
        return wrongSize(bytes.size());
    return bytes;
}

Expected<ImportedExamination> ImportExchangeFile(TDMVesp& db, Settings& settings,
                                                 const QString& path,
                                                 const ImportProgress& progress,
                                                 const TextLookup& texts) {
    const ProgramSettings::Exchange& exchange = settings.values().exchange;
    const auto codePage = ExchangeCodePage::open(exchange.codePage);
    if (!codePage)
        return Failure{texts(1257, "The exchange code page %1 is not an 8-bit code page this "
                                   "computer knows.")
                           .arg(exchange.codePage)};
    auto read = readExchangeFile(path, texts);
    if (!read)
        return Failure{read.error()};
    PlainRecord record(std::move(*read));
    if (isEncipheredName(path))
        decipherBytes(exchange.password, {reinterpret_cast<uint8_t*>(record.bytes().data()),
                                          size_t(record.bytes().size())});
    const auto content = decodeExchangeRecord(record.bytes(), *codePage);
    if (!content)
        return Failure{texts(1254, "%1 is damaged or was enciphered with another password (%2). "
                                   "Nothing was imported.")
                           .arg(path, content.error())};

    std::vector<QString> senderBefore;
    try {
        TransactionScope transaction(db);
        // Two workstations importing the same examination at once would each add its
        // physician, patient and drugs.
        lockExclusiveWork(db, ExclusiveWork::AddingSharedRows);
        const ImportedExamination imported =
            mergeExchangeContent(db, *content, *codePage, progress);
        senderBefore = rememberSender(settings, content->sender);
        transaction.commit();
        if (progress)
            progress(kImportSteps, kImportSteps);
        return imported;
    } catch (const DatabaseError& error) {
        if (!senderBefore.empty())
            restoreSender(settings, senderBefore);
        return Failure{texts(1255, "The database did not take the examination (%1). Nothing was "
                                   "imported.")
                           .arg(error.engineText())};
    } catch (const SenderNotRemembered& error) {
        return Failure{texts(1263, "The sender could not be noted in the configuration (%1). "
                                   "Nothing was imported.")
                           .arg(error.why)};
    }
}

Expected<ImportedFile> ImportAndShow(TDMVesp& db, Settings& settings, const QString& path,
                                     const ImportProgress& progress, const TextLookup& texts) {
    auto imported = ImportExchangeFile(db, settings, path, progress, texts);
    if (!imported)
        return Failure{imported.error()};
    ImportedFile result{*imported, QString()};
    QFile file(path);
    if (!file.remove())
        result.notDeleted = texts(1256, "The examination was imported, but %1 could not be "
                                        "deleted: %2")
                                .arg(path, file.errorString());
    return result;
}

} // namespace diurna
