// pellix_launch: starts the Pellix.exe beside it the way a test needs, and ends with its exit
// code. Before the start it sets the user's DPI (which Wine reads once, at a process's start)
// and the app-theme value; it builds Pellix's command line itself, so that an argument can hold
// any UTF-16 code unit, such as an unpaired surrogate, which a Unix command line cannot carry.
//   pellix_launch --dpi <n> --light-theme <0|1|missing> -- <argument>...
// In an argument, \uXXXX stands for the UTF-16 code unit XXXX (hexadecimal). Exit code 124
// means that Pellix did not end within two minutes and was stopped.

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr DWORD kGuardMilliseconds = 120000;
constexpr int kTimedOut = 124;

struct Options {
    DWORD dpi = 96;
    std::wstring lightTheme = L"missing";
    std::vector<std::wstring> arguments;
};

Options parseOptions(int argc, wchar_t** argv) {
    Options options;
    int index = 1;
    for (; index < argc; ++index) {
        const std::wstring option = argv[index];
        if (option == L"--") {
            ++index;
            break;
        }
        if (index + 1 >= argc) {
            throw std::invalid_argument("An option lacks its value.");
        }
        if (option == L"--dpi") {
            options.dpi = static_cast<DWORD>(std::stoul(argv[++index]));
        } else if (option == L"--light-theme") {
            options.lightTheme = argv[++index];
        } else {
            throw std::invalid_argument("Unknown option.");
        }
    }
    for (; index < argc; ++index) {
        options.arguments.emplace_back(argv[index]);
    }
    return options;
}

std::wstring unescaped(const std::wstring& argument) {
    std::wstring result;
    for (std::size_t index = 0; index < argument.size(); ++index) {
        if (argument.compare(index, 2, L"\\u") == 0 && index + 6 <= argument.size()) {
            result.push_back(
                static_cast<wchar_t>(std::stoul(argument.substr(index + 2, 4), nullptr, 16)));
            index += 5;
        } else {
            result.push_back(argument[index]);
        }
    }
    return result;
}

// Quotes an argument so that CommandLineToArgvW gives it back unchanged.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result.push_back(character);
    }
    result.append(backslashes * 2, L'\\');
    result.push_back(L'"');
    return result;
}

void check(LSTATUS status, const char* what) {
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(what);
    }
}

void applySettings(const Options& options) {
    check(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD,
                          &options.dpi, sizeof(options.dpi)),
          "Cannot set LogPixels.");
    if (options.lightTheme == L"missing") {
        const LSTATUS status =
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme");
        if (status != ERROR_FILE_NOT_FOUND) {
            check(status, "Cannot delete AppsUseLightTheme.");
        }
        return;
    }
    const DWORD light = static_cast<DWORD>(std::stoul(options.lightTheme));
    check(RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", REG_DWORD,
                          &light, sizeof(light)),
          "Cannot set AppsUseLightTheme.");
}

std::wstring pellixPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"Pellix.exe";
}

int run(const Options& options) {
    const std::wstring program = pellixPath();
    std::wstring commandLine = quoted(program);
    for (const std::wstring& argument : options.arguments) {
        commandLine += L' ' + quoted(unescaped(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        throw std::runtime_error("Cannot start Pellix.exe.");
    }
    CloseHandle(process.hThread);
    DWORD exitCode = 0;
    if (WaitForSingleObject(process.hProcess, kGuardMilliseconds) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, kTimedOut);
        WaitForSingleObject(process.hProcess, INFINITE);
        std::fprintf(stderr, "pellix_launch: Pellix.exe did not end and was stopped\n");
    }
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        const Options options = parseOptions(argc, argv);
        applySettings(options);
        return run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pellix_launch: %s\n", error.what());
        return 125;
    }
}
