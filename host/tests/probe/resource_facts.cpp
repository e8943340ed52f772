/*
 * Reads the executable's own resources and turns them into report lines: its version block, the
 * images of one icon group and its manifest, each reader appending to one list. findResource gives
 * a pointer and size into the loaded image, or a null, zero-sized Resource when none is found. A
 * missing version block or icon group becomes a line saying so, while an unreadable version block
 * or an icon group shorter than its count throws std::runtime_error.
 */
#include "resource_facts.h"

#include "report.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace probe {
namespace {

#pragma pack(push, 2)
// The icon-group directory as stored in the resource, packed to 2 bytes so the 14-byte entries
// follow the 6-byte header with no padding.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bits;
    DWORD size;
    WORD id;
};
#pragma pack(pop)

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Resource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

Resource findResource(const wchar_t* name, const wchar_t* type) {
    const HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, name, type);
    if (found == nullptr) {
        return {};
    }
    // The pointer refers to memory of the loaded module, which stays mapped while the module is
    // loaded.
    return {static_cast<const unsigned char*>(LockResource(LoadResource(program, found))),
            SizeofResource(program, found)};
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    // Reads four bytes most significant first, as PNG stores numbers: bytes 00 00 01 00 give 256.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

std::string versionText(DWORD high, DWORD low) {
    // Each DWORD holds two 16-bit parts, high word first: 0x00010002 and 0x00030004 give 1.2.3.4.
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

void addVersionLines(std::vector<std::string>& lines) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    // A size of zero means the executable carries no version block.
    if (size == 0) {
        lines.push_back("version none");
        return;
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
        throw std::runtime_error("Cannot read the program's version block.");
    }
    void* value = nullptr;
    UINT length = 0;
    // The root query gives VS_FIXEDFILEINFO; the length check keeps a shorter value from being
    // read as one.
    if (VerQueryValueW(block.data(), L"\\", &value, &length) &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        lines.push_back(
            "version fixed file=" + versionText(fixed->dwFileVersionMS, fixed->dwFileVersionLS) +
            " product=" + versionText(fixed->dwProductVersionMS, fixed->dwProductVersionLS) +
            " flags-mask=0x" + hexNumber(fixed->dwFileFlagsMask) + " flags=0x" +
            hexNumber(fixed->dwFileFlags) + " os=0x" + hexNumber(fixed->dwFileOS) + " type=" +
            std::to_string(fixed->dwFileType) + " subtype=" + std::to_string(fixed->dwFileSubtype));
    }
    if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)) {
        const auto* words = static_cast<const WORD*>(value);
        // Each translation is a pair of words, language then code page: 8 bytes give 4 words and
        // two lines, and an unpaired last word is skipped.
        for (UINT index = 0; index + 1 < length / sizeof(WORD); index += 2) {
            lines.push_back("version translation " + hexNumber(words[index], 4) + "/" +
                            std::to_string(words[index + 1]));
        }
    }
    for (const wchar_t* name :
         {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
          L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        // Only this one string table is searched; a name it lacks adds no line.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
        if (VerQueryValueW(block.data(), query.c_str(), &value, &length)) {
            lines.push_back("version string " + utf8(name) + "=" +
                            utf8(static_cast<const wchar_t*>(value)));
        }
    }
}

void addIconLines(std::vector<std::string>& lines) {
    const Resource group = findResource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    // A group too small for its header, including a missing one of size zero, reports zero images.
    if (group.size < sizeof(IconGroupHeader)) {
        lines.push_back("icon-group images=0");
        return;
    }
    IconGroupHeader header{};
    std::memcpy(&header, group.data, sizeof(header));
    lines.push_back("icon-group images=" + std::to_string(header.count));
    for (WORD index = 0; index < header.count; ++index) {
        // Entry i starts at 6 + 14 × i bytes, so index 2 starts at 34.
        const std::size_t offset = sizeof(header) + index * sizeof(IconGroupEntry);
        if (offset + sizeof(IconGroupEntry) > group.size) {
            throw std::runtime_error("The icon group is cut short.");
        }
        IconGroupEntry entry{};
        std::memcpy(&entry, group.data + offset, sizeof(entry));
        const Resource image = findResource(MAKEINTRESOURCEW(entry.id), RT_ICON);
        // Twenty-six bytes cover the signature and the header fields read below; a missing image
        // has size 0 and reports png=0.
        const bool png =
            image.size >= 26 && std::memcmp(image.data, kPngSignature, sizeof(kPngSignature)) == 0;
        std::string line = "icon width=" + std::to_string(entry.width) +
                           " height=" + std::to_string(entry.height) +
                           " bits=" + std::to_string(entry.bits) +
                           " planes=" + std::to_string(entry.planes) + " png=" + (png ? "1" : "0");
        // After the 8-byte signature come the chunk's 4-byte length and 4-byte type, so width sits
        // at 16, height at 20 and colour type at 25.
        if (png) {
            // The IHDR chunk follows the signature: width, height, bit depth, colour type.
            line += " png-size=" + std::to_string(bigEndian32(image.data + 16)) + "x" +
                    std::to_string(bigEndian32(image.data + 20)) +
                    " png-colour=" + std::to_string(image.data[25]);
        }
        lines.push_back(line);
    }
}

void addManifestLine(std::vector<std::string>& lines) {
    const Resource manifest = findResource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    // A missing manifest is passed on as a null pointer with size zero.
    lines.push_back("manifest " + hexBytes(manifest.data, manifest.size));
}

}  // namespace

std::vector<std::string> resourceLines() {
    std::vector<std::string> lines;
    addVersionLines(lines);
    addIconLines(lines);
    addManifestLine(lines);
    return lines;
}

}  // namespace probe
