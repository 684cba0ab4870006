// What the window shows of a device by its type or UID (role suffix, picture, name when it has
// none), and which devices the window lists, in which order. Nothing here keeps state: each
// call reads the session, the HID layer, the USB detector and the video console discovery as
// they are now. Message thread.
#pragma once

#include "session/BaseSessionInfo.h"
#include "ui/kit/ProductPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

class HidDevices;
class TessivSession;
namespace Usb {
class DeviceDetector;
}

// "TX" for a transmitter type (6, 8, 11, 12, 14, 18), "RX" for a receiver type (5, 7, 10, 13,
// 17), else empty. Titles append it to the device's name after a blank.
juce::String deviceRoleLetter(std::uint32_t type);

// A new drawable of the device's picture. A UID of a type with a picture (1 to 29 but 19 and 20)
// gives that type's; any other is looked up as a HID device and gives its product's picture
// (the default one for products without their own), or nothing when the HID layer no longer
// knows the device.
std::unique_ptr<juce::Drawable> deviceImage(BaseSessionInfo::UID uid, HidDevices& hidDevices);

// devicePictureOfType and devicePictureOfProduct: ui/kit/ProductPictures.h.

// `name` when it is not empty; else the family's name for the wireless types and the video
// console, and empty for every other type (including the transmitters reached through a
// receiver, 19 and 20).
juce::String deviceDefaultName(const juce::String& name, std::uint32_t type);

// The name the window shows for a device (its tile, the settings host's title): deviceDefaultName
// on one line (core/DeviceText.h), whatever the device sent.
juce::String deviceShownName(const juce::String& name, std::uint32_t type);

// The devices the window lists, in order:
//   1. video consoles attached over USB (the USB detector's devices its filter accepts) that are
//      not found on the network: each a 0x1DFFFFFFFF UID, one per serial number (letter case
//      aside); a console whose serial number begins with a discovered console's is left out,
//      and a discovered console without a serial number hides none;
//   2. HID devices the session does not hold, each with the type of its product id (0 outside
//      the session's table), except a second audio or streaming console while the session holds
//      one;
//   3. discovered video consoles the session does not hold;
//   4. the session's connected entries in entry order, without the transmitters reached through
//      a receiver (19, 20) and without devices whose HID id is neither present nor restarting
//      (video consoles found on the network stay).
std::vector<BaseSessionInfo::UID> buildDeviceList(TessivSession& session, HidDevices& hidDevices,
                                                  Usb::DeviceDetector& usbDetector);
