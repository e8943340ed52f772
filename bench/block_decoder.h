#pragma once

// Decodes records that a store gives back as opaque bytes into the keys and values that a box
// holds, with the engine's own reader. Values are gathered into one block that is reused and
// decoded a block at a time, as a box decodes its file: a reader for each value alone would
// spend more on setting itself up than on the value.

#include "arvex/type_registry.h"
#include "arvex/value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tavrel::bench {

class BlockDecoder {
  public:
    using Record = std::pair<QString, arvex::Value>;

    BlockDecoder(const arvex::TypeRegistry& registry, std::size_t expectedCount);

    // Decodes the UTF-8 key now and the value with the next block.
    void add(std::span<const std::uint8_t> key, std::span<const std::uint8_t> value);
    // Decodes what is left and gives every record back, in the order added.
    std::vector<Record> finish();

  private:
    void decodeBlock();

    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    const arvex::TypeRegistry& registry_;
    std::vector<std::uint8_t> block_;
    // The keys whose values wait in the block.
    std::vector<QString> keys_;
    std::vector<Record> records_;
};

}  // namespace tavrel::bench
