/*
 * Runs each benchmark load in a child copy of this binary and reads back the single line the child
 * prints. The parent passes the load's name, path, count and, for a large-value put, the value
 * kind on the command line. The child resets its peak resident counter and takes its resident
 * memory from /proc. It then runs the load with a callback that samples resident and peak memory,
 * and prints the seconds and both growths. The parent splits that line into a ChildResult. Both
 * sides map loads to names through the same string constants.
 */
#include "fresh_process.h"

#include "arvex_side.h"
#include "large_values.h"
#include "leveldb_side.h"
#include "sqlite_side.h"

#include "arvex/arvex.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace tavrel::bench {

namespace {

const QString kArvexOpen = QStringLiteral("arvex-open");
const QString kLevelDbOpenAndScan = QStringLiteral("leveldb-open-and-scan");
const QString kLevelDbOpenScanAndDecode = QStringLiteral("leveldb-open-scan-and-decode");
const QString kSqliteOpenAndSelect = QStringLiteral("sqlite-open-and-select");
const QString kArvexPutLargeValue = QStringLiteral("arvex-put-large-value");
const QString kArvexOpenLargeValue = QStringLiteral("arvex-open-large-value");

QString nameOf(ChildLoad load) {
    switch (load) {
        case ChildLoad::arvexOpen:
            return kArvexOpen;
        case ChildLoad::levelDbOpenAndScan:
            return kLevelDbOpenAndScan;
        case ChildLoad::levelDbOpenScanAndDecode:
            return kLevelDbOpenScanAndDecode;
        case ChildLoad::sqliteOpenAndSelect:
            return kSqliteOpenAndSelect;
        case ChildLoad::arvexPutLargeValue:
            return kArvexPutLargeValue;
        case ChildLoad::arvexOpenLargeValue:
            return kArvexOpenLargeValue;
    }
    // Reached only for a value outside the enumerators, since each case above returns.
    throw std::logic_error("unknown child load");
}

// The second field of statm counts resident pages. For example, 25,000 pages of 4,096 bytes give
// 102,400,000 bytes.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) {
        throw std::runtime_error("cannot read /proc/self/statm");
    }
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

// Starts the peak resident memory (VmHWM) afresh at the current resident memory.
void resetPeakResident() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    // Flushing makes the write happen here, so a refused write throws now rather than being lost
    // when the stream closes.
    if (!(clearRefs << "5" << std::flush)) {
        throw std::runtime_error("cannot reset the peak resident memory");
    }
}

std::int64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    std::int64_t kibibytes = 0;
    // Reads whitespace-separated words until the VmHWM label. The word after it is the peak in
    // kibibytes.
    while (status >> field) {
        if (field == "VmHWM:" && status >> kibibytes) {
            return kibibytes * 1024;
        }
    }
    throw std::runtime_error("cannot read VmHWM of /proc/self/status");
}

}  // namespace

ChildResult runInFreshProcess(ChildLoad load, const QString& path, std::size_t expectedCount,
                              const QString& valueKind) {
    QStringList arguments = {QStringLiteral("--child"), nameOf(load), path,
                             QString::number(expectedCount)};
    // Only the large-value put takes a fifth argument, so an empty kind leaves it out.
    if (!valueKind.isEmpty()) {
        arguments.append(valueKind);
    }
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits without a timeout. A start failure, a crash or a nonzero exit code all throw with
    // whatever the child wrote to standard error.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        throw std::runtime_error("the child load failed: " +
                                 child.readAllStandardError().toStdString());
    }
    // simplified drops the trailing newline and collapses runs of spaces, so a clean result splits
    // into exactly three fields. Any other output on standard output breaks that count.
    const QStringList fields =
        QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (fields.size() != 3) {
        throw std::runtime_error("the child load printed no result");
    }
    return {fields[0].toDouble(), fields[1].toLongLong(), fields[2].toLongLong()};
}

int runChild(const QStringList& arguments) {
    // The put load alone carries the value kind, so it needs four arguments and every other load
    // needs three.
    const bool putsValue = !arguments.isEmpty() && arguments[0] == kArvexPutLargeValue;
    if (arguments.size() != (putsValue ? 4 : 3)) {
        std::cerr << "usage: arvex_bench --child "
                     "arvex-open|leveldb-open-and-scan|leveldb-open-scan-and-decode|"
                     "sqlite-open-and-select|arvex-open-large-value PATH COUNT\n"
                     "       arvex_bench --child arvex-put-large-value PATH COUNT "
                     "byte-list|integer-list|double-list|text\n";
        return 2;
    }
    const QString& load = arguments[0];
    const QString& path = arguments[1];
    const std::size_t count = arguments[2].toULongLong();
    // The peak is reset and the baseline taken before the load, so both printed growths count only
    // what the load adds.
    resetPeakResident();
    const std::int64_t before = residentBytes();
    std::int64_t after = 0;
    std::int64_t peak = 0;
    // Handed to the loads as whileOpen, it samples memory after the timed part while the store
    // still holds its data. The SQLite and large-put loads take no callback, so the sample is
    // taken after they return.
    const auto measure = [&after, &peak] {
        after = residentBytes();
        peak = peakResidentBytes();
    };
    double seconds = 0;
    if (load == kArvexOpen) {
        seconds = timeArvexOpen(path, count, measure);
    } else if (load == kLevelDbOpenAndScan) {
        seconds = timeLevelDbOpenAndScan(path.toStdString(), count, measure);
    } else if (load == kLevelDbOpenScanAndDecode) {
        // The registry that a box decodes with: the engine entry object.
        const arvex::ArvexImpl registry;
        seconds = timeLevelDbOpenScanAndDecode(path.toStdString(), registry, count, measure);
    } else if (load == kSqliteOpenAndSelect) {
        seconds = timeSqliteOpenAndSelect(path.toStdString(), count);
        measure();
    } else if (load == kArvexPutLargeValue) {
        seconds = timeArvexLargeValuePut(path, largeValueKindNamed(arguments[3]), count);
        measure();
    } else if (load == kArvexOpenLargeValue) {
        seconds = timeArvexLargeValueOpen(path, count, measure);
    } else {
        std::cerr << "unknown child load " << load.toStdString() << '\n';
        return 2;
    }
    // Both growths are relative to `before`. For example, 40 MB resident before, 90 MB after and a
    // 120 MB peak print 50000000 and 80000000 bytes.
    std::cout << seconds << ' ' << after - before << ' ' << peak - before << std::endl;
    return 0;
}

}  // namespace tavrel::bench
