// The storage benchmarks: Arvex against LevelDB and SQLite on the same records, in one run on
// one machine, each figure the median of repeated runs. Prints a header describing the machine
// and the build, then a Markdown table. Progress goes to standard error.
//
//   arvex_bench [--runs N] [--dir PATH] [--only put|load|compaction]

#include "advice_log_records.h"
#include "arvex_side.h"
#include "build_description.h"
#include "leveldb_side.h"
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

#include <iostream>
#include <stdexcept>

namespace tavrel::bench {

namespace {

constexpr std::size_t kPutRecords = 100'000;
constexpr std::size_t kLoadRecords = 200'000;
// Each key of the compaction box is written twice, so half of its frames are dead.
constexpr std::size_t kCompactionKeys = 100'000;

const QString kLevelDb =
    QStringLiteral("LevelDB %1.%2").arg(leveldb::kMajorVersion).arg(leveldb::kMinorVersion);
const QString kSqlite = QStringLiteral("SQLite %1").arg(QString::fromLatin1(sqlite3_libversion()));

struct Options {
    int runs = 5;
    QString directory = QDir::tempPath();
    // One workload only, for profiling; empty for all.
    QString only;

    bool wants(const char* workload) const { return only.isEmpty() || only == workload; }
};

Options parse(const QStringList& arguments) {
    Options options;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (argument == QStringLiteral("--runs") && hasValue) {
            options.runs = arguments[++index].toInt();
        } else if (argument == QStringLiteral("--dir") && hasValue) {
            options.directory = arguments[++index];
        } else if (argument == QStringLiteral("--only") && hasValue) {
            options.only = arguments[++index];
        } else {
            throw std::invalid_argument(
                "usage: arvex_bench [--runs N] [--dir PATH] [--only put|load|compaction]");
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
    explicit Scratch(const QString& parent) : directory_(parent + QStringLiteral("/run-XXXXXX")) {
        if (!directory_.isValid()) {
            throw std::runtime_error("cannot create a folder in " + parent.toStdString());
        }
    }
    QString path() const { return directory_.path(); }
    std::string file(const char* name) const { return directory_.filePath(name).toStdString(); }

  private:
    QTemporaryDir directory_;
};

int cores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

QString cpuModel() {
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1).trimmed());
            }
        }
    }
    return QStringLiteral("unknown CPU");
}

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

    progress("Arvex puts");
    const double arvex = medianSeconds(options.runs, [&] {
        const Scratch scratch(options.directory);
        return timeArvexPuts(scratch.path(), records);
    });
    progress("LevelDB puts");
    const double leveldb = medianSeconds(options.runs, [&] {
        const Scratch scratch(options.directory);
        return timeLevelDbPuts(scratch.file("leveldb"), registry, records);
    });
    progress("SQLite puts");
    const double sqlite = medianSeconds(options.runs, [&] {
        const Scratch scratch(options.directory);
        return timeSqlitePuts(scratch.file("sqlite.db"), registry, records);
    });

    const auto rate = [&](double seconds) { return grouped(count / seconds) + " puts/s"; };
    table.add({workload, QStringLiteral("Arvex box `put`, awaited"), arvex, rate(arvex), {}, {}});
    table.add({workload, kLevelDb + QStringLiteral(" `Put`, sync=false"), leveldb, rate(leveldb),
               times(leveldb / arvex), atLeast(leveldb / arvex, 1)});
    table.add({workload, kSqlite + QStringLiteral(" INSERT, WAL, synchronous=OFF"), sqlite,
               rate(sqlite), times(sqlite / arvex), atLeast(sqlite / arvex, 3)});
}

void benchmarkLoad(const Options& options, const arvex::TypeRegistry& registry,
                   ResultsTable& table) {
    const std::vector<AdviceLogRecord> records = makeAdviceLogs(kLoadRecords);
    const Scratch scratch(options.directory);
    progress("Writing the load data");
    writeBoxFile(scratch.path(), records);
    fillLevelDb(scratch.file("leveldb"), registry, records);
    fillSqlite(scratch.file("sqlite.db"), registry, records);
    const QString boxFile = boxFileIn(scratch.path());
    const double megabytes = static_cast<double>(QFileInfo(boxFile).size()) / 1e6;
    std::cout << "Load data: " << records.size() << " records; box file "
              << QFileInfo(boxFile).size() << " bytes, LevelDB folder "
              << sizeOfTree(QString::fromStdString(scratch.file("leveldb")))
              << " bytes, SQLite file "
              << sizeOfTree(QString::fromStdString(scratch.file("sqlite.db")))
              << " bytes. MB/s is the box file's size over the time, for every side.\n";

    // One untimed pass each, so that every side starts from the page cache.
    const auto warmed = [&](const std::function<double()>& run) {
        run();
        return medianSeconds(options.runs, run);
    };
    progress("Arvex open");
    const double arvex = warmed([&] { return timeArvexOpen(scratch.path(), records.size()); });
    progress("LevelDB open and scan");
    const double leveldb =
        warmed([&] { return timeLevelDbOpenAndScan(scratch.file("leveldb"), records.size()); });
    progress("SQLite open and select");
    const double sqlite =
        warmed([&] { return timeSqliteOpenAndSelect(scratch.file("sqlite.db"), records.size()); });
    progress("cat");
    const double cat = warmed([&] { return timeCommand(QStringLiteral("cat"), {boxFile}); });

    const QString workload = QStringLiteral("open and load, %1 records")
                                 .arg(grouped(static_cast<double>(records.size())));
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
               times(leveldb / arvex), atLeast(leveldb / arvex, 2)});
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
}

void benchmarkCompaction(const Options& options, ResultsTable& table) {
    // Every key's first frame, dead once the second one follows it.
    std::vector<AdviceLogRecord> frames;
    std::uint32_t seed = 1000;
    for (const AdviceLogRecord& record : makeAdviceLogs(kCompactionKeys, 2)) {
        frames.push_back(record);
        frames.push_back(resaved(record, ++seed));
    }
    const Scratch live(options.directory);
    const QString liveFile = live.path() + QStringLiteral("/live.bin");

    progress("Arvex compaction");
    const double arvex = medianSeconds(options.runs, [&] {
        const Scratch scratch(options.directory);
        writeBoxFile(scratch.path(), frames);
        const double seconds = timeArvexCompaction(scratch.path());
        if (!QFile::exists(liveFile)) {
            QFile::copy(boxFileIn(scratch.path()), liveFile);
        }
        return seconds;
    });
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
    const double cpAndSync = copy(QStringLiteral("cp \"$1\" \"$2\" && sync \"$2\""));

    const QString workload =
        QStringLiteral("compaction, %1 frames, half dead (%2 MB live)")
            .arg(grouped(static_cast<double>(frames.size())))
            .arg(static_cast<double>(QFileInfo(liveFile).size()) / 1e6, 0, 'f', 1);
    table.add({workload, QStringLiteral("Arvex box `compact`"), arvex, {}, {}, {}});
    table.add({workload,
               QStringLiteral("`cp` of a file of the live size"),
               cp,
               {},
               QStringLiteral("takes ") + times(arvex / cp),
               atMost(arvex / cp, 2)});
    table.add({workload,
               QStringLiteral("`cp`, then `sync` of the copy"),
               cpAndSync,
               {},
               QStringLiteral("takes ") + times(arvex / cpAndSync),
               {}});
}

}  // namespace

}  // namespace tavrel::bench

int main(int argc, char** argv) {
    using namespace tavrel::bench;
    QCoreApplication application(argc, argv);
    try {
        const Options options = parse(QCoreApplication::arguments());
        printHeader(options);
        // Encodes the peers' values, as the engine's boxes do theirs.
        const arvex::ArvexImpl registry;
        ResultsTable table;
        if (options.wants("put")) {
            benchmarkPuts(options, registry, table);
        }
        if (options.wants("load")) {
            benchmarkLoad(options, registry, table);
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
