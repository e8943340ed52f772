#include "box/box_base_impl.h"

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "box/compaction_strategy.h"
#include "index/change_notifier.h"

#include <exception>
#include <unordered_map>
#include <utility>

namespace arvex {

namespace {

// A new frame for an entry of a put; refuses a value outside the box's value type.
FrameRef frameOf(Key key, Value value, const BoxValueType& valueType) {
    if (!valueType.accepts(value)) {
        throw ArvexError(QStringLiteral("Cannot put a value that is not of the box's type Box<%1>.")
                             .arg(QString::fromLatin1(valueType.name)));
    }
    return makeFrame(std::move(key), std::move(value));
}

// One frame per key, in the order of the keys' first appearance, with each key's last value.
std::vector<FrameRef> makeFrames(std::vector<std::pair<Key, Value>> entries,
                                 const BoxValueType& valueType) {
    std::vector<FrameRef> frames;
    frames.reserve(entries.size());
    std::unordered_map<Key, std::size_t, KeyHash> places;
    for (auto& [key, value] : entries) {
        const auto [place, isNew] = places.try_emplace(key, frames.size());
        FrameRef frame = frameOf(std::move(key), std::move(value), valueType);
        if (isNew) {
            frames.push_back(std::move(frame));
        } else {
            frames[place->second] = std::move(frame);
        }
    }
    return frames;
}

// The failure of a put whose entries were refused before anything was queued: put and putAll
// report every failure through their task.
QCoro::Task<> failed(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return;
}

}  // namespace

BoxBaseImpl::BoxBaseImpl(ArvexImpl& engine, QString name, std::unique_ptr<StorageBackendVm> backend,
                         BoxValueType valueType)
    : name_(std::move(name)),
      engine_(engine),
      backend_(std::move(backend)),
      keystore_(std::make_unique<ChangeNotifier>()),
      valueType_(valueType) {}

QCoro::Task<> BoxBaseImpl::initialize() {
    return backend_->initialize(engine_, keystore_, lazy());
}

void BoxBaseImpl::checkOpen() const {
    if (!stillOpen_) {
        throw ArvexError(QStringLiteral("Box has already been closed."));
    }
}

// A put is a putAll of one entry; with a single key there is nothing to merge, so the frame is
// made directly. Neither has a coroutine frame of its own: they hand back _writeFrames's task.
QCoro::Task<> BoxBaseImpl::put(Key key, Value value) {
    std::vector<FrameRef> frames;
    try {
        frames.push_back(frameOf(std::move(key), std::move(value), valueType_));
    } catch (...) {
        return failed(std::current_exception());
    }
    return _writeFrames(std::move(frames));
}

QCoro::Task<> BoxBaseImpl::putAll(std::vector<std::pair<Key, Value>> entries) {
    std::vector<FrameRef> frames;
    try {
        frames = makeFrames(std::move(entries), valueType_);
    } catch (...) {
        return failed(std::current_exception());
    }
    return _writeFrames(std::move(frames));
}

QCoro::Task<> BoxBaseImpl::_writeFrames(std::vector<FrameRef> frames) {
    checkOpen();
    // Encoded first: what the box file cannot hold, or would not give back, changes nothing.
    EncodedBatch batch = backend_->encode(std::move(frames));
    if (!keystore_.beginTransaction(batch.frames)) {
        co_return;
    }
    // The engine may drop the box while its write is outstanding.
    const std::shared_ptr<BoxBaseImpl> self = shared_from_this();
    std::exception_ptr failure;
    try {
        co_await backend_->writeFrames(std::move(batch));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        keystore_.cancelTransaction();
        std::rethrow_exception(failure);
    }
    keystore_.commitTransaction();
    // performCompactionIfNeeded's check, inlined: its own coroutine would cost every put a frame.
    if (needsCompaction()) {
        co_await compact();
    }
}

Value BoxBaseImpl::get(const Key& key) const {
    checkOpen();
    const FrameRef frame = keystore_.get(key);
    return frame ? frame->value() : Value();
}

ValuesView BoxBaseImpl::values() const {
    checkOpen();
    return ValuesView(keystore_);
}

std::size_t BoxBaseImpl::length() const {
    checkOpen();
    return keystore_.length();
}

QCoro::Task<> BoxBaseImpl::compact() {
    checkOpen();
    if (!backend_->supportsCompaction() || keystore_.deletedEntries() == 0) {
        co_return;
    }
    const std::shared_ptr<BoxBaseImpl> self = shared_from_this();
    // The back end takes the frames when its job starts, after the writes queued before it.
    // The writes queued behind it have changed the index already; should one of them fail, its
    // rollback puts back frames that the rewritten file must still hold.
    // Named before the co_await: GCC 12 destroys a lambda inside a co_await expression twice.
    FrameSource framesToKeep = [this](const FrameVisitor& visit) {
        keystore_.forEachFrameToKeep(visit);
    };
    co_await backend_->compact(std::move(framesToKeep));
    keystore_.resetDeletedEntries();
}

bool BoxBaseImpl::needsCompaction() const {
    return defaultCompactionStrategy(keystore_.length(), keystore_.deletedEntries());
}

QCoro::Task<> BoxBaseImpl::performCompactionIfNeeded() {
    if (needsCompaction()) {
        co_await compact();
    }
}

QCoro::Task<> BoxBaseImpl::close() {
    if (!stillOpen_) {
        co_return;
    }
    stillOpen_ = false;
    // Unregistering drops the engine's reference; the box lasts until its back end is closed.
    const std::shared_ptr<BoxBaseImpl> self = shared_from_this();
    co_await keystore_.close();
    engine_.unregisterBox(name_);
    co_await backend_->close();
}

}  // namespace arvex
