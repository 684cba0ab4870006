// The texts under 3:1 against what lies behind them that the pages' design gives in both
// colours, and that the gallery's contrast check leaves alone. Each names the page, the text and
// its two colours as the design sets them; a text of the same component in other colours still
// fails.
#pragma once

#include "GalleryWalk.h"

#include <vector>

namespace tessiv::test::gallery {

// Builds a table of regular expressions once and hands out the same read-only table on every call.
// An entry holds a family, a view, a pattern for the start of a contrast fault's line, and the
// reason the design gives for it. The pattern carries the precision: it ties the component and its
// parent to a text, a colour or both, so a changed colour stops matching wherever the pattern
// spells that colour out.
inline const std::vector<KnownFault>& contrastExemptions()
{
    // The re delimiter is needed because several patterns contain a bracket followed by a quote,
    // which would end a plain raw string early. No pattern is closed with $, so a cut-off colour
    // stands for a range: "on #2" takes in #2D2D2D and #202020 but not #333333. Where the backdrop
    // varies freely, as with the mix profiles' fills, the pattern stops at "on". Blended colours
    // are written as they come out: #949494 at half opacity over #292929 gives (148 + 41) / 2,
    // about 94, hence #5E5E5E, and over #303030 it gives 98, hence #626262.
    static const std::vector<KnownFault> exemptions {
        { "", "", R"re(^contrast: .*(RecButtonConfig in DeviceConfigPanel|Label in RecButtonConfig) draws .* in #5F5F5F on #2)re",
          "the REC Button page draws the column not chosen, its title and its explanation, in #5F5F5F on its block's "
          "#2D2D2D to #202020" },
        { "", "", R"re(^contrast: juce::Label in AudioSetupPanel(Bravix|Tamlo) draws "Drag and drop input sources)re",
          "the audio setup page's hint is white at alpha 0x66 on the page" },
        { "", "", R"re(^contrast: juce::Label in PadTypeTab draws .* in #5F5F5F on #1)re",
          "a pad type tab that is not the pad's type has its caption in #5F5F5F on #171717 to #101010" },
        { "", "", R"re(^contrast: juce::Label in MegaPhoneInterface draws "(1|2|9|10)" in #B57F22 on #E)re",
          "the megaphone editor's scale labels are #B57F22 on its knob column's white to #E0E0E0" },
        { "streaming-console", "", R"re(^contrast: juce::Label in MixProfileButton draws "[A-Za-z ]+" in #FFFFFF on)re",
          "a mix profile button's label is white on the profile's own fill colour" },
        { "video-console", "", R"re(^contrast: CambrelVideoPanel::RecordingPanel in CambrelVideoPanel draws .* in #5F5F5F on #1)re",
          "the recording mode's description is #5F5F5F on the video page" },
        { "video-console", "", R"re(^contrast: (OwnerToggledButton<juce::TextButton>|juce::TextButton) "[0-9.]+fps" in CambrelVideoPanel::FrameRatePanel draws .* on #333333)re",
          "a frame rate other than the console's is white at alpha 0x4C on #333333" },
        { "video-console", "", R"re(^contrast: CambrelMainMenu::AboutPopOver in juce::Component draws "(SERIAL|DEVICE FIRMWARE|SOFTWARE VERSION)" in #6C6C6C on #383838)re",
          "the ABOUT pop-over's captions are #6C6C6C, their values white, on the pop-over's #383838" },
        { "", "", R"re(^contrast: juce::Label in NameEditor draws "[^"]*" in #(5E5E5E|626262) on #(292929|303030))re",
          "the show's name, whichever it is, is drawn at half opacity (#949494 on #292929) while it cannot be edited" },
        { "", "", R"re(^contrast: (juce::TextButton|CambrelShowComponent::ChangeButton "Change") in CambrelShowComponent draws "(Import|Export|Load QUOR Default Show|Change)" in #949494 on #4A4A4A)re",
          "the show page's buttons are #949494 on #4A4A4A, on or off" },
        { "video-console", "", R"re(^contrast: MediaDragAndDropItem in juce::PopupMenu::HelperClasses::ItemComponent draws "(or|Drag and drop from the|Media Library)" in #6C6C6C on #2C2C2C)re",
          "the source menus' hint to drag media from the library is #6C6C6C on the menu's #2C2C2C" },
        { "wireless", "", R"re(^contrast: juce::Label in WirelessTxPairing draws "(TX1:|TX2:|Not Paired|Not Connected|Disconnected)" in #656565 on #212121)re",
          "the pairing panel's slot and state labels are #656565 until a transmitter is found, and while a paired one is away" },
        { "wireless", "", R"re(^contrast: juce::Label in WirelessVolumeButton draws "(-?[0-9]+|dB)" in #4681CD on #444548)re",
          "the volume stepper's value and unit are the accent #4681CD on its #444548 face" },
    };
    // The reference stays valid after the call because the table is static, and since the function
    // is inline, all sources that include this header share one table.
    return exemptions;
}

} // namespace tessiv::test::gallery
