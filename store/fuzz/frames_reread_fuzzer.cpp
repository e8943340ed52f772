// Every frame of a box file image is read three times: in one pass over the whole image, as a
// box is loaded; alone, from its own bytes; and from the bytes that the writer makes of it. All
// three must hold the same. The one pass shares decoded map keys and short texts between the
// records it reads: nothing read later may change what an earlier frame holds, and what a frame
// shares must be what its own bytes say. A frame whose decoding fails in the pass must fail
// alone with the same error. As a load moves the reader onto its refilled buffer, the pass
// moves it onto a copy of the rest of the image after every other frame, and frees the bytes
// it read before: nothing that the reader kept or gave back may point into them.

#include "arvex/arvex_list.h"
#include "format/binary_reader_impl.h"
#include "format/binary_writer_impl.h"
#include "frames_check.h"
#include "resealing_mutator.h"
#include "same_value.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using arvex::BinaryReaderImpl;
using arvex::FrameRef;
using arvex::Value;

void require(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "Frames read again differ: %s\n", what.c_str());
        std::abort();
    }
}

// A frame as one read gave it: the frame, or the error that its decoding raised.
struct Read {
    FrameRef frame;
    std::optional<std::string> error;
};

struct PassRead {
    std::size_t start;
    Read read;
};

// The frames up to the first unusable one; the last may be one whose decoding failed.
std::vector<PassRead> readInOnePass(std::span<const std::uint8_t> image) {
    BinaryReaderImpl reader(image, fuzzedRegistry());
    std::vector<std::uint8_t> rest;
    std::vector<PassRead> frames;
    while (reader.availableBytes() > 0) {
        const std::int64_t start = reader.offset();
        Read read;
        read.error = contentErrorOf([&] { read.frame = reader.readFrame(start); });
        if (read.frame == nullptr && !read.error) {
            break;
        }
        frames.push_back({static_cast<std::size_t>(start), std::move(read)});
        if (frames.back().read.error) {
            break;
        }
        if (frames.size() % 2 == 1) {
            std::vector<std::uint8_t> copy(image.begin() + reader.offset(), image.end());
            reader.moveTo(copy);
            // The vector's bytes move with it; those of the copy before are freed.
            rest = std::move(copy);
        }
    }
    return frames;
}

// The frame at the start of `bytes`, read by a reader of its own.
Read readAlone(std::span<const std::uint8_t> bytes) {
    BinaryReaderImpl reader(bytes, fuzzedRegistry());
    Read read;
    read.error = contentErrorOf([&] { read.frame = reader.readFrame(0); });
    return read;
}

// The writer stores an object list without its keys, and counts its elements through the
// box it names, which is not open here.
bool holdsObjectListWithKeys(const Value& value) {
    if (const arvex::ArvexListRef* list = value.getIf<arvex::ArvexListRef>()) {
        return !(*list)->keys().empty();
    }
    if (const arvex::ListRef* list = value.getIf<arvex::ListRef>()) {
        for (const Value& item : (*list)->items()) {
            if (holdsObjectListWithKeys(item)) {
                return true;
            }
        }
    }
    if (const arvex::MapRef* map = value.getIf<arvex::MapRef>()) {
        for (const auto& [key, item] : **map) {
            if (holdsObjectListWithKeys(key) || holdsObjectListWithKeys(item)) {
                return true;
            }
        }
    }
    return false;
}

void checkFramesReadAgain(std::span<const std::uint8_t> image) {
    // Every frame of the pass is compared only once the pass is over.
    const std::vector<PassRead> pass = readInOnePass(image);
    for (const PassRead& frame : pass) {
        // The frame passed its length and checksum checks, in the pass and so alone too.
        const std::uint32_t length = resealing::u32At(image.data() + frame.start);
        const Read alone = readAlone(image.subspan(frame.start, length));
        if (frame.read.error) {
            require(alone.error == frame.read.error, "a failing frame fails alike alone");
            continue;
        }
        require(!alone.error && alone.frame != nullptr, "a good frame reads alone");
        require(sameness::sameFrame(*frame.read.frame, *alone.frame, true),
                "the pass and the frame alone agree");

        if (!frame.read.frame->deleted() && holdsObjectListWithKeys(frame.read.frame->value())) {
            continue;
        }
        arvex::BinaryWriterImpl writer(fuzzedRegistry());
        std::int64_t written = 0;
        const std::optional<std::string> refused =
            contentErrorOf([&] { written = writer.writeFrame(*frame.read.frame); });
        require(!refused, "the writer takes what the reader gave: " + refused.value_or(""));
        const std::span<const std::uint8_t> bytes = writer.toBytes();
        require(written == static_cast<std::int64_t>(bytes.size()), "the writer counts its bytes");
        const Read again = readAlone(bytes);
        require(!again.error && again.frame != nullptr, "a written frame reads back");
        require(sameness::sameFrame(*frame.read.frame, *again.frame, false),
                "the pass and the written frame agree");
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    return resealing::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkFramesReadAgain(std::span(data, size));
    return 0;
}
