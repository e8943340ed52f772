#pragma once

// A writer process that the tests kill at random moments: the box writer program, writing
// numbered batches to the box "box" of a directory and printing "acked <batch>" once each
// batch's put has completed. The parent replays the acknowledged batches in a model and checks
// the reopened box against it.

#include "arvex/box.h"
#include "support/writer_plan.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <map>
#include <random>
#include <vector>

namespace arvex::testing {

// The writer program, started on `directory` with `plan` from batch `firstBatch` on.
class WriterProcess {
  public:
    WriterProcess(const WriterPlan& plan, const QString& directory, int firstBatch);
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

// The parent's side: `rounds` rounds on one directory, each starting the writer with `plan`
// where the last round left off, killing it with `kill` and checking the reopened box against
// the acknowledged batches. The seed of `random` goes into the failure messages.
void checkKilledWriterRounds(const WriterPlan& plan, int rounds, const Kill& kill);

}  // namespace arvex::testing
