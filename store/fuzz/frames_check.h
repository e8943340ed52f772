#pragma once

// The check of both fuzz targets: any bytes as a box file image. The reader must stop at an
// unusable frame, or fail with one of the errors that a box file's content can cause: the
// engine's own, a short read inside a frame, malformed text or too deep a nesting, a date-time
// out of range, a non-finite number stored as an integer. Any other exception, a crash, a leak
// or undefined behaviour is a finding.

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "format/frame_helper.h"
#include "index/change_notifier.h"
#include "index/keystore.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>

inline void checkFramesFromBytes(std::span<const std::uint8_t> image) {
    // The engine entry object is the registry of every box, with the built-in adapters.
    static const arvex::ArvexImpl registry;
    arvex::Keystore keystore(std::make_unique<arvex::ChangeNotifier>());
    try {
        const std::int64_t end = arvex::FrameHelper().framesFromBytes(image, keystore, registry);
        // Either every frame is good, or reading stopped at the start of one inside the image.
        if (end < -1 || end >= static_cast<std::int64_t>(image.size())) {
            std::abort();
        }
    } catch (const arvex::ArvexError&) {
    } catch (const arvex::FormatError&) {
    } catch (const std::range_error&) {
    } catch (const std::domain_error&) {
    }
}
