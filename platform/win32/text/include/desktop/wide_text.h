#pragma once

#include <string>
#include <string_view>

namespace desktop::win32 {

// UTF-16 from Windows into UTF-8, and back. Text that is not valid in its encoding (an unpaired
// surrogate, a broken UTF-8 sequence) throws std::system_error: nothing is ever replaced, so a
// caller that has a use for such text decides what stands for it.
std::string toUtf8(std::wstring_view text);
std::wstring toWide(std::string_view text);

}  // namespace desktop::win32
