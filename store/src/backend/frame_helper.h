#pragma once

// Replays a box file into a keystore at load time. A box file is good up to its first unusable
// frame (short, impossible length, bad checksum); the caller cuts the file there.

#include "arvex/type_registry.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace arvex {

class Keystore;

class FrameHelper {
  public:
    // Inserts every good frame into `keystore`, in order and without change events. Returns -1
    // when all frames are good, else the position of the first unusable frame; nothing behind
    // it is looked at. Decoding errors inside a frame whose checksum matches are thrown, and
    // the frames inserted before stay.
    std::int64_t framesFromBytes(std::span<const std::uint8_t> bytes, Keystore& keystore,
                                 const TypeRegistry& registry) const;
};

class FrameIoHelper : public FrameHelper {
  public:
    // The buffer that a load reads the file through, refilled from one part of the file to the
    // next; a frame longer than it gets a buffer of its own length. A mebibyte: 64 and 256 KiB
    // loaded as fast within the noise, 4 MiB more slowly (bench/README.md).
    static constexpr std::size_t kLoadBufferBytes = std::size_t{1} << 20;

    // framesFromBytes over the file's content, read forward through one buffer as the frames
    // are decoded. A file that another program cuts short meanwhile is read as the shorter
    // file: the result is the start of the frame that the cut left incomplete, if any.
    // Failures of the file are the platform's own errors. The helper, `keystore` and `registry`
    // must outlive the task.
    QCoro::Task<std::int64_t> framesFromFile(QString path, Keystore& keystore,
                                             const TypeRegistry& registry) const;
};

}  // namespace arvex
