#pragma once

// Whether this program is built with AddressSanitizer or ThreadSanitizer: their shadow memory
// and held-back blocks count into the resident set and the address space, and they slow a
// program several times, so that a test's memory and time bounds are theirs to judge there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORA_SANITIZED
#endif
#endif

#ifdef VELMORA_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
