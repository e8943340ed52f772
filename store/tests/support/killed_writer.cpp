#include "support/killed_writer.h"

#include "support/run_task.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace arvex::testing {

std::vector<int> keysOfBatch(const WriterPlan& plan, int batch) {
    // Consecutive batches overlap, so that keys are rewritten and compactions have work.
    std::vector<int> keys;
    for (int index = 0; index < plan.batchSize; ++index) {
        keys.push_back((batch * 7 + index) % plan.keys);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

Key keyNamed(int key) {
    return Key(QStringLiteral("key-%1").arg(key));
}

Value writtenValue(int batch, int key) {
    // Texts of varied length, some of them not ASCII, so that frames differ in size.
    const QString text(20 + (batch * 13 + key) % 90, QChar(u'あ' + batch % 40));
    return Value(Map::make({{"batch", batch}, {"key", key}, {"text", text}}));
}

namespace {

// Maps compare by identity; their text form compares their content.
QString contentOf(const Value& value) {
    return value.toString();
}

}  // namespace

void runWriter(const QString& directory, const WriterPlan& plan, int firstBatch) {
    ArvexImpl engine;
    engine.init(directory);
    const std::shared_ptr<Box> box = runTask(engine.openBox(QStringLiteral("box")));
    std::cout << "opened" << std::endl;
    // Bounded, in case the parent never kills.
    const QDeadlineTimer deadline(20'000);
    for (int batch = firstBatch; batch < firstBatch + 100'000 && !deadline.hasExpired(); ++batch) {
        std::vector<std::pair<Key, Value>> entries;
        for (const int key : keysOfBatch(plan, batch)) {
            entries.emplace_back(keyNamed(key), writtenValue(batch, key));
        }
        runTask(box->putAll(std::move(entries)));
        std::cout << "acked " << batch << std::endl;
        if (plan.compactEachBatch) {
            runTask(box->compact());
        }
    }
}

bool runWriterIfChild(const WriterPlan& plan) {
    const QString directory = qEnvironmentVariable(WriterProcess::kDirectoryVariable);
    if (directory.isEmpty()) {
        return false;
    }
    runWriter(directory, plan, qEnvironmentVariableIntValue(WriterProcess::kFirstBatchVariable));
    return true;
}

WriterProcess::WriterProcess(const char* testFilter, const QString& directory, int firstBatch) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kDirectoryVariable), directory);
    environment.insert(QString::fromLatin1(kFirstBatchVariable), QString::number(firstBatch));
    process_.setProcessEnvironment(environment);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + QString::fromLatin1(testFilter)});
}

std::vector<int> WriterProcess::killAfterOpen(int delayMs) {
    const QDeadlineTimer deadline(60'000);
    while (process_.state() != QProcess::NotRunning && !deadline.hasExpired() &&
           !output_.contains(QStringLiteral("opened\n"))) {
        process_.waitForReadyRead(100);
        output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    }
    return killAfterStart(delayMs);
}

std::vector<int> WriterProcess::killAfterStart(int delayMs) {
    if (!process_.waitForFinished(delayMs)) {
        process_.kill();
    }
    return killNow();
}

std::vector<int> WriterProcess::killNow() {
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
            lastBatchOfKey_[key] = batch;
        }
    }
    inFlight_ = inFlight;
}

void AcknowledgedModel::checkAndAdopt(const Box& box) {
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
        if (inFlightWritesIt && contentOf(stored) == contentOf(writtenValue(inFlight_, key))) {
            lastBatchOfKey_[key] = inFlight_;
            continue;
        }
        ASSERT_NE(acknowledged, lastBatchOfKey_.end()) << "a value nobody put";
        EXPECT_EQ(contentOf(stored).toStdString(),
                  contentOf(writtenValue(acknowledged->second, key)).toStdString())
            << "not the last acknowledged value";
    }
    EXPECT_EQ(box.length(), present);
}

void checkKilledWriterRounds(const char* childFilter, const WriterPlan& plan, int rounds,
                             const Kill& kill) {
    const QTemporaryDir directory;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    AcknowledgedModel model(plan);
    int firstBatch = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        WriterProcess writer(childFilter, directory.path(), firstBatch);
        const std::vector<int> acknowledged = kill(writer, round, random);
        const int inFlight = acknowledged.empty() ? firstBatch : acknowledged.back() + 1;
        model.acknowledge(acknowledged, inFlight);

        ArvexImpl engine;
        engine.init(directory.path());
        std::shared_ptr<Box> box;
        ASSERT_NO_THROW(box = runTask(engine.openBox(QStringLiteral("box"))))
            << writer.output().toStdString();
        model.checkAndAdopt(*box);
        runTask(box->close());
        if (::testing::Test::HasFailure()) {
            FAIL() << writer.output().toStdString();
        }
        firstBatch = inFlight + 1;
    }
}

}  // namespace arvex::testing
