// A box name becomes part of three file names. One that a file name on Linux or Windows cannot
// hold, or that would lead out of the box folder or onto another box's files, is refused before
// anything touches the disk; every other name opens its own box.

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "backend/backend_manager.h"
#include "support/error_message.h"
#include "support/run_task.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace arvex {
namespace {

using testing::messageOf;
using testing::runTask;

// Builds the refusal message for a forbidden code point from its four hex digits, which the
// message shows after "U+", e.g. "002F" for a slash.
QString forbiddenCharacter(const char* codePoint) {
    return QStringLiteral(
               "A box name cannot hold U+%1: a file name on Linux or Windows cannot "
               "hold the control characters U+0000 to U+001F or any of "
               "/ \\ < > : \" | ? *.")
        .arg(QString::fromLatin1(codePoint));
}

// Builds the refusal message for a reserved device name. The argument is the name as the message
// quotes it, lower-cased and with any suffix kept, such as "nul.txt" or "aux .x".
QString reserved(const char* lowerCased) {
    return QStringLiteral(
               "A box name cannot be \"%1\": Windows reserves CON, PRN, AUX, NUL, "
               "CONIN$, CONOUT$, COM0 to COM9 and LPT0 to LPT9 for devices, also "
               "before a dot or a space.")
        .arg(QString::fromUtf8(lowerCased));
}

// Builds the refusal message for an overlong name from its UTF-8 byte count: 248 is 255 less the
// seven characters of ".arvexc", so 249 is the first length refused.
QString tooLong(int bytes) {
    return QStringLiteral(
               "A box name of %1 UTF-8 bytes is too long: its longest file name, the "
               "name and \".arvexc\", would pass the file-name limit of 255 bytes, so "
               "at most 248 are allowed.")
        .arg(bytes);
}

const QString kEmpty = QStringLiteral("A box name cannot be empty.");
const QString kDots = QStringLiteral("A box name cannot be \".\" or \"..\".");

// One row of the table: a label for SCOPED_TRACE, the name tried, and the exact message expected
// when the name is refused.
struct NameCase {
    const char* what;
    QString name;
    // The ArvexError's message; none when the name opens a box.
    std::optional<QString> refusal;
};

// Names that must open sit next to names that must be refused. The byte-length rows work out as 82
// three-byte characters plus two ASCII bytes for 248, and 83 three-byte characters for 249.
std::vector<NameCase> nameCases() {
    // Built as a QChar so the NUL stays inside the QString; a C string literal would end at it.
    const QString nul(QChar(u'\0'));
    return {
        {"the app's box", QStringLiteral("prefs"), std::nullopt},
        {"the app's other box, lower-cased", QStringLiteral("adviceLogs"), std::nullopt},
        {"dots inside and at the ends", QStringLiteral(".a.b."), std::nullopt},
        {"spaces", QStringLiteral(" a b "), std::nullopt},
        {"beyond ASCII", QStringLiteral("日本語 ✓ \U0001F600"), std::nullopt},
        {"device names within longer names", QStringLiteral("console"), std::nullopt},
        {"a port number of two digits", QStringLiteral("com10"), std::nullopt},
        {"248 bytes", QString(248, u'x'), std::nullopt},
        {"248 bytes of three-byte characters and two", QString(82, u'あ') + "xx", std::nullopt},
        {"empty", QString(), kEmpty},
        {"dot", QStringLiteral("."), kDots},
        {"dot dot", QStringLiteral(".."), kDots},
        {"one folder up", QStringLiteral("../escape"), forbiddenCharacter("002F")},
        {"two folders up", QStringLiteral("../../x"), forbiddenCharacter("002F")},
        {"a sub-folder", QStringLiteral("a/b"), forbiddenCharacter("002F")},
        {"an absolute path", QDir::tempPath() + QStringLiteral("/abs"), forbiddenCharacter("002F")},
        {"a backslash", QStringLiteral("a\\b"), forbiddenCharacter("005C")},
        {"a NUL after another box's file name", "victim.arvex" + nul + "x",
         forbiddenCharacter("0000")},
        {"a NUL at the start", nul + "victim", forbiddenCharacter("0000")},
        {"U+0001", QStringLiteral("a\x01"), forbiddenCharacter("0001")},
        {"a line feed", QStringLiteral("a\nb"), forbiddenCharacter("000A")},
        {"U+001F", QStringLiteral("\x1f"), forbiddenCharacter("001F")},
        {"less than", QStringLiteral("a<b"), forbiddenCharacter("003C")},
        {"greater than", QStringLiteral("a>b"), forbiddenCharacter("003E")},
        {"a colon", QStringLiteral("c:x"), forbiddenCharacter("003A")},
        {"a double quote", QStringLiteral("a\"b"), forbiddenCharacter("0022")},
        {"a bar", QStringLiteral("a|b"), forbiddenCharacter("007C")},
        {"a question mark", QStringLiteral("a?"), forbiddenCharacter("003F")},
        {"an asterisk", QStringLiteral("*"), forbiddenCharacter("002A")},
        {"a lone surrogate", QStringLiteral("a") + QChar(0xD800),
         QStringLiteral("A box name must be valid UTF-16: a lone surrogate cannot be part of a "
                        "file name.")},
        {"CON", QStringLiteral("CON"), reserved("con")},
        {"NUL before an extension", QStringLiteral("nul.txt"), reserved("nul.txt")},
        {"AUX before a space", QStringLiteral("aux .x"), reserved("aux .x")},
        {"COM1", QStringLiteral("com1"), reserved("com1")},
        {"COM0", QStringLiteral("com0"), reserved("com0")},
        {"LPT with a superscript digit", QStringLiteral("lpt\u00B9"), reserved("lpt\u00B9")},
        {"CONOUT$", QStringLiteral("ConOut$"), reserved("conout$")},
        {"249 bytes", QString(249, u'x'), tooLong(249)},
        {"249 bytes of three-byte characters", QString(83, u'あ'), tooLong(249)},
    };
}

// Every file and folder below `root`, hidden ones too, relative to it, one a line.
std::string treeOf(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries.append(QDir(root).relativeFilePath(it.next()));
    }
    // Sorted so the listing does not depend on the order in which the iterator visits entries.
    entries.sort();
    return entries.join(u'\n').toStdString();
}

// Each test starts with a box folder holding the "victim" box of 100 records, so every case can
// check that a name did not reach that box's files.
class BoxNameTest : public ::testing::Test {
  protected:
    // Two folders above the box folder, so that a name leading up stays inside `top`.
    BoxNameTest() : boxes(top.filePath(QStringLiteral("a/b/boxes"))) {
        const auto engine = freshEngine();
        const auto victim = runTask(engine->openBox(QStringLiteral("victim")));
        for (int key = 0; key < 100; ++key) {
            runTask(victim->put(key, QStringLiteral("record %1").arg(key)));
        }
        // Closed so that the engines each case makes later can open it.
        runTask(victim->close());
    }

    // Each call builds a separate engine on the same folder, so reading through it shows what
    // reached the disk rather than what an earlier engine holds.
    std::unique_ptr<ArvexImpl> freshEngine() const {
        auto engine = std::make_unique<ArvexImpl>();
        engine->init(boxes);
        return engine;
    }

    // Reopens the victim through a new engine and checks its count and last record, so any write
    // to, truncation of or replacement of victim.arvex shows up.
    void expectVictimIntact() const {
        const auto engine = freshEngine();
        const auto victim = runTask(engine->openBox(QStringLiteral("victim")));
        EXPECT_EQ(victim->length(), 100u);
        EXPECT_EQ(victim->get(99), Value(QStringLiteral("record 99")));
        runTask(victim->close());
    }

    QTemporaryDir top;
    QString boxes;
};

TEST_F(BoxNameTest, RefusesNamesNoFileNameCanCarryAndOpensEveryOther) {
    // The folders the fixture makes plus the victim's file; each name that opens adds its own
    // file.
    QStringList expectedTree = {QStringLiteral("a"), QStringLiteral("a/b"),
                                QStringLiteral("a/b/boxes"),
                                QStringLiteral("a/b/boxes/victim.arvex")};
    for (const NameCase& c : nameCases()) {
        SCOPED_TRACE(c.what);
        // A new engine per case, so a box opened by an earlier case is not open here.
        const auto engine = freshEngine();
        if (c.refusal) {
            EXPECT_EQ(messageOf([&] { runTask(engine->openBox(c.name)); }).toStdString(),
                      c.refusal->toStdString());
            // Lookups stay what they are for any name that is not open.
            EXPECT_FALSE(engine->isBoxOpen(c.name));
            EXPECT_EQ(messageOf([&] { engine->box(c.name); }).toStdString(),
                      "Box not found. Did you forget to call Arvex.openBox()?");
        } else {
            const auto box = runTask(engine->openBox(c.name));
            runTask(box->put("name", c.name));
            runTask(box->close());
            // Reopened through a new engine so the value comes from the file; reading the name
            // back unchanged shows it was stored without loss.
            const auto restarted = freshEngine();
            const auto reopened = runTask(restarted->openBox(c.name));
            EXPECT_EQ(reopened->get("name").toString().toStdString(), c.name.toStdString());
            runTask(reopened->close());
            // The file takes the lower-cased name plus ".arvex", so "adviceLogs" gives
            // advicelogs.arvex; nothing else may remain once the box is closed.
            expectedTree.append(QStringLiteral("a/b/boxes/") + c.name.toLower() + ".arvex");
        }
        expectedTree.sort();
        // The whole tree under top is compared, so a refused name that made a file or folder
        // anywhere, including above the box folder, fails the case.
        EXPECT_EQ(treeOf(top.path()), expectedTree.join(u'\n').toStdString());
        expectVictimIntact();
    }
}

// The file back end makes the paths; it refuses such a name as well, whoever asks it.
TEST_F(BoxNameTest, BackEndRefusesTheNameBeforeTheDirectoryIsMade) {
    // A folder that does not exist; the back end must refuse before creating it.
    const QString missing = top.filePath(QStringLiteral("missing"));
    // A name leading up, one with a NUL after the victim's file name, and the empty name.
    const QString names[] = {QStringLiteral("../escape"),
                             QStringLiteral("victim.arvex") + QChar(u'\0') + "x", QString()};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Tried against both the missing folder and the real box folder holding the victim.
        for (const QString& directory : {missing, boxes}) {
            EXPECT_THROW(runTask(BackendManager::select()->open(name, directory)), ArvexError);
        }
    }
    // Nothing was created for the missing folder, so the name check ran before any directory work.
    EXPECT_FALSE(QFile::exists(missing));
    expectVictimIntact();
}

}  // namespace
}  // namespace arvex
