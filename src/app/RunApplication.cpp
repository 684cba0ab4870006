#include "app/RunApplication.h"

#include "app/TessivApplication.h"
#include "platform/LibraryLeaks.h"

#include <juce_events/juce_events.h>

namespace {

juce::JUCEApplicationBase* createTessivApplication()
{
    return new TessivApplication();
}

} // namespace

int runTessivApplication(int argc, char* argv[])
{
    // (As the test programs do, for a sanitizer build's leak check at exit.)
    platform::keepTheOpenGLDriverLoaded();
    // START_JUCE_APPLICATION's main() on Linux, with the application made here.
    juce::JUCEApplicationBase::createInstance = &createTessivApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
