#pragma once

#include <dlfcn.h>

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

// Under LeakSanitizer: Mesa's GLX and DRI driver are unloaded at exit before the leak check, and
// the state they keep for the display until it closes (JUCE never closes it) is then reported
// with stacks that name no module, so no suppression can say whose it is. Loaded first, and never
// unloaded, their frames keep their names (cmake/LeakSuppressions.txt). A program that may draw
// with OpenGL calls this once as it starts. It asks whether the process carries LeakSanitizer
// rather than whether this file was compiled with it: a test program that compiles only the code
// under test with AddressSanitizer checks for leaks all the same. Elsewhere it does nothing.
inline void keepTheOpenGLDriverLoaded()
{
    if (::dlsym(RTLD_DEFAULT, "__lsan_do_leak_check") == nullptr)
        return;
    for (const char* library : { "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
        if (void* handle = ::dlopen(library, RTLD_NOW | RTLD_NODELETE); handle != nullptr)
            ::dlclose(handle);
}

} // namespace platform
