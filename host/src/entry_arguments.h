#pragma once

#include <string>
#include <vector>

// The process's command-line arguments after the program path, in UTF-8, for the application's
// entry routine. An argument that is not valid UTF-16 becomes an empty string at its place; a
// command line that cannot be split gives no arguments.
std::vector<std::string> CollectEntryArguments();

// A zero-terminated UTF-16 text, or null, in UTF-8. Null, empty or invalid text (such as an
// unpaired surrogate) gives the empty string; no replacement character is ever produced.
std::string WideToUtf8(const wchar_t* text);
