#pragma once

#if defined(__SANITIZE_ADDRESS__)
    #include <sanitizer/lsan_interface.h>
#endif

namespace platform
{

// Some calls into a library keep, for good, a little memory the library allocated and that no
// call of ours can hand back (a key exchange cut short in libssh2, a failed connection in
// libspeechd). A call of that kind is made inside one of these scopes: in a build with
// LeakSanitizer, what this thread allocates meanwhile is not reported at exit. Everything else,
// the library's objects we own and free included, is still checked. Elsewhere it costs nothing.
class KnownLibraryLeaks
{
public:
    KnownLibraryLeaks()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }

    ~KnownLibraryLeaks()
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    KnownLibraryLeaks(const KnownLibraryLeaks&) = delete;
    KnownLibraryLeaks& operator=(const KnownLibraryLeaks&) = delete;
};

} // namespace platform
