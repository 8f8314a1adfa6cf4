// Writes the seed corpora of the fuzz targets that need data made by the program itself: worn
// monitor memories of both families (as memories, and as monitors to download from), and an
// exchange record, and a Paradox table. Run by hand when a format changes: fuzz_make_seeds
// fuzz/corpus

#include "BlockWear.h"
#include "HexWear.h"
#include "MonitorOnFakeLink.h"
#include "device/CancelFlag.h"
#include "device/LinkEvents.h"
#include "device/TransferContext.h"
#include "device/block/BlockDownload.h"
#include "device/block/BlockProgram.h"
#include "device/hex/HexDownload.h"
#include "device/hex/HexProgram.h"
#include "examinations/MeasurementPlan.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"
#include "exchange/ExchangeCodePage.h"
#include "exchange/ExchangeRecordCodec.h"

#include <QDir>
#include <cstring>

extern "C" {
#include <paradox.h>
}
#include <QFile>
#include <cstdio>

using namespace diurna;

namespace {

// Creates the folder with any missing parents and replaces a file of the same name. It gives false
// if any step fails or the write is short.
bool save(const QString& folder, const QString& name, const QByteArray& bytes) {
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const std::vector<uint8_t>& data) {
    return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
}

// A plan that starts at 21:50, just before the 22:00 asleep switch. The computer clock is fixed at
// 21:45:30 on the same day, so programming gives the same exam record and stamps on every run.
ProgramRequest requestFor(int hours, int awake, int asleep) {
    MeasurementPlan plan;
    plan.start = minuteStamp(2025, 8, 20, 21, 50);
    plan.hours = hours;
    plan.awakeStart = {6, 0};
    plan.asleepStart = {22, 0};
    plan.awakeInterval = awake;
    plan.asleepInterval = asleep;
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, 17);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);
    request.computerClock = [] { return DeviceDateTime{2025, 8, 20, 21, 45, 30}; };
    return request;
}

// A worn monitor of one family: its memory as the download dumps it, and its raw memory.
bool wornMonitor(bool block, int hours, const QString& root, const QString& name) {
    // The block monitor is built with 120 blocks. The hex monitor is built with empty HexFaults,
    // so neither link damages answers while the seeds are made.
    auto monitor = block ? std::make_unique<test::MonitorOnFakeLink>(120)
                         : std::make_unique<test::MonitorOnFakeLink>(sim::HexFaults{});
    CancelFlag cancel;
    LinkEvents events;
    // The monitor is programmed, worn and then downloaded. Each of these steps must end in Done,
    // or no seed is written.
    TransferContext program{monitor->link, monitor->clock, cancel, events};
    const ProgramRequest request = requestFor(hours, 30, 60);
    const ProgramResult programmed =
        block ? programBlockMonitor(program, request) : programHexMonitor(program, request);
    if (programmed.outcome != DeviceOutcome::Done)
        return false;
    if (!(block ? sim::wearBlockMemory(monitor->state, 1) : sim::wearHexMemory(monitor->state, 1)))
        return false;
    TransferContext download{monitor->link, monitor->clock, cancel, events};
    // The download starts with a fresh TransferContext on the same link and clock, and it reads
    // the memory as the wear left it.
    const DownloadResult result =
        block ? downloadBlockMonitor(download) : downloadHexMonitor(download, DownloadRequest{});
    if (result.outcome != DeviceOutcome::Done)
        return false;
    const QString family = block ? QStringLiteral("block") : QStringLiteral("hex");
    // The answers seed starts with one zero byte. For the block download target this means zero
    // damage bytes, so all the remaining bytes become memory F. The answers file is not written if
    // saving the memory dump failed.
    return save(root + "/fuzz_" + family + "_memory", name, bytesOf(result.memoryDump)) &&
           save(root + "/fuzz_" + family + "_answers", name,
                QByteArray(1, '\0') + bytesOf(monitor->state.flash));
}

bool exchangeRecord(const QString& root) {
    const auto codePage = ExchangeCodePage::open(QStringLiteral("CP1250"));
    if (!codePage)
        return false;
    ExchangeContent content;
    content.sender = {{"ID", "U-17"}, {"Name", QString::fromUtf8("Kiss Éva")}};
    content.physician = {{"VizsOrvAz", 3},
                         {"VezetekNev", QString::fromUtf8("Szabó")},
                         {"KeresztNev", QString::fromUtf8("Éva")},
                         {"Pecsetszam", "12345"}};
    content.patient = {{"BetegAz", 5},
                       {"VizsOrvAz", 3},
                       {"VezetekNev", "Kiss"},
                       {"KeresztNev", QString::fromUtf8("Ödön")}};
    content.examination = {{"VizsAz", 9},    {"VizsNev", 1}, {"VizsTipus", "Z"},
                           {"VizsOrvAz", 3}, {"BetegAz", 5}, {"StartIdo", 45890.91}};
    for (int i = 0; i < 3; ++i)
        content.measurements.push_back({{"VizsAz", 9},
                                        {"MeresSzam", i + 1},
                                        {"MeresIdo", 45890.92 + i * 0.02},
                                        {"Systole", 130 + i},
                                        {"Diastole", 80 + i},
                                        {"Pulzus", 70},
                                        {"Esemeny", 0}});
    // The record is decoded once before it is saved, so a seed that the reader refuses is never
    // written.
    const QByteArray record = encodeExchangeRecord(content, *codePage);
    if (!decodeExchangeRecord(record, *codePage))
        return false;
    // The record target reads its first byte as the code page: even is CP1250.
    return save(root + "/fuzz_exchange_record", "examination", QByteArray(1, '\0') + record) &&
           save(root + "/fuzz_exchange_import", "examination", record);
}

// A small Paradox table of the kinds of field the import reads: number, text, real, time stamp,
// flag; three rows, the last one all empty.
bool paradoxTable(const QString& root) {
    if (!QDir().mkpath(root + "/fuzz_paradox"))
        return false;
    const QByteArray path = QFile::encodeName(root + "/fuzz_paradox/table.db");
    // The document, the field array and every value are allocated through the document's own
    // allocator and freed through it as well.
    pxdoc_t* doc = PX_new();
    struct Field {
        const char* name;
        char type;
        int length;
    };
    const Field kinds[] = {{"Az", pxfLong, 4},
                           {"Nev", pxfAlpha, 20},
                           {"Ertek", pxfNumber, 8},
                           {"Ido", pxfTimestamp, 8},
                           {"Tiltva", pxfLogical, 1}};
    constexpr int count = 5;
    auto* fields = static_cast<pxfield_t*>(
        doc->malloc(doc, sizeof(pxfield_t) * count, const_cast<char*>("fields")));
    for (int i = 0; i < count; ++i) {
        fields[i].px_fname = PX_strdup(doc, kinds[i].name);
        fields[i].px_ftype = kinds[i].type;
        fields[i].px_flen = kinds[i].length;
        fields[i].px_fdc = 0;
    }
    if (PX_create_file(doc, fields, count, path.constData(), pxfFileTypNonIndexDB) < 0)
        return false;
    // The name is a mutable array because the text value takes a non-const char pointer.
    char name[] = "Kiss";
    bool written = true;
    for (int row = 0; row < 3; ++row) {
        pxval_t* values[count];
        for (int i = 0; i < count; ++i) {
            values[i] = static_cast<pxval_t*>(
                doc->malloc(doc, sizeof(pxval_t), const_cast<char*>("value")));
            std::memset(values[i], 0, sizeof(pxval_t));
            values[i]->type = kinds[i].type;
            // Row index 2 marks every field null, which gives the all-empty row. Its numeric
            // values are still filled in below.
            values[i]->isnull = row == 2 ? 1 : 0;
        }
        values[0]->value.lval = row + 1;
        values[1]->value.str.val = name;
        values[1]->value.str.len = 4;
        // The real column holds 0, 12.5 and 25, and each row's time stamp is a fixed step later
        // than the row before it.
        values[2]->value.dval = 12.5 * row;
        values[3]->value.dval = 63'900'000'000'000.0 + row * 86'400'000.0;
        values[4]->value.lval = row;
        // After the first failed insert the remaining inserts are skipped, but their values are
        // still allocated and freed.
        written = written && PX_insert_record(doc, values) >= 0;
        for (pxval_t* value : values)
            doc->free(doc, value);
    }
    // The file is closed before the document is deleted.
    PX_close(doc);
    PX_delete(doc);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    // Takes exactly one argument, the corpus folder, and exits with 2 on bad usage, apart from the
    // 1 used for a failed seed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS-FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // The seeds are made in this order and the chain stops at the first one that fails. Files
    // already written stay in place.
    const bool made = wornMonitor(true, 24, root, "worn-24h") &&
                      wornMonitor(false, 24, root, "worn-24h") && exchangeRecord(root) &&
                      paradoxTable(root);
    if (!made)
        std::fprintf(stderr, "fuzz_make_seeds: a seed could not be made\n");
    return made ? 0 : 1;
}
