/*
 * Times the Arvex side of the storage benchmarks: puts one at a time, opening a box file, and
 * compaction. Each uses its own engine initialised on the given folder and closes the box before
 * returning. Coroutine steps run through runOnLoop. writeBoxFile builds a box file directly with
 * the binary writer, so the open can be timed without first making puts. Stopwatches start inside
 * the coroutines, so init and the checks are untimed.
 */
#include "arvex_side.h"

#include "stopwatch.h"

#include "arvex/arvex.h"
#include "format/binary_writer_impl.h"
#include "format/frame.h"

#include <QDir>
#include <QFile>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>

namespace tavrel::bench {

namespace {

// Runs one benchmark step on the event loop, as the app would.
template <class T>
T runOnLoop(QCoro::Task<T> task) {
    // Runs an event loop until the task finishes and hands back its result.
    return QCoro::waitFor(std::move(task));
}

QCoro::Task<double> putEach(std::shared_ptr<arvex::Box> box,
                            const std::vector<AdviceLogRecord>& records) {
    const Stopwatch stopwatch;
    for (const AdviceLogRecord& record : records) {
        // Each put is awaited before the next starts, so this measures sequential single writes,
        // not one batch.
        co_await box->put(record.key, record.value);
    }
    co_return stopwatch.seconds();
}

// The box is returned through the reference so that the stopwatch covers only openBox.
QCoro::Task<double> openTimed(arvex::ArvexImpl& engine, std::shared_ptr<arvex::Box>& box) {
    const Stopwatch stopwatch;
    box = co_await engine.openBox(kBoxName);
    co_return stopwatch.seconds();
}

QCoro::Task<double> compactTimed(std::shared_ptr<arvex::Box> box) {
    const Stopwatch stopwatch;
    co_await box->compact();
    co_return stopwatch.seconds();
}

}  // namespace

QString boxFileIn(const QString& directory) {
    return QDir(directory).filePath(kBoxName + QStringLiteral(".arvex"));
}

double timeArvexPuts(const QString& directory, const std::vector<AdviceLogRecord>& records) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    const std::shared_ptr<arvex::Box> box = runOnLoop(engine.openBox(kBoxName));
    const double seconds = runOnLoop(putEach(box, records));
    // The count check runs after the timing, so it adds nothing to the measured seconds.
    if (box->length() != records.size()) {
        throw std::logic_error("the box lost puts");
    }
    runOnLoop(box->close());
    return seconds;
}

void writeBoxFile(const QString& directory, const std::vector<AdviceLogRecord>& records) {
    // Only handed to the writers; it is never initialised and opens no box.
    const arvex::ArvexImpl registry;
    QFile file(boxFileIn(directory));
    // Truncate empties any earlier file, so the file holds exactly these records.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    }
    constexpr std::size_t kFramesPerBlock = 1000;
    // A fresh writer for each block of 1000 frames, with its bytes appended in turn. For example,
    // 2,500 records are written as blocks of 1000, 1000 and 500.
    for (std::size_t first = 0; first < records.size(); first += kFramesPerBlock) {
        arvex::BinaryWriterImpl writer(registry);
        const std::size_t end = std::min(records.size(), first + kFramesPerBlock);
        for (std::size_t index = first; index < end; ++index) {
            writer.writeFrame(arvex::Frame(records[index].key, records[index].value));
        }
        const std::span<const std::uint8_t> bytes = writer.toBytes();
        const auto size = static_cast<qint64>(bytes.size());
        // A short write throws rather than leaving a partial box unnoticed.
        if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
        }
    }
}

double timeArvexOpen(const QString& directory, std::size_t expectedLength,
                     const std::function<void()>& whileOpen) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    std::shared_ptr<arvex::Box> box;
    const double seconds = runOnLoop(openTimed(engine, box));
    if (box->length() != expectedLength) {
        throw std::logic_error("the box did not load every record");
    }
    // Runs untimed while the box is still loaded; an empty function is skipped.
    if (whileOpen) {
        whileOpen();
    }
    runOnLoop(box->close());
    return seconds;
}

double timeArvexCompaction(const QString& directory) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    const std::shared_ptr<arvex::Box> box = runOnLoop(engine.openBox(kBoxName));
    // Only the compaction is timed, not the open or the close.
    const double seconds = runOnLoop(compactTimed(box));
    runOnLoop(box->close());
    return seconds;
}

}  // namespace tavrel::bench
