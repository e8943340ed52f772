#include "entry_arguments.h"

#include "desktop/wide_text.h"

#include <windows.h>

#include <shellapi.h>

#include <system_error>

namespace {

// An argument that is not valid UTF-16 keeps its place as an empty string.
std::string argumentText(const wchar_t* argument) {
    try {
        return desktop::win32::toUtf8(argument);
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

std::vector<std::string> CollectEntryArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> result;
    // Index 0 is the program path.
    for (int index = 1; index < count; ++index) {
        result.push_back(argumentText(arguments[index]));
    }
    LocalFree(arguments);
    return result;
}
