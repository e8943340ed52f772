/*
 * Drives the box writer program as a child process, kills it, and checks the box it leaves behind.
 * WriterProcess starts the child, gathers its standard output and, once the child has ended, reads
 * the "acked <batch>" lines from it. AcknowledgedModel records for each key the last acknowledged
 * batch that wrote it, then checks the reopened box against that record. checkKilledWriterRounds
 * repeats start, kill, acknowledge, reopen and check on one directory, each round starting after
 * the previous round's batch in flight.
 */
#include "support/killed_writer.h"

#include "arvex/arvex.h"
#include "support/run_task.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace arvex::testing {

namespace {

// Maps compare by identity; their text form compares their content.
QString contentOf(const Value& value) {
    return value.toString();
}

}  // namespace

WriterProcess::WriterProcess(const WriterPlan& plan, const QString& directory, int firstBatch) {
    process_.start(QStringLiteral(BOX_WRITER_PROGRAM),
                   {directory, QString::number(firstBatch), QString::number(plan.keys),
                    QString::number(plan.batchSize), QString::number(plan.compactEachBatch)});
}

std::vector<int> WriterProcess::killAfterOpen(int delayMs) {
    // Caps the wait for "opened" at 60 seconds, so a child that hangs before printing it is still
    // killed.
    const QDeadlineTimer deadline(60'000);
    while (process_.state() != QProcess::NotRunning && !deadline.hasExpired() &&
           !output_.contains(QStringLiteral("opened\n"))) {
        // Output is read inside the loop because the "opened" line decides when the delay starts;
        // what is read here stays in output_ for killNow to parse.
        process_.waitForReadyRead(100);
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    }
    return killAfterStart(delayMs);
}

std::vector<int> WriterProcess::killAfterStart(int delayMs) {
    // A child that ends on its own within delayMs is not killed; either way killNow collects the
    // rest of its output.
    if (!process_.waitForFinished(delayMs)) {
        process_.kill();
    }
    return killNow();
}

std::vector<int> WriterProcess::killNow() {
    // Waits without limit, since a killed or finished child always ends; reading after it has
    // ended means no line it printed is missed.
    process_.waitForFinished(-1);
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    std::vector<int> batches;
    for (const QString& line : output_.split(u'\n')) {
        if (line.startsWith(QStringLiteral("acked "))) {
            batches.push_back(line.mid(6).toInt());
        }
    }
    return batches;
}

void AcknowledgedModel::acknowledge(const std::vector<int>& batches, int inFlight) {
    for (const int batch : batches) {
        for (const int key : keysOfBatch(plan_, batch)) {
            // Later batches overwrite earlier ones: if batches 3 and 4 both write key 5, key 5
            // ends at batch 4.
            lastBatchOfKey_[key] = batch;
        }
    }
    inFlight_ = inFlight;
}

void AcknowledgedModel::checkAndAdopt(const Box& box) {
    // keysOfBatch returns its keys sorted and without duplicates, which the binary_search below
    // relies on.
    const std::vector<int> inFlightKeys = keysOfBatch(plan_, inFlight_);
    std::size_t present = 0;
    for (int key = 0; key < plan_.keys; ++key) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        const Value stored = box.get(keyNamed(key));
        const auto acknowledged = lastBatchOfKey_.find(key);
        const bool inFlightWritesIt =
            std::binary_search(inFlightKeys.begin(), inFlightKeys.end(), key);
        if (stored.isNull()) {
            // Never acknowledged: absent unless the batch in flight reached the file.
            EXPECT_EQ(acknowledged, lastBatchOfKey_.end()) << "an acknowledged put was lost";
            continue;
        }
        ++present;
        // Stored content equal to the in-flight batch's value means that batch reached the file
        // for this key, so the model adopts it and the next round expects it.
        if (inFlightWritesIt && contentOf(stored) == contentOf(writtenValue(inFlight_, key))) {
            lastBatchOfKey_[key] = inFlight_;
            continue;
        }
        // An ASSERT returns from checkAndAdopt at once, so the dereference of acknowledged below
        // never meets end(); the remaining keys and the length check are then skipped.
        ASSERT_NE(acknowledged, lastBatchOfKey_.end()) << "a value nobody put";
        EXPECT_EQ(contentOf(stored).toStdString(),
                  contentOf(writtenValue(acknowledged->second, key)).toStdString())
            << "not the last acknowledged value";
    }
    // Every non-null key in 0..keys-1 was counted, so a box holding any other key fails here.
    EXPECT_EQ(box.length(), present);
}

void checkKilledWriterRounds(const WriterPlan& plan, int rounds, const Kill& kill) {
    const QTemporaryDir directory;
    // A fresh seed each run; the trace prints it so a failing run's kill moments can be drawn
    // again.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    AcknowledgedModel model(plan);
    int firstBatch = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        WriterProcess writer(plan, directory.path(), firstBatch);
        const std::vector<int> acknowledged = kill(writer, round, random);
        // With nothing acknowledged, firstBatch itself is in flight; otherwise the batch after the
        // last acknowledged one, so acks 4, 5, 6 give 7.
        const int inFlight = acknowledged.empty() ? firstBatch : acknowledged.back() + 1;
        model.acknowledge(acknowledged, inFlight);

        ArvexImpl engine;
        engine.init(directory.path());
        std::shared_ptr<Box> box;
        // A throw from the open fails the test with the child's output and returns from the
        // function, ending the rounds.
        ASSERT_NO_THROW(box = runTask(engine.openBox(QStringLiteral("box"))))
            << writer.output().toStdString();
        model.checkAndAdopt(*box);
        runTask(box->close());
        if (::testing::Test::HasFailure()) {
            FAIL() << writer.output().toStdString();
        }
        // Starting past the in-flight batch means no batch number is written in two rounds,
        // whether or not that batch landed.
        firstBatch = inFlight + 1;
    }
}

}  // namespace arvex::testing
