#include "records/cell_text.h"

namespace tavrel {

QString cellText(const arvex::Value& value) {
    // The value's own text form already writes doubles with arvex::doubleToString.
    return value.isNull() ? QString() : value.toString();
}

}  // namespace tavrel
