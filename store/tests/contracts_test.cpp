// What the engine's internal calls require of their callers is checked in the builds that keep
// assertions, as the sanitizer builds do: a caller that breaks it stops at once instead of
// corrupting the index, a frame or the record pool.

#include "arvex/type_registry.h"
#include "arvex/value.h"
#include "backend/buffered_file_reader.h"
#include "format/binary_writer_impl.h"
#include "format/frame.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "io/random_access_file.h"
#include "memory/block_pool.h"
#include "support/file_fixtures.h"
#include "support/named_case.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#if !defined(NDEBUG)

namespace arvex {
namespace {

// One precondition broken on purpose. The call is a plain function pointer, so captureless lambdas
// and readAfterTheHandleMoved both fit, and the name from NamedCase becomes the test name.
struct BrokenContract : testing::NamedCase {
    void (*call)();
};

void readAfterTheHandleMoved() {
    const QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("box.arvex"));
    // 100 bytes, so viewing 10 of them succeeds and the reader has read from the file before the
    // handle is moved.
    testing::writeFileBytes(path, std::vector<std::uint8_t>(100, 7));
    const std::unique_ptr<RandomAccessFile> file =
        testing::runTask(RandomAccessFile::open(path, RandomAccessFile::Mode::read));
    BufferedFileReader reader(*file);
    testing::runTask(reader.viewBytes(10));
    // Moving the file's position behind the reader is the broken rule: the reader no longer finds
    // the handle where it left it.
    file->setPosition(50);
    // The skip after the move is the call expected to stop at the assertion.
    reader.skipBytes(BufferedFileReader::kBufferSize);
}

// Each entry breaks exactly one rule. Every other step is valid, so the assertion that stops the
// call is the one named.
const BrokenContract kBrokenContracts[] = {
    {"InsertANullFrame",
     [] {
         Keystore keystore{std::make_unique<ChangeNotifier>()};
         keystore.insert(nullptr);
     }},
    {"GiveAFrameANegativeLength", [] { Frame(Key("a"), Value(1)).setLength(-1); }},
    {"GiveAFrameALengthBeyondItsField",
     [] { Frame(Key("a"), Value(1)).setLength(std::int64_t{1} << 32); }},
    {"WriteANullIntoATypedList",
     [] {
         const TypeRegistryImpl registry;
         BinaryWriterImpl writer(registry);
         // The list is typed integer but its second element is a null Value.
         writer.writeIntList(List(ElementType::integer, {Value(1), Value()}));
     }},
    {"TakeAPoolBlockLargerThanItsLargest",
     [] {
         BlockPool pool;
         // One byte over the largest block the pool hands out.
         pool.allocate(BlockPool::kLargestBlock + 1);
     }},
    {"ReadThroughAHandleThatSomeoneElseMoved", readAfterTheHandleMoved},
};

class BrokenContractDeathTest : public ::testing::TestWithParam<BrokenContract> {};

TEST_P(BrokenContractDeathTest, StopsAtTheAssertion) {
    // EXPECT_DEATH runs the call in a child process and matches "Assertion" in what the standard
    // assert prints to stderr before aborting. The whole suite is compiled only when NDEBUG is
    // undefined.
    EXPECT_DEATH(GetParam().call(), "Assertion");
}

INSTANTIATE_TEST_SUITE_P(Calls, BrokenContractDeathTest, ::testing::ValuesIn(kBrokenContracts),
                         testing::caseName);

}  // namespace
}  // namespace arvex

#endif
