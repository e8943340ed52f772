#pragma once

#include <QString>

#include <exception>
#include <string>

namespace arvex {

// The error of the engine's own checks. Callers tell it apart from every other error by its type.
class ArvexError : public std::exception {
  public:
    explicit ArvexError(QString message);

    const QString& message() const { return message_; }
    // "ArvexError: " followed by the message.
    QString toString() const;
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    QString message_;
    std::string text_;
};

}  // namespace arvex
