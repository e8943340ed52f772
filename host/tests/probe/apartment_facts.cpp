/*
 * Names the calling thread's COM apartment for the probe's report by asking CoGetApartmentType and
 * mapping its type to a fixed word.
 */
#include "apartment_facts.h"

#include <windows.h>

#include <objbase.h>

namespace probe {
namespace {

const char* apartmentName() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // A failed query reads as none, as does any type the switch lacks; the qualifier is fetched
    // but never reported.
    if (FAILED(CoGetApartmentType(&type, &qualifier))) {
        return "none";
    }
    switch (type) {
        case APTTYPE_MAINSTA:
            return "main-single-threaded";
        case APTTYPE_STA:
            return "single-threaded";
        case APTTYPE_MTA:
            return "multi-threaded";
        case APTTYPE_NA:
            return "neutral";
        default:
            return "none";
    }
}

}  // namespace

std::string apartmentLine() {
    return std::string("apartment ") + apartmentName();
}

}  // namespace probe
