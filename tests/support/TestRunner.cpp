#include "support/TestRunner.h"

#if defined(TESSIV_BUILD_DATA_DIR)
#include "platform/InstalledFonts.h"
#endif

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace tessiv::test {

namespace {

// Under LeakSanitizer: Mesa's GLX and DRI driver are unloaded at exit before the leak check, and
// the state they keep for the display until it closes (JUCE never closes it) is then reported
// with stacks that name no module, so no suppression can say whose it is. Loaded here first, and
// never unloaded, their frames keep their names (cmake/LeakSuppressions.txt).
void keepTheOpenGLDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    for (const char* library : { "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
        if (void* handle = ::dlopen(library, RTLD_NOW | RTLD_NODELETE); handle != nullptr)
            ::dlclose(handle);
#endif
}

} // namespace

int runAllTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    keepTheOpenGLDriverLoaded();

    // Run as a standalone application does, so that JUCE sets up X for threads and installs its
    // X error handlers. Without them Xlib's default handler ends the process on any X error,
    // such as a query of a window that another test program has just closed on the shared
    // display. Tests make their application objects themselves; nothing calls this.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    juce::ScopedJuceInitialiser_GUI juce;
#if defined(TESSIV_BUILD_DATA_DIR)
    // The application's fonts, as the program the build makes finds them beside itself: the
    // user's font folders need not hold them. (The thread-sanitizer programs, which compile this
    // file on their own, draw no text.)
    platform::makeSystemFonts()->addFolder(juce::File(TESSIV_BUILD_DATA_DIR).getChildFile("fonts/tessiv"));
#endif
    const auto result = RUN_ALL_TESTS();
    // An animation still running (a drop's image gliding back, a fade) holds a component on the
    // desktop; JUCE's shutdown closes the X display before the desktop ends its animations, and
    // that component's window then went to a closed display (a crash at exit).
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations(false);
    // CTest runs a suite as one test: one whose cases were all skipped (a peer or a condition this
    // machine lacks) says so with the code CTest lists as not run, never hiding a failure.
    const auto& run = *::testing::UnitTest::GetInstance();
    if (result == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0)
        return skippedExitCode;
    return result;
}

} // namespace tessiv::test
