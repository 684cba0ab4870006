#include "support/TestRunner.h"

#include "platform/LibraryLeaks.h"

#if defined(TESSIV_BUILD_DATA_DIR)
#include "platform/InstalledFonts.h"
#endif

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test {

int runAllTests(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    platform::keepTheOpenGLDriverLoaded();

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
