#pragma once

#include <QString>

#include <stdexcept>

namespace tavrel {

// The cloud backend's own error: the plug-in that raised it, a code and a message. Its text is
// "[<plug-in>/<code>] <message>".
class NimboError : public std::runtime_error {
  public:
    NimboError(QString plugin, QString code, QString message);

    const QString& plugin() const { return plugin_; }
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

  private:
    QString plugin_;
    QString code_;
    QString message_;
};

}  // namespace tavrel
