#pragma once

// What a box name may be. The name starts each of the box's three file names, so it must be a
// file name itself on Linux and on Windows, and stay one with the longest extension.

#include <QString>

namespace arvex {

// Throws ArvexError, naming the rule, unless the lower-cased `name` can start the box's file
// names in any folder: it is not empty, "." or ".."; it holds no control character
// (U+0000 to U+001F), none of / \ < > : " | ? * and no lone surrogate; it is not a device name
// that Windows reserves even before an extension (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to
// COM9, LPT0 to LPT9, with ¹ ² ³ as digits too); and "<name>.arvexc" takes at most 255 bytes
// of UTF-8. Touches no file.
void checkBoxName(const QString& name);

}  // namespace arvex
