/*
 * Gives BoxImpl a constructor that passes everything to BoxBaseImpl, and a lazy() of false, so its
 * values stay in memory.
 */
#include "box/box_impl.h"

#include <utility>

namespace arvex {

BoxImpl::BoxImpl(ArvexImpl& engine, QString name, std::unique_ptr<StorageBackendVm> backend,
                 BoxValueType valueType)
    : BoxBaseImpl(engine, std::move(name), std::move(backend), valueType) {}

bool BoxImpl::lazy() const {
    return false;
}

}  // namespace arvex
