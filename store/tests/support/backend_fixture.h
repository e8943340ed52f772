#pragma once

// A box directory in a fresh temporary folder, with helpers to lay out box files through the
// engine's own encoder and to open and load the box "box" there.

#include "arvex/type_registry.h"
#include "backend/backend_manager.h"
#include "backend/storage_backend_vm.h"
#include "format/binary_writer_impl.h"
#include "format/frame.h"
#include "index/change_notifier.h"
#include "index/keystore.h"
#include "registry/builtin_adapters.h"
#include "support/file_fixtures.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace arvex::testing {

inline FrameRef entry(Key key, Value value) {
    return std::make_shared<Frame>(std::move(key), std::move(value));
}

inline FrameRef tombstone(Key key) {
    return std::make_shared<Frame>(Frame::tombstone(std::move(key)));
}

// A frame of exactly `length` bytes: the string key `key` and a text of `fill`s.
// REQUIRES: `length` leaves room for the key and an empty text.
inline FrameRef entryOfLength(const char* key, std::size_t length, char fill = 'x') {
    const std::size_t overhead = 4 + 2 + std::strlen(key) + 5 + 4;
    return entry(key, QString(static_cast<qsizetype>(length - overhead), QLatin1Char(fill)));
}

// Encodes and appends a batch as a box does; an encoding failure fails the task.
inline QCoro::Task<> writeFrames(StorageBackendVm& backend, std::vector<FrameRef> frames) {
    EncodedBatch batch = backend.encode(std::move(frames));
    co_await backend.writeFrames(std::move(batch));
}

// A back end opened and loaded, with the keystore that it loaded into.
struct LoadedBox {
    std::unique_ptr<StorageBackendVm> backend;
    std::unique_ptr<Keystore> keystore;

    std::vector<FrameRef> frames() const {
        std::vector<FrameRef> result;
        for (const FrameRef& frame : keystore->frames()) {
            result.push_back(frame);
        }
        return result;
    }

    // What the box gives a compaction.
    FrameSource framesToKeep() const {
        return [index = keystore.get()](const FrameVisitor& visit) {
            index->forEachFrameToKeep(visit);
        };
    }
};

class BackendTest : public ::testing::Test {
  protected:
    BackendTest() { registerDefaultAdapters(registry_); }

    QString directory() const { return directory_.path(); }
    QString pathOf(const QString& fileName) const { return directory_.filePath(fileName); }
    QString boxFile() const { return pathOf(QStringLiteral("box.arvex")); }
    QString lockFile() const { return pathOf(QStringLiteral("box.lock")); }
    QString outputFile() const { return pathOf(QStringLiteral("box.arvexc")); }

    // The bytes of `frames` as one write batch would put them; each frame gets its length.
    Bytes encode(const std::vector<FrameRef>& frames) const {
        BinaryWriterImpl writer(registry_);
        for (const FrameRef& frame : frames) {
            frame->setLength(writer.writeFrame(*frame));
        }
        const std::span<const std::uint8_t> bytes = writer.toBytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    void writeBoxFile(const std::vector<FrameRef>& frames) const {
        writeFileBytes(boxFile(), encode(frames));
    }

    std::unique_ptr<StorageBackendVm> open() const {
        return runTask(BackendManager::select()->open(QStringLiteral("box"), directory()));
    }

    LoadedBox openAndLoad() const {
        LoadedBox box{open(), std::make_unique<Keystore>(std::make_unique<ChangeNotifier>())};
        runTask(box.backend->initialize(registry_, *box.keystore, false));
        return box;
    }

    TypeRegistryImpl registry_;
    QTemporaryDir directory_;
};

}  // namespace arvex::testing
