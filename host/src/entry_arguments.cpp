#include "entry_arguments.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

std::vector<std::string> CollectEntryArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> result;
    // Index 0 is the program path.
    for (int index = 1; index < count; ++index) {
        result.push_back(WideToUtf8(arguments[index]));
    }
    LocalFree(arguments);
    return result;
}

std::string WideToUtf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    // The count includes the terminating zero.
    const int count =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(count - 1), '\0');
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text,
                                              static_cast<int>(std::wcslen(text)), result.data(),
                                              count - 1, nullptr, nullptr);
    if (converted == 0) {
        return {};
    }
    return result;
}
