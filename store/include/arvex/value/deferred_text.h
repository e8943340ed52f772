#pragma once

// A text whose QString is made on first use (Value::deferredText): its code units lie right
// behind the block, in the same allocation, and stay there after its QString is made. 16 bytes
// before the code units, at most kMostUnits of them, so that the whole block comes from record
// memory's pool: a longer text is a QString from the start, which takes the one allocation
// that its block would have taken and holds the only copy of its characters. Only Value makes
// one.

#include "arvex/value/shared_block.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace arvex {

struct DeferredText : SharedBlock {
    static constexpr std::size_t kMostUnits = 504;

    explicit DeferredText(std::uint32_t count) : unitCount(count) {}
    ~DeferredText();
    // The bytes of a block and its `count` code units.
    static constexpr std::size_t allocationBytes(std::size_t count) {
        return sizeof(DeferredText) + count * sizeof(char16_t);
    }
    char16_t* units() const {
        auto* const end =
            reinterpret_cast<std::byte*>(const_cast<DeferredText*>(this)) + sizeof(DeferredText);
        return std::launder(reinterpret_cast<char16_t*>(end));
    }
    // Makes the QString on the first call. Threads that ask first at the same time may each
    // make one; the first one kept is the one every caller gets.
    const QString& text() const {
        const QString* const text = made.load(std::memory_order_acquire);
        return text != nullptr ? *text : make();
    }
    const QString& make() const;

    std::uint32_t unitCount;
    // In record memory once made.
    mutable std::atomic<QString*> made{nullptr};
};

}  // namespace arvex
