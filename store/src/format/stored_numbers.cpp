/*
 * Turns a stored float64 into the integer the reader gives back, refusing non-finite values with a
 * message showing the value.
 */
#include "format/stored_numbers.h"

#include "arvex/value/value.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace arvex::format {

std::int64_t integerOfStored(double stored) {
    if (!std::isfinite(stored)) {
        throw std::domain_error("Cannot convert " + doubleToString(stored).toStdString() +
                                " to an integer.");
    }
    return integerOfFloat64(stored);
}

}  // namespace arvex::format
