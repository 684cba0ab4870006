#pragma once

// LeakSanitizer's switches, when the program runs with it: weak, so that they are null in a
// program without it, and found in one that has it whether or not this file was compiled with
// the sanitizer (a test program built with it links the platform library built without).
extern "C" void __lsan_disable(void) __attribute__((weak));
extern "C" void __lsan_enable(void) __attribute__((weak));

namespace platform
{

// Some calls into a library keep, for good, a little memory the library allocated and that no
// call of ours can hand back (a key exchange cut short in libssh2, a failed connection in
// libspeechd). A call of that kind is made inside one of these scopes: in a program with
// LeakSanitizer, what this thread allocates meanwhile is not reported at exit. Everything else,
// the library's objects we own and free included, is still checked. Elsewhere it costs a test of
// a null pointer.
class KnownLibraryLeaks
{
public:
    KnownLibraryLeaks()
    {
        if (__lsan_disable != nullptr)
            __lsan_disable();
    }

    ~KnownLibraryLeaks()
    {
        if (__lsan_enable != nullptr)
            __lsan_enable();
    }

    KnownLibraryLeaks(const KnownLibraryLeaks&) = delete;
    KnownLibraryLeaks& operator=(const KnownLibraryLeaks&) = delete;
};

} // namespace platform
