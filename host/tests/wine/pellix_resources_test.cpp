// The resources of Pellix.exe as Windows (Wine) reads them back in the running program: version
// block, icon and manifest. They come from the same run as the 96-DPI start.

#include "wine_run.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace host_tests {
namespace {

// A deployment value, as the Windows build's cache holds it.
std::string windowsCacheEntry(const std::string& name) {
    // Entries in the cache take the form NAME:TYPE=value. Only the STRING type is matched here.
    QFile cache(QStringLiteral(WINDOWS_BUILD_DIR "/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly)) {
        // Marker text is returned instead of throwing, so the failed comparison shows why the
        // value is absent.
        return "(no cache)";
    }
    const std::string prefix = name + ":STRING=";
    for (const QByteArray& line : cache.readAll().split('\n')) {
        // The first line that starts with the prefix wins.
        if (line.startsWith(prefix.c_str())) {
            return line.mid(static_cast<qsizetype>(prefix.size())).toStdString();
        }
    }
    return "(no " + name + ")";
}

// Same name and start as the Dpi96DarkTheme scenario, so when both suites run in one process,
// sharedRun hands back that run without starting Wine again.
const WineRun& run() {
    return sharedRun("Dpi96DarkTheme", {96, QStringLiteral("0"), {}});
}

TEST(PellixResourcesTest, VersionBlockNamesPellixOneZeroZeroPlusOne) {
    // type=1 is VFT_APP and os=0x4 is VOS__WINDOWS32 in VS_FIXEDFILEINFO. The text version 1.0.0+1
    // appears as the numeric 1.0.0.1.
    EXPECT_EQ(lineAfter(run().report, "version fixed "),
              "file=1.0.0.1 product=1.0.0.1 flags-mask=0x3f flags=0x0 os=0x4 type=1 subtype=0");
    // One translation entry only: language 0x0409, U.S. English, with code page 1252.
    EXPECT_EQ(linesStartingWith(run().report, "version translation "),
              Lines{"version translation 0409/1252"});
    EXPECT_EQ(linesStartingWith(run().report, "version string "),
              (Lines{
                  "version string CompanyName=" + windowsCacheEntry("PELLIX_COMPANY_NAME"),
                  "version string FileDescription=Pellix",
                  "version string FileVersion=1.0.0+1",
                  "version string InternalName=Pellix",
                  "version string LegalCopyright=" + windowsCacheEntry("PELLIX_LEGAL_COPYRIGHT"),
                  "version string OriginalFilename=Pellix.exe",
                  "version string ProductName=Pellix",
                  "version string ProductVersion=1.0.0+1",
              }));
}

TEST(PellixResourcesTest, IconGroup101HoldsOne48PixelPngImage) {
    // png-colour=6 is the PNG colour type for truecolour with alpha.
    EXPECT_EQ(
        linesStartingWith(run().report, "icon"),
        (Lines{"icon-group images=1",
               "icon width=48 height=48 bits=32 planes=1 png=1 png-size=48x48 png-colour=6"}));
}

TEST(PellixResourcesTest, ManifestAsksForNoElevationPerMonitorDpiAndWindows10) {
    // The probe writes the manifest as hexadecimal bytes, which are decoded back into text here
    // before the patterns run.
    const std::string manifest =
        QByteArray::fromHex(QByteArray::fromStdString(lineAfter(run().report, "manifest ")))
            .toStdString();

    EXPECT_TRUE(
        std::regex_search(manifest, std::regex("<requestedExecutionLevel\\s+level=\"asInvoker\"\\s+"
                                               "uiAccess=\"false\"\\s*/>")))
        << manifest;
    // [^>]* accepts any attributes on dpiAwareness, such as a namespace declaration.
    EXPECT_TRUE(std::regex_search(
        manifest, std::regex("<windowsSettings>\\s*<dpiAwareness\\s[^>]*>PerMonitorV2</"
                             "dpiAwareness>\\s*</windowsSettings>")))
        << manifest;
    EXPECT_TRUE(std::regex_search(
        manifest, std::regex("<supportedOS\\s+Id=\"\\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\\}\"")))
        << manifest;
    // Wine applied it: the process is per-monitor DPI aware without code that says so.
    EXPECT_NE(lineAfter(run().report, "window-style ").find(" awareness=2"), std::string::npos);
}

}  // namespace
}  // namespace host_tests
