#pragma once

#include <QCborValue>
#include <QString>

#include <stdexcept>

namespace desktop {

// A plug-in's error answer to a method call: a code, a message and optional details. A
// plug-in's handler throws it to answer with an error; the caller receives it again.
class PlatformError : public std::runtime_error {
  public:
    PlatformError(QString code, QString message, QCborValue details = {});

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const QCborValue& details() const { return details_; }

  private:
    QString code_;
    QString message_;
    QCborValue details_;
};

}  // namespace desktop
