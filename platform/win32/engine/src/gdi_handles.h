/*
 * Owning smart pointers for GDI handles. Fonts and bitmaps are freed with DeleteObject and memory
 * device contexts with DeleteDC, each when its unique_ptr is reset or destroyed.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace desktop::win32 {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using UniqueMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

}  // namespace desktop::win32
