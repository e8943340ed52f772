/*
 * Tests record memory, the block pool behind it, huge-page mappings and RecordAllocator. Blocks
 * are filled with a pattern derived from a seed and later checked, so any two blocks handed out
 * overlapping, or a block damaged by another thread, show up as a mismatch. Under AddressSanitizer
 * it also checks that heap objects reachable only through record memory are not reported as leaks,
 * and that each misuse of a block is reported.
 */
#include "memory/record_memory.h"

#include "arvex/value.h"
#include "memory/address_sanitizer.h"
#include "memory/block_pool.h"
#include "memory/huge_pages.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(ARVEX_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

namespace arvex {
namespace {

// Below, at and above the pooled limit, at and beside size class edges.
constexpr std::size_t kSizes[] = {0, 1, 15, 16, 17, 48, 100, 512, 1023, 1024, 1025, 4096};

// Bytes that depend on the block's seed and on their place, so that two overlapping blocks
// disagree somewhere.
std::byte patternByte(std::uint32_t seed, std::size_t place) {
    // For example, seed 0 gives bytes 0, 7, 14… and seed 1 starts at 131, so two blocks with
    // different seeds already differ at their first byte.
    return static_cast<std::byte>((seed * 131u + place * 7u) & 0xffu);
}

void fill(void* block, std::size_t bytes, std::uint32_t seed) {
    auto* const data = static_cast<std::byte*>(block);
    for (std::size_t place = 0; place < bytes; ++place) {
        data[place] = patternByte(seed, place);
    }
}

// Stops at the first byte that differs from the pattern the same seed would have written.
bool holds(const void* block, std::size_t bytes, std::uint32_t seed) {
    const auto* const data = static_cast<const std::byte*>(block);
    for (std::size_t place = 0; place < bytes; ++place) {
        if (data[place] != patternByte(seed, place)) {
            return false;
        }
    }
    return true;
}

bool alignedForAnyType(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// A pool of the tests' own, so that its blocks are handed out as in a build without the
// sanitizer, whatever record memory does in this build.
BlockPool& testPool() {
    // Created on first use and never destroyed, so it stays in existence until the process ends.
    static BlockPool& pool = *new BlockPool;
    return pool;
}

// Where blocks come from: record memory as the engine uses it, and the pool behind it.
struct MemorySource : testing::NamedCase {
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block, std::size_t bytes);
    // Sizes above this are skipped for the source; SIZE_MAX lets record memory serve all of
    // kSizes.
    std::size_t largestBlock;
};

class MemorySourceTest : public ::testing::TestWithParam<MemorySource> {
  protected:
    std::vector<std::size_t> sizes() const {
        std::vector<std::size_t> served;
        for (const std::size_t bytes : kSizes) {
            if (bytes <= GetParam().largestBlock) {
                served.push_back(bytes);
            }
        }
        return served;
    }
};

TEST_P(MemorySourceTest, BlocksOfEverySizeAreAlignedSeparateAndWritable) {
    const MemorySource& source = GetParam();
    // All blocks of a size are filled before any is checked or freed, so blocks that overlap would
    // overwrite each other's patterns.
    constexpr std::uint32_t kBlocksPerSize = 40;
    for (const std::size_t bytes : sizes()) {
        SCOPED_TRACE(bytes);
        std::vector<void*> blocks;
        for (std::uint32_t index = 0; index < kBlocksPerSize; ++index) {
            void* const block = source.allocate(bytes);
            ASSERT_TRUE(alignedForAnyType(block));
            fill(block, bytes, index);
            blocks.push_back(block);
        }
        for (std::uint32_t index = 0; index < kBlocksPerSize; ++index) {
            EXPECT_TRUE(holds(blocks[index], bytes, index)) << "block " << index;
            source.release(blocks[index], bytes);
        }
    }
}

TEST_P(MemorySourceTest, BlocksStayIntactWhileThreadsAllocateAndFreeTogether) {
    const MemorySource& source = GetParam();
    const std::vector<std::size_t> served = sizes();
    constexpr std::uint32_t kThreads = 4;
    constexpr std::uint32_t kRounds = 4000;
    constexpr std::size_t kLiveBlocks = 64;
    std::vector<std::uint32_t> damaged(kThreads, 0);
    std::vector<std::thread> threads;
    for (std::uint32_t thread = 0; thread < kThreads; ++thread) {
        // Each thread counts damage in its own element of `damaged`, so no two threads write the
        // same counter.
        threads.emplace_back([thread, &damaged, &source, &served] {
            struct Live {
                void* block = nullptr;
                std::size_t bytes = 0;
                std::uint32_t seed = 0;
            };
            std::vector<Live> live(kLiveBlocks);
            const auto release = [&](Live& slot) {
                if (slot.block == nullptr) {
                    return;
                }
                if (!holds(slot.block, slot.bytes, slot.seed)) {
                    ++damaged[thread];
                }
                source.release(slot.block, slot.bytes);
            };
            for (std::uint32_t round = 0; round < kRounds; ++round) {
                // 7 and 64 share no factor, so the slot index visits all 64 slots every 64 rounds;
                // each block lives 64 rounds before it is checked and freed.
                Live& slot = live[(round * 7) % kLiveBlocks];
                release(slot);
                // Adding the thread number makes the threads ask for different sizes in the same
                // round.
                slot.bytes = served[(round + thread) % served.size()];
                // The round stays below 2^24, so the seed is unique for each pair of thread and
                // round.
                slot.seed = thread << 24 | round;
                slot.block = source.allocate(slot.bytes);
                fill(slot.block, slot.bytes, slot.seed);
            }
            for (Live& slot : live) {
                release(slot);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(damaged, std::vector<std::uint32_t>(kThreads, 0));
}

// The pool's lambdas capture nothing, so they convert to the plain function pointers in
// MemorySource.
INSTANTIATE_TEST_SUITE_P(
    Sources, MemorySourceTest,
    ::testing::Values(
        MemorySource{"RecordMemory", allocateRecordMemory, freeRecordMemory, SIZE_MAX},
        MemorySource{"BlockPool", [](std::size_t bytes) { return testPool().allocate(bytes); },
                     [](void* block, std::size_t bytes) { testPool().release(block, bytes); },
                     BlockPool::kLargestBlock}),
    testing::caseName);

TEST(BlockPool, TheNextBlockOfAClassReusesTheLastFreedOne) {
    // Pairs of sizes in the same 16-byte class.
    const std::pair<std::size_t, std::size_t> sameClass[] = {{1, 16}, {17, 32}, {1009, 1024}};
    BlockPool& pool = testPool();
    for (const auto& [freedBytes, askedBytes] : sameClass) {
        SCOPED_TRACE(askedBytes);
        void* const kept = pool.allocate(freedBytes);
        void* const freed = pool.allocate(freedBytes);
        pool.release(freed, freedBytes);
        void* const reused = pool.allocate(askedBytes);
        // A block of the same class freed just before is the next one handed out, even when the
        // size asked for differs within that class.
        EXPECT_EQ(reused, freed);
        fill(reused, askedBytes, 5);
        EXPECT_TRUE(holds(reused, askedBytes, 5));
        pool.release(reused, askedBytes);
        pool.release(kept, freedBytes);
    }
}

TEST(HugePages, MappingsOfEverySizeStartAtAHugePageAndAreZeroedAndWritable) {
    constexpr std::size_t kSizesToMap[] = {
        1, 4096, 4097, kHugePageBytes, kHugePageBytes + 1, 5 * kHugePageBytes / 2};
    std::vector<void*> mapped;
    for (const std::size_t bytes : kSizesToMap) {
        SCOPED_TRACE(bytes);
        auto* const memory = static_cast<std::byte*>(mapHugePages(bytes));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % kHugePageBytes, 0u);
        // New mappings must read as zero at both ends before anything is written to them.
        EXPECT_EQ(memory[0], std::byte{0});
        EXPECT_EQ(memory[bytes - 1], std::byte{0});
        fill(memory, bytes, static_cast<std::uint32_t>(bytes));
        mapped.push_back(memory);
    }
    for (std::size_t index = 0; index < mapped.size(); ++index) {
        const std::size_t bytes = kSizesToMap[index];
        EXPECT_TRUE(holds(mapped[index], bytes, static_cast<std::uint32_t>(bytes))) << bytes;
        unmapHugePages(mapped[index], bytes);
    }
}

struct Probe {
    std::string text;
    std::int64_t number;
};

TEST(RecordAllocator, ServesVectorsAndSharedObjects) {
    // Grows from pooled blocks to blocks beyond the pooled limit.
    std::vector<std::int64_t, RecordAllocator<std::int64_t>> numbers;
    for (std::int64_t number = 0; number < 1000; ++number) {
        numbers.push_back(number * 3);
    }
    for (std::int64_t number = 0; number < 1000; ++number) {
        ASSERT_EQ(numbers[static_cast<std::size_t>(number)], number * 3);
    }

    // Rebound from another element type, as allocate_shared does for its control block.
    const std::shared_ptr<Probe> probe =
        std::allocate_shared<Probe>(RecordAllocator<char>(), Probe{std::string(200, 'x'), 42});
    EXPECT_TRUE(alignedForAnyType(probe.get()));
    EXPECT_EQ(probe->text, std::string(200, 'x'));
    EXPECT_EQ(probe->number, 42);
    // Allocators for different element types compare equal, which a rebound allocator needs in
    // order to free what another copy allocated.
    EXPECT_TRUE(RecordAllocator<Probe>() == RecordAllocator<char>());
}

#if defined(ARVEX_ADDRESS_SANITIZER)

// Out of line, so that no pointer to the text stays in the test's own stack frame.
[[gnu::noinline]] std::string** recordBlockHoldingHeapText() {
    // The string is reachable only through this block of record memory, which the leak checker
    // must still scan.
    auto** const holder = static_cast<std::string**>(allocateRecordMemory(sizeof(std::string*)));
    *holder = new std::string(100, 'y');
    return holder;
}

TEST(RecordMemoryUnderSanitizer, HeapBlocksThatOnlyRecordMemoryPointsToAreNotLeaks) {
    std::string** const holder = recordBlockHoldingHeapText();
    // A recoverable check reports leaks without ending the process; 0 means none were found.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    delete *holder;
    freeRecordMemory(holder, sizeof(std::string*));
}

// Each misuse of a block of record memory, and the sanitizer's report of it.
struct MisuseCase : testing::NamedCase {
    // Runs one misuse, which should kill the process.
    void (*misuse)();
    // Text that the sanitizer's report must contain, matched by EXPECT_DEATH.
    const char* report;
};

// Accesses through it are never left out.
volatile std::byte* bytesOf(void* block) {
    // Volatile keeps the compiler from dropping the misusing reads and writes, whose results are
    // otherwise unused.
    return static_cast<volatile std::byte*>(block);
}

const MisuseCase kMisuses[] = {
    {"WriteOneBytePastABlockOfOddSize",
     [] {
         void* const block = allocateRecordMemory(17);
         // Index 17 is the first byte past a 17-byte block, a size that is not a multiple of 16.
         bytesOf(block)[17] = std::byte{1};
     },
     "heap-buffer-overflow"},
    {"WriteOneBytePastABlockIntoTheNextOne",
     [] {
         void* const block = allocateRecordMemory(32);
         void* const next = allocateRecordMemory(32);
         bytesOf(block)[32] = std::byte{1};
         freeRecordMemory(next, 32);
     },
     "heap-buffer-overflow"},
    {"ReadPastTheValuesOfAMap",
     [] {
         const MapRef map = Map::make({{"a", 1}});
         // The map has one value, so index 1 reads past its values.
         [[maybe_unused]] volatile bool null = map->valueAt(1).isNull();
     },
     "heap-buffer-overflow"},
    {"ReadAfterFree",
     [] {
         void* const block = allocateRecordMemory(48);
         freeRecordMemory(block, 48);
         [[maybe_unused]] const std::byte read = bytesOf(block)[0];
     },
     "heap-use-after-free"},
    {"ReadAfterFreeOnceABlockOfTheSameSizeIsHandedOut",
     [] {
         void* const block = allocateRecordMemory(48);
         freeRecordMemory(block, 48);
         void* const next = allocateRecordMemory(48);
         // Even once another 48-byte block has been handed out, reading through the freed pointer
         // must still be reported.
         [[maybe_unused]] const std::byte read = bytesOf(block)[0];
         freeRecordMemory(next, 48);
     },
     "heap-use-after-free"},
    {"FreeTwice",
     [] {
         void* const block = allocateRecordMemory(48);
         freeRecordMemory(block, 48);
         freeRecordMemory(block, 48);
     },
     "attempting double-free"},
#if defined(__cpp_sized_deallocation)
    {"FreeWithAnotherSize",
     [] {
         void* const block = allocateRecordMemory(48);
         // Freeing with a size different from the one allocated is reported only when sized
         // deallocation is available, hence the guard.
         freeRecordMemory(block, 64);
     },
     "new-delete-type-mismatch"},
#endif
};

class RecordMemoryMisuseDeathTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(RecordMemoryMisuseDeathTest, IsReportedByTheSanitizer) {
    // The misuse runs in a child process, and the test passes if that process dies with a report
    // containing the expected text.
    EXPECT_DEATH(GetParam().misuse(), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Misuses, RecordMemoryMisuseDeathTest, ::testing::ValuesIn(kMisuses),
                         testing::caseName);

#endif

}  // namespace
}  // namespace arvex
