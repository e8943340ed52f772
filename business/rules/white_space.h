#pragma once

#include <QStringView>

namespace tavrel {

// `text` without the Unicode white space (U+3000 included) and byte order marks at both ends,
// as the fields' texts are read.
QStringView trimWhiteSpace(QStringView text);

}  // namespace tavrel
