#pragma once

#include "box/box_base_impl.h"

namespace arvex {

// The box in use: it holds all of its values in memory.
class BoxImpl final : public BoxBaseImpl {
  public:
    BoxImpl(ArvexImpl& engine, QString name, std::unique_ptr<StorageBackendVm> backend,
            BoxValueType valueType);

    bool lazy() const override;
};

}  // namespace arvex
