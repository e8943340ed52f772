#include "arvex/arvex.h"

#include "arvex/arvex_error.h"
#include "backend/backend_manager.h"
#include "backend/box_name_rule.h"
#include "box/box_impl.h"
#include "io/completion.h"
#include "registry/builtin_adapters.h"

#include <exception>
#include <utility>

namespace arvex {

ArvexImpl::ArvexImpl() {
    _registerDefaultAdapters();
}

ArvexImpl::~ArvexImpl() = default;

void ArvexImpl::_registerDefaultAdapters() {
    arvex::registerDefaultAdapters(*this);
}

void ArvexImpl::init(QString path) {
    baseDir_ = std::move(path);
    backendManager_ = BackendManager::select();
}

std::shared_ptr<BackendManager> ArvexImpl::_manager() const {
    if (backendManager_) {
        return backendManager_;
    }
    static const std::shared_ptr<BackendManager> defaultBackendManager = BackendManager::select();
    return defaultBackendManager;
}

QCoro::Task<std::shared_ptr<Box>> ArvexImpl::_openBox(QString name, BoxValueType valueType) {
    name = name.toLower();
    // Before the name is looked up or becomes a path: a name that no file can carry is refused
    // alike whether or not the engine has a directory.
    checkBoxName(name);
    if (openBoxes_.contains(name)) {
        co_return _getBoxInternal(name, valueType);
    }
    std::shared_ptr<Completion> signal;
    if (const auto opening = openingBoxes_.find(name); opening != openingBoxes_.end()) {
        signal = opening->second;
    }
    if (signal) {
        // Another open of this box does the file work; its failure is ours too.
        co_await *signal;
        co_return _getBoxInternal(name, valueType);
    }

    signal = std::make_shared<Completion>();
    openingBoxes_.emplace(name, signal);
    std::shared_ptr<BoxImpl> box;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<BackendManager> backends = _manager();
        std::unique_ptr<StorageBackendVm> backend = co_await backends->open(name, baseDir_);
        box = std::make_shared<BoxImpl>(*this, name, std::move(backend), valueType);
        co_await box->initialize();
        openBoxes_.insert_or_assign(name, box);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only this open's own entry: the name may have been unregistered and opened anew meanwhile.
    if (const auto opening = openingBoxes_.find(name);
        opening != openingBoxes_.end() && opening->second == signal) {
        openingBoxes_.erase(opening);
    }
    if (failure) {
        if (box) {
            // Nobody waits for this close and its outcome reaches no caller; the box keeps
            // itself alive until the close ends.
            [[maybe_unused]] const QCoro::Task<> closing = box->close();
        }
        signal->fail(failure);
        std::rethrow_exception(failure);
    }
    signal->complete();
    co_return box;
}

std::shared_ptr<Box> ArvexImpl::_getBoxInternal(const QString& name,
                                                const BoxValueType& valueType) const {
    const QString lowerName = name.toLower();
    const auto entry = openBoxes_.find(lowerName);
    if (entry == openBoxes_.end()) {
        throw ArvexError(QStringLiteral("Box not found. Did you forget to call Arvex.openBox()?"));
    }
    const BoxValueType& boxType = entry->second->valueType();
    if (boxType.type != valueType.type) {
        throw ArvexError(QStringLiteral("The box \"%1\" is already open and of type Box<%2>.")
                             .arg(lowerName, QString::fromLatin1(boxType.name)));
    }
    return entry->second;
}

bool ArvexImpl::isBoxOpen(const QString& name) const {
    return openBoxes_.contains(name.toLower());
}

void ArvexImpl::unregisterBox(const QString& name) {
    const QString lowerName = name.toLower();
    openingBoxes_.erase(lowerName);
    openBoxes_.erase(lowerName);
}

std::shared_ptr<BoxBaseImpl> ArvexImpl::getBoxWithoutCheckInternal(const QString& name) const {
    const auto entry = openBoxes_.find(name.toLower());
    return entry != openBoxes_.end() ? entry->second : nullptr;
}

ArvexImpl& Arvex() {
    static ArvexImpl arvex;
    return arvex;
}

}  // namespace arvex
