#pragma once

// An open box: its index, its file back end and the entry object that opened it. Reads are
// answered from the index alone; a write changes the index at once, has the back end append
// it, then commits it or rolls it back. Not synchronised; every call comes from the event loop.

#include "arvex/box.h"
#include "arvex/box_value_type.h"
#include "backend/storage_backend_vm.h"
#include "index/keystore.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace arvex {

class ArvexImpl;

// Always owned through a std::shared_ptr: its asynchronous operations keep it alive until
// they end.
class BoxBaseImpl : public Box, public std::enable_shared_from_this<BoxBaseImpl> {
  public:
    // Does no file work. REQUIRES: `engine` outlives the box.
    BoxBaseImpl(ArvexImpl& engine, QString name, std::unique_ptr<StorageBackendVm> backend,
                BoxValueType valueType);

    const QString& name() const override { return name_; }
    const BoxValueType& valueType() const { return valueType_; }
    // Whether values stay in the file until read; the back end is told at initialisation.
    virtual bool lazy() const = 0;
    const Keystore& keystore() const { return keystore_; }

    // Loads the box file into the index. Called once, right after construction.
    QCoro::Task<> initialize();
    // Throws ArvexError "Box has already been closed." once the box is closed.
    void checkOpen() const;

    // Both change the index before they return their task; see _writeFrames.
    QCoro::Task<> put(Key key, Value value) override;
    QCoro::Task<> putAll(std::vector<std::pair<Key, Value>> entries) override;

    Value get(const Key& key) const override;
    ValuesView values() const override;
    std::size_t length() const override;

    QCoro::Task<> compact() override;
    // Compacts when the superseded frames call for it.
    QCoro::Task<> performCompactionIfNeeded();
    // Unregisters the box from the engine, then closes the back end after its queued work.
    QCoro::Task<> close() override;

  private:
    // The compaction rule, applied to the index as it is now.
    bool needsCompaction() const;
    // Encodes the batch and puts it into the index before the first suspension, then waits for
    // the back end: commits and applies the compaction rule on success, rolls back and rethrows
    // the back end's error unchanged on failure. A batch that cannot be encoded fails with the
    // encoder's ArvexError before the index changes.
    QCoro::Task<> _writeFrames(std::vector<FrameRef> frames);

    QString name_;
    ArvexImpl& engine_;
    std::unique_ptr<StorageBackendVm> backend_;
    Keystore keystore_;
    bool stillOpen_ = true;
    BoxValueType valueType_;
};

}  // namespace arvex
