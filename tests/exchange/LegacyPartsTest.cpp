// The parts of the import of older data that need no database: how foreign values become the
// program's, the child process that shields the program from a crashing reader, and the
// table stream between the two.

#include "database/DayCount.h"
#include "exchange/legacy/ChildReader.h"
#include "exchange/legacy/LegacyValue.h"
#include "exchange/legacy/SourceTable.h"
#include "frame/WallClock.h"

#include <QDateTime>
#include <QFile>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace diurna {
namespace {

TEST(LegacyValueTest, ForeignValuesBecomeTheColumnsOwnOrSayWhyNot) {
    const ColumnDef integer{"I", ColumnType::Integer};
    const ColumnDef shortColumn{"S", ColumnType::Short};
    const ColumnDef flag{"F", ColumnType::YesNo};
    const ColumnDef date{"D", ColumnType::DateTime};
    const ColumnDef real{"R", ColumnType::Float};
    const ColumnDef text{"T", ColumnType::Text};
    const double spring = toDayCount(wallClock(QDate(2024, 3, 31), QTime(2, 30)));
    struct Case {
        const ColumnDef& column;
        QVariant source;
        QVariant expected; // invalid: refused
    };
    const std::vector<Case> cases{
        {integer, 42, 42},
        {integer, qlonglong(42), 42},
        {integer, QStringLiteral(" 17 "), 17},
        {integer, 3.0, 3},
        {integer, 3.5, QVariant()},
        {integer, QStringLiteral("abc"), QVariant()},
        {integer, qlonglong(1) << 40, QVariant()},
        {shortColumn, 32767, 32767},
        {shortColumn, 70000, QVariant()},
        {flag, true, true},
        {flag, QStringLiteral("1"), true},
        {flag, QStringLiteral("0"), false},
        {flag, QVariant(), false},
        {flag, QStringLiteral("talán"), QVariant()},
        {date, spring, spring},
        {date, QStringLiteral("2024-03-31 02:30:00"), spring},
        {date, QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC), spring},
        {date, 1.0e9, QVariant()},
        {date, QStringLiteral("tegnap"), QVariant()},
        {real, QStringLiteral("5,2"), 5.2},
        {real, QStringLiteral("nan"), QVariant()},
        {text, 12, QStringLiteral("12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 <- %2")
                         .arg(QLatin1String(c.column.name), c.source.toString())
                         .toStdString());
        const LegacyValue value = legacyValue(c.column, c.source);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(value.ok());
            EXPECT_FALSE(value.problem.isEmpty());
        } else {
            ASSERT_TRUE(value.ok()) << value.problem.toStdString();
            EXPECT_EQ(value.value, c.expected);
        }
    }
    // Null stays null where the column can be empty.
    EXPECT_TRUE(legacyValue(integer, QVariant()).value.isNull());
}

TEST(ChildReaderTest, TheChildsBytesOrItsFailureComeBack) {
    const auto bytes =
        readInChild([]() -> Expected<QByteArray> { return QByteArray(200000, 'x'); });
    ASSERT_TRUE(bytes) << bytes.error().toStdString();
    EXPECT_EQ(bytes->size(), 200000);
    const auto failed = readInChild([]() -> Expected<QByteArray> {
        return Failure{QStringLiteral("record 7 cannot be read")};
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), QStringLiteral("record 7 cannot be read"));
}

TEST(ChildReaderTest, ACrashingOrHangingReaderCostsOnlyTheChild) {
    const auto crashed = readInChild([]() -> Expected<QByteArray> {
        std::raise(SIGSEGV);
        return QByteArray("never");
    });
    ASSERT_FALSE(crashed);
    EXPECT_TRUE(crashed.error().contains(QStringLiteral("crashed")))
        << crashed.error().toStdString();

    const auto hung = readInChild(
        []() -> Expected<QByteArray> {
            for (;;)
                ::pause(); // hangs: only the parent's time-out ends it
        },
        std::chrono::milliseconds(300));
    ASSERT_FALSE(hung);
    EXPECT_TRUE(hung.error().contains(QStringLiteral("stopped answering")));

    const auto flood = readInChild([]() -> Expected<QByteArray> { return QByteArray(5000, 'y'); },
                                   std::chrono::seconds(10), 1000);
    ASSERT_FALSE(flood);
}

// The state letter of a process from /proc, or 0 when it is gone.
char processState(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : 0;
}

// A program killed while its reader loops must not leave the reader spinning on its own.
TEST(ChildReaderTest, AReaderDiesWithTheProgramThatStartedIt) {
    int pids[2];
    ASSERT_EQ(::pipe(pids), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(pids[0]);
        (void)readInChild([&]() -> Expected<QByteArray> {
            const pid_t self = ::getpid();
            (void)!::write(pids[1], &self, sizeof self);
            for (;;)
                ::pause();
        });
        ::_exit(0);
    }
    ::close(pids[1]);
    pollfd wait{pids[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    pid_t reader = 0;
    ASSERT_EQ(::read(pids[0], &reader, sizeof reader), ssize_t(sizeof reader));
    ::close(pids[0]);
    ASSERT_NE(processState(reader), 0);

    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);

    // Gone, or a zombie waiting for whoever adopted it: either way no longer running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (processState(reader) != 0 && processState(reader) != 'Z' &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const char state = processState(reader);
    EXPECT_TRUE(state == 0 || state == 'Z') << "reader " << reader << " is in state " << state;
    if (state != 0 && state != 'Z')
        ::kill(reader, SIGKILL);
}

TEST(SourceTableTest, ATableCrossesThePipeWholeOrNotAtAll) {
    SourceTable table;
    table.name = QStringLiteral("MerErtek");
    table.columns = {QStringLiteral("VizsAz"), QStringLiteral("Megjegyzes")};
    table.rows = {{7, QStringLiteral("Lépcső")}, {8, QVariant()}};
    table.damage = {{1, 1, QStringLiteral("the value cannot be read")}};
    const QByteArray bytes = serialiseTable(table);
    const auto back = deserialiseTable(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->columns, table.columns);
    ASSERT_EQ(back->rows.size(), 2u);
    EXPECT_EQ(back->rows[0][1].toString(), QStringLiteral("Lépcső"));
    EXPECT_TRUE(back->rows[1][1].isNull());
    ASSERT_EQ(back->damage.size(), 1u);
    EXPECT_EQ(back->damage[0].row, 1);
    for (const qsizetype cut : {qsizetype(0), qsizetype(5), bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(deserialiseTable(bytes.left(cut))) << cut;
    QByteArray longer = bytes;
    longer.append('z');
    EXPECT_FALSE(deserialiseTable(longer));
}

} // namespace
} // namespace diurna
