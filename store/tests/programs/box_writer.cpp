// The writer that the killed-writer tests start and kill at random moments:
//   arvex_box_writer DIRECTORY FIRST_BATCH KEYS BATCH_SIZE COMPACT_EACH_BATCH
// writes the plan's batches from FIRST_BATCH on to the box "box" of DIRECTORY (COMPACT_EACH_BATCH
// is 1 or 0), printing "opened" once the box is open and "acked <batch>" once each batch's put
// has completed.

#include "arvex/arvex.h"
#include "arvex/box.h"
#include "support/run_task.h"
#include "support/writer_plan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <exception>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

namespace {

using arvex::testing::runTask;
using arvex::testing::WriterPlan;

// Writes until it is killed, or until a bound in case the parent never kills.
void writeBatches(const QString& directory, const WriterPlan& plan, int firstBatch) {
    arvex::ArvexImpl engine;
    engine.init(directory);
    const std::shared_ptr<arvex::Box> box = runTask(engine.openBox(QStringLiteral("box")));
    std::cout << "opened" << std::endl;
    const QDeadlineTimer deadline(20'000);
    for (int batch = firstBatch; batch < firstBatch + 100'000 && !deadline.hasExpired(); ++batch) {
        std::vector<std::pair<arvex::Key, arvex::Value>> entries;
        for (const int key : arvex::testing::keysOfBatch(plan, batch)) {
            entries.emplace_back(arvex::testing::keyNamed(key),
                                 arvex::testing::writtenValue(batch, key));
        }
        runTask(box->putAll(std::move(entries)));
        std::cout << "acked " << batch << std::endl;
        if (plan.compactEachBatch) {
            runTask(box->compact());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool valid = arguments.size() == 6;
    const auto number = [&](int index) {
        bool isNumber = false;
        const int value = arguments.value(index).toInt(&isNumber);
        valid = valid && isNumber;
        return value;
    };
    const int firstBatch = number(2);
    const WriterPlan plan{number(3), number(4), number(5) != 0};
    if (!valid) {
        std::cerr << "usage: arvex_box_writer DIRECTORY FIRST_BATCH KEYS BATCH_SIZE "
                     "COMPACT_EACH_BATCH"
                  << std::endl;
        return 2;
    }
    try {
        writeBatches(arguments[1], plan, firstBatch);
    } catch (const std::exception& error) {
        // On standard output, which the parent shows when its check fails.
        std::cout << "failed: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
