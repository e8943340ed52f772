/*
 * Reads a stored number as a double, whether it was stored as a double or as an integer.
 */
#include "records/stored_number.h"

#include "records/type_error.h"

#include <cstdint>
#include <string>

namespace tavrel {

double storedNumberOr(const arvex::Value* value, double fallback, const char* what) {
    if (value == nullptr || value->isNull()) {
        return fallback;
    }
    if (value->holds<double>()) {
        return value->asDouble();
    }
    if (value->holds<std::int64_t>()) {
        // An integer beyond 2^53 in magnitude becomes the nearest double and may lose its low
        // digits.
        return static_cast<double>(value->asInt());
    }
    throw TypeError(std::string(what) + " is not a number: " + value->toString().toStdString());
}

}  // namespace tavrel
