#pragma once

// Cases of a parameterised test that carry their own name. A case struct derives from
// NamedCase, so that its name comes first (`Case{"EmptyText", …}`); caseName, passed last to
// INSTANTIATE_TEST_SUITE_P, makes that name the test's, and GoogleTest prints the case by it.

#include <ostream>
#include <string>

namespace arvex::testing {

struct NamedCase {
    // Letters, digits and underscores only, as GoogleTest requires of a test name.
    const char* name;

    // Not PrintTo: GoogleTest's own PrintTo template matches a derived case better than one
    // taking this base, while its fallback takes any stream operator.
    friend std::ostream& operator<<(std::ostream& out, const NamedCase& named) {
        return out << named.name;
    }
};

inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace arvex::testing
