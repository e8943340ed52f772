#pragma once

// ARVEX_ADDRESS_SANITIZER is defined when the build instruments memory accesses, with g++ or
// clang.

#if defined(__SANITIZE_ADDRESS__)
#define ARVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARVEX_ADDRESS_SANITIZER 1
#endif
#endif
