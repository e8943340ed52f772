#pragma once

// A writer process that the tests kill at random moments: this test binary run again with one
// child test selected, writing numbered batches to the box "box" of a directory and printing
// "acked <batch>" once each batch's put has completed. The parent replays the acknowledged
// batches in a model and checks the reopened box against it.

#include "arvex/arvex.h"
#include "arvex/box.h"
#include "arvex/key.h"
#include "arvex/value.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace arvex::testing {

// What a writer writes: batch b puts `batchSize` of the `keys` keys, each with a value that
// names its batch, and then compacts the box when `compactEachBatch` is set.
struct WriterPlan {
    int keys;
    int batchSize;
    bool compactEachBatch;
};

// The keys of batch `batch`, by number.
std::vector<int> keysOfBatch(const WriterPlan& plan, int batch);
Key keyNamed(int key);
// The value that batch `batch` stores under key `key`.
Value writtenValue(int batch, int key);

// The child's side: writes batches from `firstBatch` on until it is killed (or a bound is
// reached) and reports each acknowledged one on standard output.
void runWriter(const QString& directory, const WriterPlan& plan, int firstBatch);

// A child test's body: runs the writer with the settings that its parent put in the
// environment. Returns false, writing nothing, when the test runs without a parent.
bool runWriterIfChild(const WriterPlan& plan);

// The child process: this binary with `testFilter` selected, the writer's settings in its
// environment.
class WriterProcess {
  public:
    static constexpr char kDirectoryVariable[] = "ARVEX_TEST_WRITER_DIRECTORY";
    static constexpr char kFirstBatchVariable[] = "ARVEX_TEST_WRITER_FIRST_BATCH";

    WriterProcess(const char* testFilter, const QString& directory, int firstBatch);
    // Waits until the child has opened the box (or ended), then `delayMs` more, and kills it
    // with SIGKILL unless it has ended. Returns the acknowledged batches, in order.
    std::vector<int> killAfterOpen(int delayMs);
    // The same, counting the delay from the start, so that the kill may land during the open.
    std::vector<int> killAfterStart(int delayMs);
    // Everything the child printed, for failure messages.
    const QString& output() const { return output_; }

  private:
    std::vector<int> killNow();

    QProcess process_;
    QString output_;
};

// The box as the acknowledged batches left it, with at most one batch in flight: the one after
// the last acknowledged batch, which the kill may have cut short.
class AcknowledgedModel {
  public:
    explicit AcknowledgedModel(WriterPlan plan) : plan_(plan) {}

    // Applies a round's acknowledged batches; `inFlight` is the batch after the last of them.
    void acknowledge(const std::vector<int>& batches, int inFlight);
    // Checks every key of the reopened box: it holds the value of its last acknowledged batch,
    // or that of the batch in flight when that batch writes the key, and nothing else. Then
    // takes what the box holds as the new state.
    void checkAndAdopt(const Box& box);

  private:
    WriterPlan plan_;
    std::map<int, int> lastBatchOfKey_;
    int inFlight_ = 0;
};

// Kills a round's writer at a moment drawn from `random`; returns the acknowledged batches.
using Kill =
    std::function<std::vector<int>(WriterProcess& writer, int round, std::mt19937& random)>;

// The parent's side: `rounds` rounds on one directory, each starting the child test
// `childFilter` where the last round left off, killing it with `kill` and checking the reopened
// box against the acknowledged batches. The seed of `random` goes into the failure messages.
void checkKilledWriterRounds(const char* childFilter, const WriterPlan& plan, int rounds,
                             const Kill& kill);

}  // namespace arvex::testing
