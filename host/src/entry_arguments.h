#pragma once

#include <string>
#include <vector>

// The process's command-line arguments after the program path, in UTF-8, for the application's
// entry routine. An argument that is not valid UTF-16 becomes an empty string at its place; a
// command line that cannot be split gives no arguments.
std::vector<std::string> CollectEntryArguments();
