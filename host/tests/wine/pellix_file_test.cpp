// Pellix.exe and the bundle's libraries as files: what they export and import.

#include "wine_run.h"

#include <QDir>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

namespace host_tests {
namespace {

struct PeTables {
    std::set<std::string> imports;
    std::set<std::string> exports;
};

// Parses the text of MinGW objdump -p. "DLL Name:" lines give the imports, in lower case. Export
// names are read only inside the name-pointer table, which starts at its title line and ends at
// the first empty line. If objdump fails, the output is empty, so both sets come back empty and
// the tests fail by mismatch.
PeTables tablesOf(const QString& file) {
    QProcess objdump;
    objdump.start(QStringLiteral(MINGW_OBJDUMP), {QStringLiteral("-p"), file});
    objdump.waitForFinished();
    PeTables tables;
    const std::regex import("\\s*DLL Name: (\\S+)");
    const std::regex exported("\\s*\\[\\s*\\d+\\] (\\w+)");
    bool inNames = false;
    for (const QByteArray& bytes : objdump.readAllStandardOutput().split('\n')) {
        const std::string line = bytes.toStdString();
        std::smatch match;
        if (std::regex_match(line, match, import)) {
            std::string name = match[1];
            // Import names are lowered so that the checks below, spelled in lower case, match
            // however the file spells them.
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            tables.imports.insert(name);
        }
        // regex_match needs the whole line to be "[ n] name" with a name made only of word
        // characters. Other lines inside the table are skipped without ending it.
        if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos) {
            inNames = true;
        } else if (inNames && std::regex_match(line, match, exported)) {
            tables.exports.insert(match[1]);
        } else if (inNames && line.empty()) {
            inNames = false;
        }
    }
    return tables;
}

const QString kBundle = QStringLiteral(WINDOWS_BUILD_DIR "/bundle");

TEST(PellixFileTest, ExportsTheThreeCloudPluginRegistrationFunctions) {
    // The set is compared for equality, so any fourth export fails just as a missing one does.
    EXPECT_EQ(tablesOf(kBundle + QStringLiteral("/Pellix.exe")).exports,
              (std::set<std::string>{"NimboAuthPluginRegisterWithRegistrar",
                                     "NimboCorePluginRegisterWithRegistrar",
                                     "NimboDocstorePluginRegisterWithRegistrar"}));
}

TEST(PellixFileTest, LinksTheEngineAndFivePluginLibrariesAtLoadTime) {
    const std::set<std::string> imports = tablesOf(kBundle + QStringLiteral("/Pellix.exe")).imports;

    for (const char* library :
         {"desktop_engine.dll", "file_saver_plugin.dll", "screen_info_plugin.dll",
          "share_plugin.dll", "url_launcher_plugin.dll", "window_manager_plugin.dll"}) {
        EXPECT_TRUE(imports.contains(library)) << library;
    }
    // app.so must not be a load-time import.
    EXPECT_FALSE(imports.contains("app.so"));
}

TEST(PellixFileTest, NoModuleNeedsTheMingwRunTimeLibraries) {
    QStringList modules{kBundle + QStringLiteral("/data/app.so")};
    for (const QString& name :
         QDir(kBundle).entryList({QStringLiteral("*.exe"), QStringLiteral("*.dll")})) {
        modules.append(kBundle + QLatin1Char('/') + name);
    }
    // app.so plus seven .exe and .dll files at the top of the bundle. A changed count fails before
    // the per-module checks run.
    ASSERT_EQ(modules.size(), 8);

    for (const QString& module : modules) {
        const std::set<std::string> imports = tablesOf(module).imports;
        for (const char* runtime :
             {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"}) {
            // Only each module's direct imports are checked.
            EXPECT_FALSE(imports.contains(runtime)) << module.toStdString() << " needs " << runtime;
        }
    }
}

}  // namespace
}  // namespace host_tests
