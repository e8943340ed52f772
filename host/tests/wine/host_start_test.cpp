// Starts Pellix under Wine once per scenario (DPI, app theme, arguments) and checks what the
// program did, as the probe application, the engine's trace and the dwmapi recorder reported it.

#include "named_case.h"
#include "wine_run.h"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace host_tests {
namespace {

// One Wine start together with the values that start must produce. The name from NamedCase keys
// the shared run and also names the test instance.
struct Scenario : arvex::testing::NamedCase {
    WineStart start;
    // The outer window rectangle: the logical (10, 10) 1280 x 720 scaled by DPI / 96, truncated.
    const char* window;
    // The UTF-8 bytes that the entry routine should receive.
    std::vector<std::string> entryArguments;
    // Values of the dark-mode attribute set at creation, and after the theme value flipped.
    std::vector<int> darkAtCreation;
    std::vector<int> darkAfterChange;
};

// The window rectangle is scaled by dpi/96 and truncated. At 120: 10*1.25=12.5 becomes 12, 1280
// becomes 1600, 720 becomes 900. At 144: 15, 1920, 1080. Light theme "0" expects a dark value of 1
// at creation and 0 after the flip; "1" expects the reverse; "missing" expects no call. The
// argument holding a lone surrogate (0xd800) is expected to arrive empty.
const Scenario kScenarios[] = {
    {"Dpi96DarkTheme",
     {96, QStringLiteral("0"), {}},
     "x=10 y=10 width=1280 height=720",
     {},
     {1},
     {0}},
    {"Dpi120LightTheme",
     {120, QStringLiteral("1"), {QStringLiteral("first"), QString(), QStringLiteral("third")}},
     "x=12 y=12 width=1600 height=900",
     {"first", "", "third"},
     {0},
     {1}},
    {"Dpi144NoTheme",
     {144,
      QStringLiteral("missing"),
      {QStringLiteral("日本語"), QStringLiteral("x") + QChar(0xd800) + QStringLiteral("y"),
       QStringLiteral("\U0001F600"), QStringLiteral("last")}},
     "x=15 y=15 width=1920 height=1080",
     // U+1F600, outside the Basic Multilingual Plane: a surrogate pair in UTF-16.
     {"日本語", "", "\xf0\x9f\x98\x80", "last"},
     {},
     {}},
};

class HostStartTest : public ::testing::TestWithParam<Scenario> {
  protected:
    // Runs are shared by scenario name, so every test of one scenario reads the same Wine run
    // instead of starting Pellix again.
    const WineRun& run() const { return sharedRun(GetParam().name, GetParam().start); }
    const Lines& report() const { return run().report; }
};

// Collects one entry per DwmSetWindowAttribute line, in report order. Only attribute 20 with size
// 4 on the given window yields its value; any other such line adds -1, so an unexpected call
// changes the vector.
std::vector<int> darkValues(const Lines& lines, const std::string& window) {
    std::vector<int> values;
    const std::regex call("DwmSetWindowAttribute window=(\\S+) attribute=20 value=(\\d+) size=4");
    for (const std::string& line : lines) {
        std::smatch match;
        if (!line.starts_with("DwmSetWindowAttribute")) {
            continue;
        }
        // Any other attribute, size or window shows up as a value that no scenario expects.
        values.push_back(
            std::regex_match(line, match, call) && match[1] == window ? std::stoi(match[2]) : -1);
    }
    return values;
}

Lines between(const Lines& lines, const std::string& first, const std::string& last) {
    const std::size_t from = indexOf(lines, first);
    const std::size_t to = indexOf(lines, last);
    // indexOf returns lines.size() for a line it cannot find. So from >= to catches a missing
    // first marker or a reversed order, and to == size catches a missing last marker. The single
    // marker line makes the failed comparison show what went wrong.
    if (from >= to || to == lines.size()) {
        return {"(" + first + " ... " + last + " missing)"};
    }
    // Both marker lines are left out; only the lines strictly between them are returned.
    return Lines(lines.begin() + static_cast<std::ptrdiff_t>(from + 1),
                 lines.begin() + static_cast<std::ptrdiff_t>(to));
}

TEST_P(HostStartTest, ExitsWithZeroWhenTheWindowCloses) {
    ASSERT_TRUE(run().finished) << run().errors;
    EXPECT_EQ(run().exitCode, 0) << run().errors;
    EXPECT_EQ(linesStartingWith(report(), "error "), Lines{});
    // The engine sees WM_DESTROY first; then the view controller goes with the window.
    const std::size_t destroyed = indexOf(report(), "window-message 0x0002");
    // A missing WM_DESTROY line gives report().size(), which is not less than any index, so this
    // expectation fails.
    EXPECT_LT(destroyed, indexOf(report(), "view-controller-destroy"));
    EXPECT_EQ(linesStartingWith(report(), "view-controller-destroy").size(), 1u);
}

TEST_P(HostStartTest, PassesTheArgumentsAsUtf8) {
    // The expected block is the count line followed by one line per argument. Arguments are
    // compared in hexadecimal so that empty and non-ASCII bytes match exactly.
    Lines expected{"arguments " + std::to_string(GetParam().entryArguments.size())};
    for (const std::string& argument : GetParam().entryArguments) {
        expected.push_back("argument " + hexOf(argument));
    }

    const std::size_t first = indexOf(report(), expected.front());
    ASSERT_LT(first, report().size()) << run().errors;
    // The end is clamped, so a block cut short by the end of the report compares as shorter
    // instead of reading past it.
    const std::size_t end = std::min(report().size(), first + expected.size());
    EXPECT_EQ(Lines(report().begin() + static_cast<std::ptrdiff_t>(first),
                    report().begin() + static_cast<std::ptrdiff_t>(end)),
              expected);
}

TEST_P(HostStartTest, ScalesTheWindowByTheMonitorDpi) {
    // The trailing space in the prefix keeps "window " from matching "window-style " or
    // "window-message " lines.
    EXPECT_EQ(lineAfter(report(), "window "), GetParam().window);
    EXPECT_EQ(
        lineAfter(report(), "window-style "),
        "overlapped=1 visible=0 dpi=" + std::to_string(GetParam().start.dpi) + " awareness=2");
}

TEST_P(HostStartTest, SizesTheViewToTheClientArea) {
    // regex_match needs the whole remainder of the line to match, so any extra field makes the
    // ASSERT fail.
    const std::regex clientLine("width=(\\d+) height=(\\d+)");
    std::smatch client;
    const std::string clientSize = lineAfter(report(), "client ");
    ASSERT_TRUE(std::regex_match(clientSize, client, clientLine)) << clientSize;

    EXPECT_EQ(lineAfter(report(), "view-controller-create "),
              client[1].str() + "x" + client[2].str());
    EXPECT_EQ(lineAfter(report(), "view "), "x=0 y=0 " + clientSize + " parent-is-top=1");
    // The view follows a later change of size too.
    const std::string resized = lineAfter(report(), "resized client ");
    // The probe changed the window size, so an unchanged client size would mean the later view
    // check proves nothing.
    EXPECT_NE(resized, clientSize);
    EXPECT_EQ(lineAfter(report(), "resized view "), "x=0 y=0 " + resized + " parent-is-top=1");
}

TEST_P(HostStartTest, TheDpiChangeMessageMovesTheWindowToTheSuggestedRectangle) {
    // The probe suggests x=40 y=30 and 1100 x 700 with the DPI 144.
    EXPECT_EQ(lineAfter(report(), "dpi-changed window "), "x=40 y=30 width=1100 height=700");
    const std::string client = lineAfter(report(), "dpi-changed client ");
    // The DPI change must give a client size different from the earlier resize, so that the view
    // check shows that it followed this change.
    EXPECT_NE(client, lineAfter(report(), "resized client "));
    EXPECT_EQ(lineAfter(report(), "dpi-changed view "), "x=0 y=0 " + client + " parent-is-top=1");
}

TEST_P(HostStartTest, TheMainThreadIsInASingleThreadedApartment) {
    EXPECT_EQ(lineAfter(report(), "apartment "), "main-single-threaded");
}

TEST_P(HostStartTest, ShowsTheWindowNormallyRightAfterTheFirstFrame) {
    EXPECT_EQ(lineAfter(report(), "at-entry "), "visible=0 iconic=0 zoomed=0 title=Pellix");
    EXPECT_EQ(linesStartingWith(report(), "ShowWindow "), Lines{"ShowWindow 1 visible-before=0"});

    // The first frame finds the window hidden, and the show is the host's next step.
    const std::size_t frame = indexOf(report(), "frame 1 visible=0");
    ASSERT_LT(frame, report().size());
    // window-message lines can fall between the frame line and the host's next step, so they are
    // skipped. The first other line must be the show.
    const auto next =
        std::find_if(report().begin() + static_cast<std::ptrdiff_t>(frame + 1), report().end(),
                     [](const std::string& line) { return !line.starts_with("window-message "); });
    ASSERT_NE(next, report().end());
    EXPECT_EQ(*next, "ShowWindow 1 visible-before=0");
    EXPECT_EQ(lineAfter(report(), "after-first-frame "), "visible=1 iconic=0 zoomed=0");
}

TEST_P(HostStartTest, TheApplicationRetitlesTheWindowThroughTheWindowManager) {
    // Only these two replies may appear, and in this order.
    EXPECT_EQ(linesStartingWith(report(), "reply "),
              (Lines{"reply ensureInitialized ok", "reply setTitle ok"}));
    EXPECT_EQ(lineAfter(report(), "title "), "Tavrel");
}

TEST_P(HostStartTest, RegistersThePluginsOnceInOrderBeforeEmbeddingTheView) {
    const Lines expected{
        "registrar NimboDocstorePlugin view=1 embedded=0",
        "registrar FileSaverPlugin view=1 embedded=0",
        "registrar NimboAuthPlugin view=1 embedded=0",
        "registrar NimboCorePlugin view=1 embedded=0",
        "registrar ScreenInfoPlugin view=1 embedded=0",
        "registrar SharePlugin view=1 embedded=0",
        "registrar UrlLauncherPlugin view=1 embedded=0",
        "registrar WindowManagerPlugin view=1 embedded=0",
    };

    EXPECT_EQ(linesStartingWith(report(), "registrar "), expected);
    // After the engine and its view exist, before the application runs.
    const std::size_t firstRegistrar = indexOf(report(), expected.front());
    // The .at(0) calls throw when no such line exists, which gtest reports as a failure of this
    // test. The order checked is: engine creation, then the first view controller, then the
    // registrars, with the last registrar before the first "arguments " line.
    EXPECT_LT(indexOf(report(), "engine-create"), firstRegistrar);
    EXPECT_LT(indexOf(report(), linesStartingWith(report(), "view-controller-create").at(0)),
              firstRegistrar);
    EXPECT_LT(indexOf(report(), expected.back()),
              indexOf(report(), linesStartingWith(report(), "arguments ").at(0)));
}

TEST_P(HostStartTest, FontChangeReloadsTheEngineFontsThenReachesDefWindowProc) {
    // The lines inside the markers must be exactly these, in order: WM_FONTCHANGE (0x001d)
    // arrives, the fonts are reloaded, and then DefWindowProcW sees the same message on the top
    // window.
    EXPECT_EQ(
        between(report(), "font-change begin", "font-change end result=0"),
        (Lines{"window-message 0x001d", "reload-fonts", "DefWindowProcW 0x001d window-is-top=1"}));
}

TEST_P(HostStartTest, TitleBarFollowsTheLightThemeValue) {
    // The handle text from this line is matched against window= in darkValues. A "(missing)"
    // handle matches no call, so every call counts as -1.
    const std::string window = lineAfter(report(), "top-window ");
    const std::size_t created = indexOf(report(), "engine-create");
    // Only the calls before engine creation count as made at creation.
    const Lines beforeEngine(report().begin(),
                             report().begin() + static_cast<std::ptrdiff_t>(created));

    EXPECT_EQ(darkValues(beforeEngine, window), GetParam().darkAtCreation);
    // WM_DWMCOLORIZATIONCOLORCHANGED reads the value again: the probe flipped it first.
    const Lines changes = linesStartingWith(report(), "theme-change value=");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(darkValues(between(report(), changes.front(), "theme-change end"), window),
              GetParam().darkAfterChange);
    // The total must equal the two spans added together, so no DwmSetWindowAttribute call may
    // appear outside them.
    EXPECT_EQ(darkValues(report(), window).size(),
              GetParam().darkAtCreation.size() + GetParam().darkAfterChange.size());
}

TEST_P(HostStartTest, RegistersItsWindowClass) {
    // A style of 0x0003 is CS_VREDRAW | CS_HREDRAW. extra=0,0 means no class bytes and no window
    // bytes.
    EXPECT_EQ(lineAfter(report(), "class "),
              "name=HOST_RUNNER_WIN32_WINDOW style=0x0003 extra=0,0 module-is-program=1 "
              "icon-is-101=1 cursor-is-arrow=1 background=0 menu=0");
}

// caseName turns each scenario's name into the instance name that the test output shows.
INSTANTIATE_TEST_SUITE_P(Scenarios, HostStartTest, ::testing::ValuesIn(kScenarios),
                         arvex::testing::caseName);

}  // namespace
}  // namespace host_tests
