#pragma once

// The kind of value that the application defines: only a registered type adapter can store it.

#include <memory>
#include <string>

namespace arvex {

// An application object that only a registered type adapter can store.
class Object {
  public:
    virtual ~Object() = default;
    virtual std::string typeName() const = 0;
};

using ObjectRef = std::shared_ptr<const Object>;

}  // namespace arvex
