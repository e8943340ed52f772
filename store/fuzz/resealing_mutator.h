#pragma once

// A mutator for box file images: it changes the key and value bytes of one frame, then writes
// that frame's length field and checksum anew, so that most inputs reach the decoder instead of
// stopping at the checksum. Now and then it mutates the image as plain bytes instead.

#include "format/crc32.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace resealing {

constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kChecksumBytes = 4;

struct FrameSpan {
    std::size_t start;
    std::size_t length;
};

inline std::uint32_t u32At(const std::uint8_t* bytes) {
    std::uint32_t number;
    std::memcpy(&number, bytes, sizeof number);
    return number;
}

inline void appendU32(std::vector<std::uint8_t>& out, std::uint32_t number) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    }
}

// The frames whose length fields fit the image, from its start; the rest is a tail.
inline std::vector<FrameSpan> framesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<FrameSpan> frames;
    std::size_t position = 0;
    while (size - position >= kLengthBytes) {
        const std::uint32_t length = u32At(data + position);
        if (length < kLengthBytes + kChecksumBytes || length > size - position) {
            break;
        }
        frames.push_back({position, length});
        position += length;
    }
    return frames;
}

// Appends `body` as a frame: its length field, the body, the checksum of both.
inline void appendSealed(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> body) {
    const std::size_t start = out.size();
    appendU32(out, static_cast<std::uint32_t>(kLengthBytes + body.size() + kChecksumBytes));
    out.insert(out.end(), body.begin(), body.end());
    appendU32(out, arvex::Crc32::compute(out, start, out.size() - start));
}

// What LLVMFuzzerCustomMutator does with the image in `data`: returns its new size.
inline std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                          unsigned int seed) {
    std::minstd_rand random(seed);
    const std::vector<FrameSpan> frames = framesOf(data, size);
    // Now and then a plain mutation, so that the frame checks themselves stay covered.
    if (frames.empty() || random() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    if (maxSize < size) {
        return size;
    }

    const FrameSpan chosen = frames[random() % frames.size()];
    const std::size_t bodyLength = chosen.length - kLengthBytes - kChecksumBytes;
    const std::size_t room = maxSize - (size - chosen.length) - kLengthBytes - kChecksumBytes;
    std::vector<std::uint8_t> body(data + chosen.start + kLengthBytes,
                                   data + chosen.start + kLengthBytes + bodyLength);
    body.resize(room);
    body.resize(LLVMFuzzerMutate(body.data(), bodyLength, room));

    std::vector<std::uint8_t> image(data, data + chosen.start);
    appendSealed(image, body);
    image.insert(image.end(), data + chosen.start + chosen.length, data + size);
    if (image.size() > maxSize) {
        return size;
    }
    std::memcpy(data, image.data(), image.size());
    return image.size();
}

}  // namespace resealing
