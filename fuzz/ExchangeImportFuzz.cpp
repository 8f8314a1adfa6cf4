// The import of an exchange file on arbitrary records: the record (cut or padded to its size)
// goes through the whole import into an embedded database, as a file handed to the program
// would. A record that is refused must leave the database as it was; one that is taken must
// leave the database sound.

#include "TestHome.h"
#include "database/DataModule.h"
#include "exchange/ExchangeImport.h"
#include "exchange/ExchangeLayout.h"
#include "frame/Configuration.h"
#include "frame/ProgramSettings.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace diurna;

namespace {

struct Receiver {
    test::TestHome home;
    QTemporaryDir files;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<TDMVesp> db;

    Receiver() {
        auto configuration = Configuration::load(home.home());
        if (!configuration)
            std::abort();
        settings = std::make_unique<Settings>(std::move(*configuration));
        auto opened = TDMVesp::open(home.home(), ProgramSettings{});
        if (!opened)
            std::abort();
        db = std::move(*opened);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Receiver receiver;
    QByteArray record(reinterpret_cast<const char*>(data), qsizetype(size));
    record.resize(kExchangeRecordSize, '\0');
    const QString path = receiver.files.filePath(QStringLiteral("fuzz.vsf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(record) != record.size())
            std::abort();
    }
    (void)ImportExchangeFile(*receiver.db, *receiver.settings, path);
    return 0;
}
