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

    // What a load found: the bytes of its good frames, from the file's start up to its first
    // unusable frame or its end, and whether an unusable frame ended them.
    struct Loaded {
        std::int64_t goodBytes;
        bool damaged;
    };

    // framesFromBytes over the file's content, read forward through one buffer as the frames
    // are decoded. A file that another program cuts short meanwhile is read as the shorter
    // file: its good frames end where the cut left a frame incomplete, or where it ends.
    // Failures of the file are the platform's own errors. The helper, `keystore` and `registry`
    // must outlive the task.
    QCoro::Task<Loaded> loadFile(QString path, Keystore& keystore,
                                 const TypeRegistry& registry) const;
    // loadFile's result as framesFromBytes gives it: -1, or the start of the first unusable
    // frame.
    QCoro::Task<std::int64_t> framesFromFile(QString path, Keystore& keystore,
                                             const TypeRegistry& registry) const;
};

}  // namespace arvex
