// The storage benchmarks: Arvex against LevelDB and SQLite on the same records, in one run on
// one machine, each figure the median of repeated runs. Prints a header describing the machine
// and the build, then a Markdown table. Progress goes to standard error.
//
//   arvex_bench [--runs N] [--dir PATH] [--only put|load|values|compaction]
//   arvex_bench --child arvex-open|leveldb-open-and-scan|leveldb-open-scan-and-decode|
//                       sqlite-open-and-select PATH COUNT  (one load, run in a fresh process)
//   arvex_bench --child arvex-put-large-value PATH COUNT byte-list|integer-list|double-list|text
//   arvex_bench --child arvex-open-large-value PATH 1

#include "advice_log_records.h"
#include "arvex_side.h"
#include "build_description.h"
#include "fresh_process.h"
#include "large_values.h"
#include "leveldb_side.h"
#include "raw_write_side.h"
#include "record_bytes.h"
#include "reference_commands.h"
#include "results_table.h"
#include "sqlite_side.h"
#include "stopwatch.h"

#include "arvex/arvex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <leveldb/db.h>
#include <sqlite3.h>

#include <sched.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace tavrel::bench {

namespace {

constexpr std::size_t kPutRecords = 100'000;
// The load benchmark runs once for each count here. Only the count equal to kMemoryRecords also
// adds the memory row.
constexpr std::size_t kLoadRecords[] = {100'000, 200'000};
// The load whose resident memory is reported.
constexpr std::size_t kMemoryRecords = 100'000;
// The box file of each large value: one frame of about this many bytes.
constexpr std::size_t kLargeValueFileBytes = 50'000'000;
// Each key of the compaction box is written twice, so half of its frames are dead.
constexpr std::size_t kCompactionKeys = 100'000;

// Both labels carry the linked libraries' versions into the header and into each peer's row.
const QString kLevelDb =
    QStringLiteral("LevelDB %1.%2").arg(leveldb::kMajorVersion).arg(leveldb::kMinorVersion);
const QString kSqlite = QStringLiteral("SQLite %1").arg(QString::fromLatin1(sqlite3_libversion()));

struct Options {
    int runs = 5;
    QString directory = QDir::tempPath();
    // One workload only, for profiling; empty for all.
    QString only;

    // Matches workload names exactly, so an unknown --only name runs no workload and prints only
    // the header and an empty table.
    bool wants(const char* workload) const { return only.isEmpty() || only == workload; }
};

Options parse(const QStringList& arguments) {
    Options options;
    // Starts at 1 to skip the program path. Each option consumes the next argument; an option
    // without one, or any other word, throws the usage text.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (argument == QStringLiteral("--runs") && hasValue) {
            // toInt gives 0 for a non-number, which the check below rejects.
            options.runs = arguments[++index].toInt();
        } else if (argument == QStringLiteral("--dir") && hasValue) {
            options.directory = arguments[++index];
        } else if (argument == QStringLiteral("--only") && hasValue) {
            options.only = arguments[++index];
        } else {
            throw std::invalid_argument(
                "usage: arvex_bench [--runs N] [--dir PATH] [--only put|load|values|compaction]");
        }
    }
    if (options.runs < 1) {
        throw std::invalid_argument("--runs needs a positive number");
    }
    return options;
}

void progress(const char* step) {
    std::cerr << step << "…" << std::endl;
}

// A fresh folder per run, removed with everything in it afterwards.
class Scratch {
  public:
    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder with its
    // contents when the Scratch is destroyed.
    explicit Scratch(const QString& parent) : directory_(parent + QStringLiteral("/run-XXXXXX")) {
        if (!directory_.isValid()) {
            throw std::runtime_error("cannot create a folder in " + parent.toStdString());
        }
    }
    QString path() const { return directory_.path(); }
    // Paths of single files or LevelDB folders inside the scratch folder, as std::string for the
    // peers' APIs.
    std::string file(const char* name) const { return directory_.filePath(name).toStdString(); }

  private:
    QTemporaryDir directory_;
};

int cores() {
    cpu_set_t set;
    // Counts the CPUs this process may run on, not every CPU of the machine, and gives -1 if the
    // call fails.
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

QString cpuModel() {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                // Takes the first processor's model, the text after the colon.
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
            }
        }
    }
    return QStringLiteral("unknown CPU");
}

// Recurses into folders, so a LevelDB folder counts every file below it; a plain file gives its
// own size.
qint64 sizeOfTree(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir()) {
        return info.size();
    }
    qint64 total = 0;
    for (const QFileInfo& entry :
         QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        total += sizeOfTree(entry.filePath());
    }
    return total;
}

void printHeader(const Options& options) {
    std::cout << "Machine: " << cores() << " cores (" << cpuModel().toStdString() << ")\n"
              << "Build: " << buildDescription() << "; " << kLevelDb.toStdString() << ", "
              << kSqlite.toStdString() << ", Qt " << qVersion() << "\n"
              << "Files in: " << options.directory.toStdString() << "; median of " << options.runs
              << " runs\n\n";
}

void benchmarkPuts(const Options& options, const arvex::TypeRegistry& registry,
                   ResultsTable& table) {
    const std::vector<AdviceLogRecord> records = makeAdviceLogs(kPutRecords);
    const auto count = static_cast<double>(records.size());
    const QString workload = QStringLiteral("put, %1 records, one at a time").arg(grouped(count));

    // Encoded once, outside every timing, for the variants that write ready-made bytes.
    const std::vector<RecordBytes> encoded = encodeRecords(registry, records);

    progress("Puts: Arvex, LevelDB, SQLite and raw writes in turn");
    // Wraps a timing so that each run gets a new scratch folder, created just before the timing
    // and removed after it. No store finds files from an earlier run.
    const auto inScratch = [&](auto timed) {
        // `timed` is copied into the returned lambda because the parameter itself is gone by the
        // time the wrapper is called.
        return [&options, timed] {
            const Scratch scratch(options.directory);
            return timed(scratch);
        };
    };
    // The six timings go in one list, and the medians are read back below by their position in
    // that list.
    const std::vector<double> medians = interleavedMedianSeconds(
        options.runs,
        {inScratch([&](const Scratch& s) { return timeArvexPuts(s.path(), records); }),
         inScratch([&](const Scratch& s) {
             return timeLevelDbPuts(s.file("leveldb"), registry, records);
         }),
         inScratch(
             [&](const Scratch& s) { return timeLevelDbPutsOfBytes(s.file("leveldb"), encoded); }),
         inScratch([&](const Scratch& s) {
             return timeSqlitePuts(s.file("sqlite.db"), registry, records);
         }),
         inScratch(
             [&](const Scratch& s) { return timeRawWrites(s.file("raw.bin"), registry, records); }),
         inScratch(
             [&](const Scratch& s) { return timeRawWritesOfBytes(s.file("raw.bin"), encoded); })});
    const double arvex = medians[0];
    const double leveldb = medians[1];
    const double leveldbOfBytes = medians[2];
    const double sqlite = medians[3];
    const double raw = medians[4];
    const double rawOfBytes = medians[5];

    // For example, 100,000 records in 0.5 seconds give a rate of 200,000 puts per second.
    const auto rate = [&](double seconds) { return grouped(count / seconds) + " puts/s"; };
    table.add({workload, QStringLiteral("Arvex box `put`, awaited"), arvex, rate(arvex), {}, {}});
    // Each peer row shows its time as a multiple of the engine's. The last figure is the bound
    // passed to atLeast for that ratio.
    table.add({workload, kLevelDb + QStringLiteral(" `Put`, sync=false, value encoded in the loop"),
               leveldb, rate(leveldb), times(leveldb / arvex), atLeast(leveldb / arvex, 1)});
    table.add({workload, kLevelDb + QStringLiteral(" `Put`, sync=false, bytes encoded beforehand"),
               leveldbOfBytes, rate(leveldbOfBytes), times(leveldbOfBytes / arvex),
               atLeast(leveldbOfBytes / arvex, 0.85)});
    table.add({workload, kSqlite + QStringLiteral(" INSERT, WAL, synchronous=OFF"), sqlite,
               rate(sqlite), times(sqlite / arvex), atLeast(sqlite / arvex, 5)});
    table.add({workload,
               QStringLiteral("one `write` of the record's bytes on a plain file, encoded in the "
                              "loop"),
               raw, rate(raw), times(raw / arvex), atLeast(raw / arvex, 0.5)});
    table.add({workload,
               QStringLiteral("one `write` of the record's bytes on a plain file, encoded "
                              "beforehand"),
               rawOfBytes,
               rate(rawOfBytes),
               times(rawOfBytes / arvex),
               {}});
}

void benchmarkLoad(const Options& options, const arvex::TypeRegistry& registry,
                   std::size_t recordCount, ResultsTable& table) {
    // All three stores are written from the same records into one scratch folder, which is kept
    // for every run of this count.
    const std::vector<AdviceLogRecord> records = makeAdviceLogs(recordCount);
    const Scratch scratch(options.directory);
    progress("Writing the load data");
    writeBoxFile(scratch.path(), records);
    fillLevelDb(scratch.file("leveldb"), registry, records);
    fillSqlite(scratch.file("sqlite.db"), registry, records);
    const QString boxFile = boxFileIn(scratch.path());
    const qint64 boxBytes = QFileInfo(boxFile).size();
    const double megabytes = static_cast<double>(boxBytes) / 1e6;
    std::cout << "Load data: " << records.size() << " records; box file " << boxBytes
              << " bytes, LevelDB folder "
              << sizeOfTree(QString::fromStdString(scratch.file("leveldb")))
              << " bytes, SQLite file "
              << sizeOfTree(QString::fromStdString(scratch.file("sqlite.db")))
              << " bytes. MB/s is the box file's size over the time, for every side.\n";

    // Each run in a new process; one untimed run first, so that every side starts from the
    // page cache.
    std::vector<std::int64_t> residentGrowth;
    // The first call is untimed and its result discarded; the median is then taken over
    // options.runs further child processes. Only the engine's runs record resident growth.
    const auto fresh = [&](ChildLoad load, const QString& path) {
        runInFreshProcess(load, path, records.size());
        return medianSeconds(options.runs, [&] {
            const ChildResult result = runInFreshProcess(load, path, records.size());
            if (load == ChildLoad::arvexOpen) {
                residentGrowth.push_back(result.residentGrowthBytes);
            }
            return result.seconds;
        });
    };
    progress("Arvex open, fresh processes");
    const double arvex = fresh(ChildLoad::arvexOpen, scratch.path());
    progress("LevelDB open and scan, fresh processes");
    const QString leveldbPath = QString::fromStdString(scratch.file("leveldb"));
    const double leveldb = fresh(ChildLoad::levelDbOpenAndScan, leveldbPath);
    progress("LevelDB open, scan and decode, fresh processes");
    const double leveldbDecoded = fresh(ChildLoad::levelDbOpenScanAndDecode, leveldbPath);
    progress("SQLite open and select, fresh processes");
    const double sqlite =
        fresh(ChildLoad::sqliteOpenAndSelect, QString::fromStdString(scratch.file("sqlite.db")));
    progress("cat");
    // cat runs once per timing with no untimed first run, reading the file that the earlier loads
    // have already brought into the cache.
    const double cat =
        medianSeconds(options.runs, [&] { return timeCommand(QStringLiteral("cat"), {boxFile}); });

    const QString workload = QStringLiteral("open and load, %1 records, a fresh process per run")
                                 .arg(grouped(static_cast<double>(records.size())));
    // Every side divides the box file's size, not its own file's, by its time. For example, a 40
    // MB box file loaded in 0.2 seconds gives 200 MB/s.
    const auto rate = [&](double seconds) {
        return QString::number(megabytes / seconds, 'f', 0) + " MB/s";
    };
    table.add({workload,
               QStringLiteral("Arvex `openBox` (decodes into the index)"),
               arvex,
               rate(arvex),
               {},
               {}});
    table.add({workload, kLevelDb + QStringLiteral(" open + full scan"), leveldb, rate(leveldb),
               times(leveldb / arvex), atLeast(leveldb / arvex, 0.7)});
    table.add({workload,
               kLevelDb + QStringLiteral(" open + full scan, each record decoded into a key and "
                                         "a map by the engine's reader"),
               leveldbDecoded, rate(leveldbDecoded), times(leveldbDecoded / arvex),
               atLeast(leveldbDecoded / arvex, 1)});
    table.add({workload,
               kSqlite + QStringLiteral(" open + `SELECT *`"),
               sqlite,
               rate(sqlite),
               times(sqlite / arvex),
               {}});
    table.add({workload,
               QStringLiteral("`cat` of the box file to /dev/null"),
               cat,
               rate(cat),
               times(cat / arvex),
               {}});
    // Only this count's engine runs feed the reported growth, filled through the arvexOpen load
    // above.
    if (recordCount == kMemoryRecords) {
        std::sort(residentGrowth.begin(), residentGrowth.end());
        // The middle element after sorting: with five runs, index 2. With an even count it takes
        // the upper of the two middle values.
        const double growth = static_cast<double>(residentGrowth[residentGrowth.size() / 2]);
        // For example, 60 MB of growth over a 40 MB box file gives a ratio of 1.5, which is passed
        // to atMost with the bound 2.
        const double ratio = growth / static_cast<double>(boxBytes);
        table.add({QStringLiteral("index memory, %1 records").arg(grouped(recordCount)),
                   QStringLiteral("Arvex resident growth over `openBox` (median), against the "
                                  "%1-byte box file")
                       .arg(grouped(static_cast<double>(boxBytes))),
                   0, QStringLiteral("%1 MB").arg(growth / 1e6, 0, 'f', 1),
                   QStringLiteral("takes ") + times(ratio), atMost(ratio, 2)});
    }
}

// Each large value alone in its box: built and put, then loaded and read again in a fresh
// process, beside LevelDB reading the same bytes as its one record.
void benchmarkLargeValues(const Options& options, const arvex::TypeRegistry& registry,
                          ResultsTable& table) {
    for (const LargeValueKind& kind : kLargeValueKinds) {
        // Element count from the target size. For example, 50,000,000 bytes give 6,250,000
        // elements of 8 bytes, or 50,000,000 byte-list elements.
        const std::size_t count = kLargeValueFileBytes / kind.elementBytes;
        const QString kindName = QString::fromLatin1(kind.name);
        const auto step = [&kind](const char* what) {
            progress((std::string("Large values: ") + kind.name + ", " + what).c_str());
        };
        step("built and put");
        std::vector<double> buildPeaks;
        // Each build-and-put run gets a fresh folder and a fresh process, and the peak growth of
        // each run is kept for the build row.
        const double build = medianSeconds(options.runs, [&] {
            const Scratch scratch(options.directory);
            const ChildResult result =
                runInFreshProcess(ChildLoad::arvexPutLargeValue, scratch.path(), count, kindName);
            buildPeaks.push_back(static_cast<double>(result.peakGrowthBytes));
            return result.seconds;
        });

        // A separate box, put once more by a child, serves every load run. LevelDB gets the same
        // value, built here and encoded by the registry, as its one record.
        const Scratch scratch(options.directory);
        runInFreshProcess(ChildLoad::arvexPutLargeValue, scratch.path(), count, kindName);
        const QString leveldbPath = QString::fromStdString(scratch.file("leveldb"));
        fillLevelDb(
            leveldbPath.toStdString(),
            {RecordBytes{keyBytes(kLargeValueKey), valueBytes(registry, kind.build(count))}});
        const QString boxFile = boxFileIn(scratch.path());
        const double fileBytes = static_cast<double>(QFileInfo(boxFile).size());

        step("loads");
        std::vector<double> growths;
        std::vector<double> peaks;
        // As in benchmarkLoad, one untimed run comes first. Each large-value box holds one key, so
        // the expected count is 1.
        const auto fresh = [&](ChildLoad load, const QString& path) {
            runInFreshProcess(load, path, 1);
            return medianSeconds(options.runs, [&] {
                const ChildResult result = runInFreshProcess(load, path, 1);
                if (load == ChildLoad::arvexOpenLargeValue) {
                    growths.push_back(static_cast<double>(result.residentGrowthBytes));
                    peaks.push_back(static_cast<double>(result.peakGrowthBytes));
                }
                return result.seconds;
            });
        };
        const double arvex = fresh(ChildLoad::arvexOpenLargeValue, scratch.path());
        const double leveldb = fresh(ChildLoad::levelDbOpenAndScan, leveldbPath);
        const double cat = medianSeconds(
            options.runs, [&] { return timeCommand(QStringLiteral("cat"), {boxFile}); });

        const auto megabytes = [](double bytes) {
            return QStringLiteral("%1 MB").arg(bytes / 1e6, 0, 'f', 1);
        };
        const auto rate = [&](double seconds) {
            return QString::number(fileBytes / 1e6 / seconds, 'f', 0) + " MB/s";
        };
        // The text row reads differently and has no memory bound, so the kind is told apart by its
        // name.
        const bool text = kindName == QStringLiteral("text");
        const QString workload =
            QStringLiteral("%1 of %2 %3, a %4-byte box file, a fresh process per run")
                .arg(QString(kindName).replace(u'-', u' '), grouped(static_cast<double>(count)),
                     text ? QStringLiteral("sentences of advice") : QStringLiteral("elements"),
                     grouped(fileBytes));
        const double buildPeak = median(buildPeaks);
        table.add({workload,
                   text ? QStringLiteral("Arvex: the text made, then a box `put`, awaited")
                        : QStringLiteral("Arvex: built by `reserve` and an `append` of each "
                                         "element, then a box `put`, awaited"),
                   build,
                   QStringLiteral("peak memory added %1").arg(megabytes(buildPeak)),
                   QStringLiteral("takes ") + times(buildPeak / fileBytes),
                   {}});
        table.add({workload,
                   text ? QStringLiteral("Arvex `openBox`, then `asString` of the value")
                        : QStringLiteral("Arvex `openBox` (decodes into the index)"),
                   arvex,
                   rate(arvex),
                   {},
                   {}});
        table.add({workload,
                   kLevelDb + QStringLiteral(" open + full scan of the same bytes as one record"),
                   leveldb,
                   rate(leveldb),
                   times(leveldb / arvex),
                   {}});
        table.add({workload,
                   QStringLiteral("`cat` of the box file to /dev/null"),
                   cat,
                   rate(cat),
                   times(cat / arvex),
                   {}});
        const double growth = median(growths);
        table.add({workload,
                   QStringLiteral("Arvex memory added by the load: resident growth while open "
                                  "(median; peak during the load)"),
                   0,
                   QStringLiteral("%1 (peak %2)").arg(megabytes(growth), megabytes(median(peaks))),
                   QStringLiteral("takes ") + times(growth / fileBytes),
                   text ? QString() : atMost(growth / fileBytes, 1.25)});
    }
}

// The compaction box's frames: each key written twice, so that half of the frames are dead.
// Interleaved, each key's dead frame lies just before its live one; in one run, every dead frame
// comes before every live one.
std::vector<AdviceLogRecord> compactionFrames(bool deadInOneRun) {
    std::vector<AdviceLogRecord> frames;
    std::vector<AdviceLogRecord> liveAfterTheRun;
    std::uint32_t seed = 1000;
    // Each dead record is followed by its resaved copy, with seeds from 1001 upward. When
    // deadInOneRun is set, the copies are held back and appended after every dead frame.
    for (const AdviceLogRecord& dead : makeAdviceLogs(kCompactionKeys, 2)) {
        frames.push_back(dead);
        (deadInOneRun ? liveAfterTheRun : frames).push_back(resaved(dead, ++seed));
    }
    // This range is empty unless deadInOneRun is set, so interleaved frames are unchanged.
    frames.insert(frames.end(), liveAfterTheRun.begin(), liveAfterTheRun.end());
    return frames;
}

void benchmarkCompaction(const Options& options, ResultsTable& table) {
    struct Layout {
        bool deadInOneRun;
        const char* name;
        double seconds = 0;
    };
    // Each layout's `seconds` is filled by the loop below and read back when the rows are added.
    Layout layouts[] = {{false, "dead frames interleaved"}, {true, "dead frames in one run"}};
    // This folder holds one compacted box file for the whole benchmark, so cp copies a file of the
    // live size.
    const Scratch live(options.directory);
    const QString liveFile = live.path() + QStringLiteral("/live.bin");
    std::size_t frameCount = 0;
    for (Layout& layout : layouts) {
        const std::vector<AdviceLogRecord> frames = compactionFrames(layout.deadInOneRun);
        // Both layouts have the same number of frames, twice kCompactionKeys, so the last value
        // serves both rows.
        frameCount = frames.size();
        progress((std::string("Arvex compaction, ") + layout.name).c_str());
        layout.seconds = medianSeconds(options.runs, [&] {
            const Scratch scratch(options.directory);
            // The box file is written before timeArvexCompaction starts its own timing.
            writeBoxFile(scratch.path(), frames);
            const double seconds = timeArvexCompaction(scratch.path());
            // Both layouts keep the same live frames in the same order.
            if (!QFile::exists(liveFile)) {
                QFile::copy(boxFileIn(scratch.path()), liveFile);
            }
            return seconds;
        });
    }
    // Each copy goes into a fresh scratch folder. The paths reach the script as $1 and $2, after
    // the "sh" given as $0, so neither path is spliced into the script text.
    const auto copy = [&](const QString& script) {
        return medianSeconds(options.runs, [&] {
            const Scratch scratch(options.directory);
            return timeCommand(QStringLiteral("sh"),
                               {QStringLiteral("-c"), script, QStringLiteral("sh"), liveFile,
                                scratch.path() + QStringLiteral("/copy")});
        });
    };
    progress("cp");
    const double cp = copy(QStringLiteral("cp \"$1\" \"$2\""));
    // sync with a file argument flushes just that file to storage, so this time includes writing
    // the copy out.
    const double cpAndSync = copy(QStringLiteral("cp \"$1\" \"$2\" && sync \"$2\""));

    for (const Layout& layout : layouts) {
        const QString workload =
            QStringLiteral("compaction, %1 frames, half dead (%2 MB live), %3")
                .arg(grouped(static_cast<double>(frameCount)))
                .arg(static_cast<double>(QFileInfo(liveFile).size()) / 1e6, 0, 'f', 1)
                .arg(QString::fromUtf8(layout.name));
        table.add({workload, QStringLiteral("Arvex box `compact`"), layout.seconds, {}, {}, {}});
        table.add({workload,
                   QStringLiteral("`cp` of a file of the live size"),
                   cp,
                   {},
                   QStringLiteral("takes ") + times(layout.seconds / cp),
                   {}});
        // For example, compaction in 0.26 seconds against 0.2 seconds of copy-and-sync gives 1.3,
        // which is passed to atMost as the bound.
        table.add({workload,
                   QStringLiteral("`cp`, then `sync` of the copy"),
                   cpAndSync,
                   {},
                   QStringLiteral("takes ") + times(layout.seconds / cpAndSync),
                   atMost(layout.seconds / cpAndSync, 1.3)});
    }
}

}  // namespace

}  // namespace tavrel::bench

int main(int argc, char** argv) {
    using namespace tavrel::bench;
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // A child run is chosen by the first argument and skips the parser and the header, so its
    // standard output holds only the result line.
    if (arguments.size() > 1 && arguments[1] == QStringLiteral("--child")) {
        try {
            return runChild(arguments.mid(2));
        } catch (const std::exception& error) {
            std::cerr << error.what() << std::endl;
            return 1;
        }
    }
    try {
        const Options options = parse(arguments);
        printHeader(options);
        // Encodes the peers' values, as the engine's boxes do theirs.
        const arvex::ArvexImpl registry;
        ResultsTable table;
        // Workloads run in a fixed order and the table is printed only after all of them. Any
        // exception ends the program with code 1 and no table.
        if (options.wants("put")) {
            benchmarkPuts(options, registry, table);
        }
        if (options.wants("load")) {
            for (const std::size_t recordCount : kLoadRecords) {
                benchmarkLoad(options, registry, recordCount, table);
            }
        }
        if (options.wants("values")) {
            benchmarkLargeValues(options, registry, table);
        }
        if (options.wants("compaction")) {
            benchmarkCompaction(options, table);
        }
        std::cout << '\n';
        table.print(std::cout);
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
