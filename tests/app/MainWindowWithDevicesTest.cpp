// The whole application on fake machine services with simulated devices plugged in: its window
// on the X server shows the side column and the device host, and no "no device" cover.
#include "support/EngineMachine.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedUsbMicrophone.h"
#include "transport/QuorVendorId.h"
#include "ui/shell/DevicePresentation.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

using namespace tessiv::test;

// Checks the window by its real pixels: an external tool photographs the X root window, and the
// colours found there are compared with those the side column and the host paint for themselves.
TEST(MainWindowWithDevices, TheScreenShowsTheSidebarAndTheHostOverThePluggedInDevices)
{
    const auto import = findTool("import");
    ASSERT_TRUE(import.isNotEmpty()) << "imagemagick (scripts/packages.txt)";

    // The machine comes first because both simulated devices refer to its hid service. Locals are
    // destroyed in reverse order, so it also outlives them and the application.
    EngineMachine machine;
    SimulatedUsbMicrophone microphone { *machine.hid, { QuorVendorId } };
    SimulatedConsole console { *machine.hid, { QuorVendorId, 48, "SHOT-CONSOLE", "shot-console" } };

    juce::TemporaryFile settingsFolder;
    TessivApplication app(machine.appPlatform(settingsFolder.getFile()));
    app.initialise({});
    ASSERT_FALSE(app.startupError.has_value());
    auto* window = app.getMainWindow();
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<MainComponent*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);

    auto& engine = *app.getEngine();
    // Detection needs the message loop to run, so the test pumps until the list holds the
    // microphone and the console. EXPECT lets the test go on, so a failure still leaves a picture
    // to look at.
    EXPECT_TRUE(pumpUntil(
        [&] { return buildDeviceList(*engine.session, *engine.hidDevices, *engine.usbDetector).size() == 2; }, 20000))
        << "both devices are listed";
    EXPECT_TRUE(pumpUntil([&] { return ! content->noDevicesOverlay->isVisible(); }, 20000));

    // What the X server shows of the window's content: the side column and the host beside it.
    const auto png = juce::File::getCurrentWorkingDirectory().getChildFile("main-window-with-devices.png");
    const auto area = content->getScreenBounds();
    const auto sidebarAt = content->sidebar->getBounds().getCentre();
    // (Below the host's centred placeholder text.)
    const auto hostAt = content->rightPanel->getBounds().getCentre().translated(0, 100);
    const auto colourAt = [&](const juce::Image& shot, juce::Point<int> at) { return shot.getPixelAt(at.x, at.y); };
    // A one-pixel snapshot is painted by the component itself, without the X server, so the
    // expected colour follows the theme instead of being written down here.
    const auto sidebarColour = content->sidebar->createComponentSnapshot({ 1, 1 }).getPixelAt(0, 0);
    const auto hostColour = content->rightPanel->createComponentSnapshot({ 1, 1 }).getPixelAt(0, 0);
    juce::Image shot;
    // The window reaches the screen some time after it is painted, so the shot is repeated until
    // both colours match, at most 50 times with 100 of pumping before each.
    for (int look = 0; look < 50; ++look)
    {
        pumpMessages(100);
        // For an area of 1200 by 649 at (40, 60) the crop reads "1200x649+40+60". The +repage
        // drops that offset, so (0, 0) in the picture is the content's top left corner.
        runTool({ import, "-window", "root", "-crop",
                  juce::String(area.getWidth()) + "x" + juce::String(area.getHeight()) + "+" + juce::String(area.getX())
                      + "+" + juce::String(area.getY()),
                  "+repage", png.getFullPathName() },
                nullptr, 30000);
        shot = juce::ImageFileFormat::loadFrom(png);
        if (shot.isValid() && colourAt(shot, sidebarAt) == sidebarColour && colourAt(shot, hostAt) == hostColour)
            break;
    }
    ASSERT_TRUE(shot.isValid()) << png.getFullPathName();
    EXPECT_EQ(shot.getWidth(), MainComponent::width);
    EXPECT_EQ(shot.getHeight(), MainComponent::height);
    EXPECT_EQ(colourAt(shot, sidebarAt), sidebarColour) << "see " << png.getFullPathName();
    EXPECT_EQ(colourAt(shot, hostAt), hostColour) << "see " << png.getFullPathName();
    // If the side column had the cover's colour, the match above could not tell one from the
    // other.
    EXPECT_NE(sidebarColour, juce::Colour(0xFF212121)) << "the no-device cover's grey";

    app.shutdown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}
