#include "backend/box_name_rule.h"

#include "arvex/arvex_error.h"
#include "backend/box_file_names.h"
#include "format/utf8.h"

#include <QStringView>

#include <array>
#include <cstddef>

namespace arvex {

namespace {

// The longest file name that Linux file systems take, in bytes; Windows counts UTF-16 code
// units, never more than the UTF-8 bytes of the same text.
constexpr std::size_t kMaxFileNameBytes = 255;

constexpr QStringView kForbiddenCharacters = u"/\\<>:\"|?*";

bool isForbidden(QChar character) {
    return character.unicode() < 0x20 || kForbiddenCharacters.contains(character);
}

// Windows opens the device instead of the file when the part of a file name before its first
// dot, trailing spaces dropped, is one of these, in any letter case.
bool isReservedOnWindows(QStringView name) {
    QStringView stem = name.left(name.indexOf(u'.'));
    while (stem.endsWith(u' ')) {
        stem.chop(1);
    }
    static constexpr std::array<QStringView, 6> kDevices = {u"con", u"prn",    u"aux",
                                                            u"nul", u"conin$", u"conout$"};
    for (const QStringView device : kDevices) {
        if (stem.compare(device, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    if (stem.size() != 4 || !(stem.startsWith(u"com", Qt::CaseInsensitive) ||
                              stem.startsWith(u"lpt", Qt::CaseInsensitive))) {
        return false;
    }
    const char16_t digit = stem[3].unicode();
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

}  // namespace

void checkBoxName(const QString& name) {
    if (name.isEmpty()) {
        throw ArvexError(QStringLiteral("A box name cannot be empty."));
    }
    if (name == u"." || name == u"..") {
        throw ArvexError(QStringLiteral("A box name cannot be \".\" or \"..\"."));
    }
    for (const QChar character : name) {
        if (isForbidden(character)) {
            throw ArvexError(
                QStringLiteral("A box name cannot hold U+%1: a file name on Linux or Windows "
                               "cannot hold the control characters U+0000 to U+001F or any of "
                               "/ \\ < > : \" | ? *.")
                    .arg(QString::number(character.unicode(), 16)
                             .toUpper()
                             .rightJustified(4, u'0')));
        }
    }
    const utf8::Measure measure = utf8::measure(name);
    if (measure.loneSurrogate) {
        throw ArvexError(QStringLiteral(
            "A box name must be valid UTF-16: a lone surrogate cannot be part of a file name."));
    }
    if (isReservedOnWindows(name)) {
        throw ArvexError(QStringLiteral("A box name cannot be \"%1\": Windows reserves CON, PRN, "
                                        "AUX, NUL, CONIN$, CONOUT$, COM0 to COM9 and LPT0 to LPT9 "
                                        "for devices, also before a dot or a space.")
                             .arg(name));
    }
    // The compaction output's extension is the longest of the three.
    const auto extension = static_cast<std::size_t>(boxfiles::kCompactionOutputExtension.size());
    if (measure.bytes + extension > kMaxFileNameBytes) {
        throw ArvexError(
            QStringLiteral("A box name of %1 UTF-8 bytes is too long: its longest file "
                           "name, the name and \"%2\", would pass the file-name limit "
                           "of %3 bytes, so at most %4 are allowed.")
                .arg(measure.bytes)
                .arg(boxfiles::kCompactionOutputExtension)
                .arg(kMaxFileNameBytes)
                .arg(kMaxFileNameBytes - extension));
    }
}

}  // namespace arvex
