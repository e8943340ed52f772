#pragma once

// The check of the fuzz targets over framesFromBytes: any bytes as a box file image. The reader
// must stop at an unusable frame, or fail with one of the errors that a box file's content can
// cause: the engine's own, a short read inside a frame, malformed text or too deep a nesting, a
// date-time out of range, a non-finite number stored as an integer. Any other exception, a
// crash, a leak or undefined behaviour is a finding.

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "arvex/format_error.h"
#include "backend/frame_helper.h"
#include "index/change_notifier.h"
#include "index/keystore.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeinfo>

// The engine entry object is the registry of every box, with the built-in adapters.
inline const arvex::ArvexImpl& fuzzedRegistry() {
    static const arvex::ArvexImpl registry;
    return registry;
}

// Runs `read`. An error that a box file's content can cause comes back as its type and text;
// any other passes on.
template <class Read>
std::optional<std::string> contentErrorOf(Read&& read) {
    const auto described = [](const std::exception& error) {
        return std::string(typeid(error).name()) + ": " + error.what();
    };
    try {
        read();
    } catch (const arvex::ArvexError& error) {
        return described(error);
    } catch (const arvex::FormatError& error) {
        return described(error);
    } catch (const std::range_error& error) {
        return described(error);
    } catch (const std::domain_error& error) {
        return described(error);
    }
    return std::nullopt;
}

inline void checkFramesFromBytes(std::span<const std::uint8_t> image) {
    arvex::Keystore keystore(std::make_unique<arvex::ChangeNotifier>());
    contentErrorOf([&] {
        const std::int64_t end =
            arvex::FrameHelper().framesFromBytes(image, keystore, fuzzedRegistry());
        // Either every frame is good, or reading stopped at the start of one inside the image.
        if (end < -1 || end >= static_cast<std::int64_t>(image.size())) {
            std::abort();
        }
    });
}
