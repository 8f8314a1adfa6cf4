// An exchange file is written and read while the user waits, so each should take under a
// second (the limit within which waiting does not break the user's flow): the export of a full
// record (696 measurements) and its import, first into an empty database and again over what the
// first import made, on the embedded database; and the cipher over one record.
//
//   build/bench/exchange_bench [--runs N]

#include "BenchExamination.h"
#include "BenchMeasure.h"
#include "database/DatabaseError.h"
#include "exchange/ExchangeExport.h"
#include "exchange/ExchangeImport.h"
#include "exchange/FileCipher.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace diurna;
using namespace diurna::bench;

namespace {

// A full record: as many measurements as one exchange record carries, each with a comment.
constexpr int kMeasurements = 696;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = runsOption(app.arguments(), 11);
    try {
        QTemporaryDir dir;
        auto sender = openBenchDatabase(dir.filePath(QStringLiteral("sender")));
        const int vizsAz = storeExamination(*sender, {kMeasurements, 4, 1}).vizsAz;
        ProgramSettings settings;
        settings.exchange = {QStringLiteral("quarvelik"), QStringLiteral("CP1250")};
        const QString file = dir.filePath(QStringLiteral("exam.vsc"));

        std::vector<double> exports, firstImports, repeatedImports, ciphers;
        for (int i = 0; i < runs; ++i) {
            exports.push_back(milliseconds([&] {
                if (!WriteExchangeFile(*sender, settings, file, vizsAz, ExportForm::Enciphered))
                    throw DatabaseError(QStringLiteral("export failed"));
            }));
            const QString receiverPath = dir.filePath(QStringLiteral("receiver%1").arg(i));
            auto receiver = openBenchDatabase(receiverPath);
            auto configuration = Configuration::load(HomeFolder::resolve(receiverPath));
            if (!configuration)
                throw DatabaseError(configuration.error());
            Settings receiverSettings(std::move(*configuration));
            for (auto* times : {&firstImports, &repeatedImports}) {
                times->push_back(milliseconds([&] {
                    if (!ImportExchangeFile(*receiver, receiverSettings, file))
                        throw DatabaseError(QStringLiteral("import failed"));
                }));
            }
            QByteArray record(62272, 'x');
            ciphers.push_back(milliseconds([&] {
                encipherBytes(QStringLiteral("quarvelik"),
                              {reinterpret_cast<uint8_t*>(record.data()), size_t(record.size())});
            }));
        }
        std::printf("export of %d measurements, enciphered: %.1f ms (median of %d)\n",
                    kMeasurements, median(exports), runs);
        std::printf("import into an empty database: %.1f ms\n", median(firstImports));
        std::printf("import again over the first:   %.1f ms\n", median(repeatedImports));
        std::printf("cipher over one record:        %.2f ms\n", median(ciphers));
        reportMeasure("exchange export + encipher, 696 measurements", median(exports), "ms",
                      "< 1000");
        reportMeasure("exchange decipher + import into an empty database", median(firstImports),
                      "ms", "< 1000");
        reportMeasure("exchange decipher + import again over the first", median(repeatedImports),
                      "ms", "< 1000");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exchange_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
