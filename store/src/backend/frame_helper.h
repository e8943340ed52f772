#pragma once

// Replays a box file into a keystore at load time. A box file is good up to its first unusable
// frame (short, impossible length, bad checksum); the caller cuts the file there.

#include "arvex/type_registry.h"
#include "io/file_image.h"

#include <QString>

#include <qcoro/qcorotask.h>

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
    // The whole file, read off the event loop. Failures are the platform's own errors.
    QCoro::Task<FileImage> readFile(QString path) const;
    // framesFromBytes over the file's content. The helper, `keystore` and `registry` must
    // outlive the task.
    QCoro::Task<std::int64_t> framesFromFile(QString path, Keystore& keystore,
                                             const TypeRegistry& registry) const;
};

}  // namespace arvex
