/*
 * Buffers the raw bytes of several values in one reused block and decodes the whole block with the
 * engine's reader once the next value would overflow it. The keys are decoded at once and wait in
 * order beside the block, so each decoded value pairs with its key. `finish` decodes the last
 * partial block.
 */
#include "block_decoder.h"

#include "format/binary_reader_impl.h"
#include "format/utf8.h"

namespace tavrel::bench {

BlockDecoder::BlockDecoder(const arvex::TypeRegistry& registry, std::size_t expectedCount)
    : registry_(registry) {
    block_.reserve(kBlockBytes);
    records_.reserve(expectedCount);
}

void BlockDecoder::add(std::span<const std::uint8_t> key, std::span<const std::uint8_t> value) {
    // The `keys_` check lets a value larger than the whole block go into an empty block. For
    // example, a 2 MiB value is added alone and is decoded at the next add or at finish.
    if (!keys_.empty() && block_.size() + value.size() > kBlockBytes) {
        decodeBlock();
    }
    keys_.push_back(arvex::utf8::decodeStrict(key));
    block_.insert(block_.end(), value.begin(), value.end());
}

std::vector<BlockDecoder::Record> BlockDecoder::finish() {
    decodeBlock();
    return std::move(records_);
}

void BlockDecoder::decodeBlock() {
    // The reader's views into the block end with it, before the block is filled again.
    arvex::BinaryReaderImpl reader(block_, registry_);
    for (QString& key : keys_) {
        records_.emplace_back(std::move(key), reader.read());
    }
    keys_.clear();
    block_.clear();
}

}  // namespace tavrel::bench
