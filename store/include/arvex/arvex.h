#pragma once

// The storage engine's entry object: the registry of open boxes, by lower-cased name, and the
// one type registry that every box encodes and decodes its values with. Not synchronised;
// every call comes from the event loop.

#include "arvex/box.h"
#include "arvex/box_value_type.h"
#include "arvex/type_registry.h"
#include "arvex/value.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <unordered_map>

namespace arvex {

class BackendManager;
class BoxBaseImpl;
class Completion;

class ArvexImpl : public TypeRegistryImpl {
  public:
    // No directory and no boxes yet; the built-in adapters are registered.
    ArvexImpl();
    ~ArvexImpl() override;
    ArvexImpl(const ArvexImpl&) = delete;
    ArvexImpl& operator=(const ArvexImpl&) = delete;

    // Sets the directory of the box files; nothing touches the disk until a box opens. Boxes
    // already open keep their back ends.
    void init(QString path);

    // Opens the box `name` for values of type E, or gives it when it is already open. Opens of
    // one name that overlap share a single open, and fail alike. A name that cannot start a file
    // name on Linux and Windows, or is too long for the box's longest file name, fails with
    // ArvexError before anything touches the disk; so does an open before `init`. File-system
    // and decoding errors pass through.
    // REQUIRES: the entry object outlives the task.
    template <class E = Value>
    QCoro::Task<std::shared_ptr<Box>> openBox(QString name) {
        return _openBox(std::move(name), BoxValueType::of<E>());
    }

    // The open box `name`. Throws ArvexError when none is open (an open in progress does not
    // count) or when it was opened for another value type.
    template <class E = Value>
    std::shared_ptr<Box> box(const QString& name) const {
        return _getBoxInternal(name, BoxValueType::of<E>());
    }

    bool isBoxOpen(const QString& name) const;
    // Forgets the box `name`, opening or open; an unknown name is no error.
    void unregisterBox(const QString& name);
    // The open box `name`, or nullptr; no value-type check.
    std::shared_ptr<BoxBaseImpl> getBoxWithoutCheckInternal(const QString& name) const;

  private:
    void _registerDefaultAdapters();
    // The manager made by `init`, else the one shared by the process. An open holds on to it,
    // since a later `init` replaces it.
    std::shared_ptr<BackendManager> _manager() const;
    QCoro::Task<std::shared_ptr<Box>> _openBox(QString name, BoxValueType valueType);
    std::shared_ptr<Box> _getBoxInternal(const QString& name, const BoxValueType& valueType) const;

    std::unordered_map<QString, std::shared_ptr<BoxBaseImpl>> openBoxes_;
    // Completes, or fails with the open's error, when the open of that name ends.
    std::unordered_map<QString, std::shared_ptr<Completion>> openingBoxes_;
    std::shared_ptr<BackendManager> backendManager_;
    std::optional<QString> baseDir_;
};

// The engine entry object of the process: created on first use, never replaced.
ArvexImpl& Arvex();

}  // namespace arvex
