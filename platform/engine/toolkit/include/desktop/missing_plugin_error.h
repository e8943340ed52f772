#pragma once

#include <QString>

#include <stdexcept>

namespace desktop {

// A method call that no plug-in handled: nothing listens on the channel, or the plug-in there
// does not know the method.
class MissingPluginError : public std::runtime_error {
  public:
    MissingPluginError(const QString& channel, const QString& method);
};

}  // namespace desktop
