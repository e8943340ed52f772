/*
 * Tests joinPath with POSIX and Windows separators, and initForToolkit from end to end. With a
 * scoped home and a test UI engine, opening a box creates its data and lock files under
 * Documents/arvex. Without a UI engine, initialisation fails and the engine stays uninitialised,
 * so a later openBox reports that no path was given.
 */
#include "arvex/arvex_error.h"
#include "arvex/arvex_toolkit.h"
#include "named_case.h"
#include "run_task.h"
#include "scoped_home.h"
#include "test_engine.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <stdexcept>

namespace arvex {
namespace {

using arvex::testing::runTask;

struct JoinCase : testing::NamedCase {
    const char* folder;
    char separator;
    const char* joined;
};

class JoinPathTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, PutsOneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(joinPath(QString::fromUtf8(GetParam().folder), QStringLiteral("arvex"),
                       QLatin1Char(GetParam().separator)),
              QString::fromUtf8(GetParam().joined));
}

// A backslash is not a separator when '/' is the separator, but '/' still counts when the
// separator is a backslash.
INSTANTIATE_TEST_SUITE_P(
    Folders, JoinPathTest,
    ::testing::Values(JoinCase{"PosixFolder", "/home/ana/Documents", '/',
                               "/home/ana/Documents/arvex"},
                      JoinCase{"PosixFolderEndingInSeparator", "/home/ana/Documents/", '/',
                               "/home/ana/Documents/arvex"},
                      JoinCase{"PosixRoot", "/", '/', "/arvex"},
                      JoinCase{"BackslashIsNoPosixSeparator", "/home/a\\", '/', "/home/a\\/arvex"},
                      JoinCase{"WindowsFolder", "C:\\Users\\ana\\Documents", '\\',
                               "C:\\Users\\ana\\Documents\\arvex"},
                      JoinCase{"WindowsDriveRoot", "D:\\", '\\', "D:\\arvex"},
                      JoinCase{"WindowsFolderInQtForm", "C:/Users/ana/Documents/", '\\',
                               "C:/Users/ana/Documents/arvex"}),
    testing::caseName);

TEST(InitForToolkitTest, BoxesLieInTheSubFolderArvexOfTheDocumentsFolder) {
    const desktop::testing::ScopedHome home;
    const desktop::testing::TestEngine uiEngine;
    ArvexImpl engine;

    runTask(initForToolkit(engine));
    // The box is named "Prefs", but its files below are named in lower case.
    runTask(engine.openBox(QStringLiteral("Prefs")));

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Confirms that Documents resolves inside the scoped home, so the files checked are not in the
    // user's real folder.
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    EXPECT_TRUE(QFileInfo::exists(documents + "/arvex/prefs.arvex"));
    EXPECT_TRUE(QFileInfo::exists(documents + "/arvex/prefs.lock"));
}

TEST(InitForToolkitTest, WithoutUiEngineFailsAndLeavesTheEngineUninitialised) {
    ArvexImpl engine;

    // runTask rethrows the binding's failure as std::runtime_error.
    EXPECT_THROW(runTask(initForToolkit(engine)), std::runtime_error);
    try {
        // openBox must fail with the uninitialised message, which shows that init was never
        // called.
        runTask(engine.openBox(QStringLiteral("prefs")));
        FAIL() << "the box opened";
    } catch (const ArvexError& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("You need to initialize Arvex or provide a path to store the box."));
    }
}

}  // namespace
}  // namespace arvex
