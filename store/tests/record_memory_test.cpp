#include "arvex/record_memory.h"
#include "memory/address_sanitizer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(ARVEX_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace arvex {
namespace {

// Below, at and above the pooled limit, at and beside size class edges.
constexpr std::size_t kSizes[] = {0, 1, 15, 16, 17, 48, 100, 512, 1023, 1024, 1025, 4096};

// Bytes that depend on the block's seed and on their place, so that two overlapping blocks
// disagree somewhere.
std::byte patternByte(std::uint32_t seed, std::size_t place) {
    return static_cast<std::byte>((seed * 131u + place * 7u) & 0xffu);
}

void fill(void* block, std::size_t bytes, std::uint32_t seed) {
    auto* const data = static_cast<std::byte*>(block);
    for (std::size_t place = 0; place < bytes; ++place) {
        data[place] = patternByte(seed, place);
    }
}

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

TEST(RecordMemory, BlocksOfEverySizeAreAlignedSeparateAndWritable) {
    constexpr std::uint32_t kBlocksPerSize = 40;
    for (const std::size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        std::vector<void*> blocks;
        for (std::uint32_t index = 0; index < kBlocksPerSize; ++index) {
            void* const block = allocateRecordMemory(bytes);
            ASSERT_TRUE(alignedForAnyType(block));
            fill(block, bytes, index);
            blocks.push_back(block);
        }
        for (std::uint32_t index = 0; index < kBlocksPerSize; ++index) {
            EXPECT_TRUE(holds(blocks[index], bytes, index)) << "block " << index;
            freeRecordMemory(blocks[index], bytes);
        }
    }
}

TEST(RecordMemory, TheNextBlockOfAClassReusesTheLastFreedOne) {
    // Pairs of sizes in the same 16-byte class.
    const std::pair<std::size_t, std::size_t> sameClass[] = {{1, 16}, {17, 32}, {1009, 1024}};
    for (const auto& [freedBytes, askedBytes] : sameClass) {
        SCOPED_TRACE(askedBytes);
        void* const kept = allocateRecordMemory(freedBytes);
        void* const freed = allocateRecordMemory(freedBytes);
        freeRecordMemory(freed, freedBytes);
        void* const reused = allocateRecordMemory(askedBytes);
        EXPECT_EQ(reused, freed);
        fill(reused, askedBytes, 5);
        EXPECT_TRUE(holds(reused, askedBytes, 5));
        freeRecordMemory(reused, askedBytes);
        freeRecordMemory(kept, freedBytes);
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
    EXPECT_TRUE(RecordAllocator<Probe>() == RecordAllocator<char>());
}

TEST(RecordMemory, BlocksStayIntactWhileThreadsAllocateAndFreeTogether) {
    constexpr std::uint32_t kThreads = 4;
    constexpr std::uint32_t kRounds = 4000;
    constexpr std::size_t kLiveBlocks = 64;
    std::vector<std::uint32_t> damaged(kThreads, 0);
    std::vector<std::thread> threads;
    for (std::uint32_t thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &damaged] {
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
                freeRecordMemory(slot.block, slot.bytes);
            };
            for (std::uint32_t round = 0; round < kRounds; ++round) {
                Live& slot = live[(round * 7) % kLiveBlocks];
                release(slot);
                slot.bytes = kSizes[(round + thread) % std::size(kSizes)];
                slot.seed = thread << 24 | round;
                slot.block = allocateRecordMemory(slot.bytes);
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

#if defined(ARVEX_ADDRESS_SANITIZER)

TEST(RecordMemoryUnderSanitizer, AFreedBlockIsPoisonedUntilItIsHandedOutAgain) {
    constexpr std::size_t kBytes = 80;
    void* const block = allocateRecordMemory(kBytes);
    EXPECT_EQ(__asan_region_is_poisoned(block, kBytes), nullptr);
    freeRecordMemory(block, kBytes);
    EXPECT_EQ(__asan_region_is_poisoned(block, kBytes), block);
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<std::byte*>(block) + kBytes - 1));

    void* const again = allocateRecordMemory(kBytes);
    ASSERT_EQ(again, block);
    EXPECT_EQ(__asan_region_is_poisoned(again, kBytes), nullptr);
    freeRecordMemory(again, kBytes);
}

// Out of line, so that no pointer to the text stays in the test's own stack frame.
[[gnu::noinline]] std::string** pooledHolderOfHeapText() {
    auto** const holder = static_cast<std::string**>(allocateRecordMemory(sizeof(std::string*)));
    *holder = new std::string(100, 'y');
    return holder;
}

TEST(RecordMemoryUnderSanitizer, HeapBlocksThatOnlyPooledMemoryPointsToAreNotLeaks) {
    std::string** const holder = pooledHolderOfHeapText();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    delete *holder;
    freeRecordMemory(holder, sizeof(std::string*));
}

#endif

}  // namespace
}  // namespace arvex
