// Finding the alert boxes a test made the application show.
#pragma once

namespace juce {
class AlertWindow;
}

namespace tessiv::test {

// The first alert box on the desktop, or null when none is shown.
juce::AlertWindow* findAlert();

} // namespace tessiv::test
