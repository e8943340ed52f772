/*
 * Keeps an error's message and builds its "ArvexError: "-prefixed text once, at construction.
 */
#include "arvex/arvex_error.h"

namespace arvex {

ArvexError::ArvexError(QString message)
    : message_(std::move(message)), text_(toString().toStdString()) {}

QString ArvexError::toString() const {
    return QStringLiteral("ArvexError: ") + message_;
}

}  // namespace arvex
