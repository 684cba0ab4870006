// What the source setup tab shows for a source with nothing to set up on the console (a computer
// stream, Bluetooth, a virtual source, the compact console's headset): its icon and a two-line
// instruction naming the console's audio device to choose on the computer. The Bluetooth display
// shows the connected device instead, once the console names one.
//
// USB2SourceDisplay shows the device on the console's second USB port as a card, or the plain
// instruction when no known device is there.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DigitalSourceDisplay : public juce::Component, public SyncPropertyBase<juce::String>::Listener
{
public:
    DigitalSourceDisplay(int code, std::unique_ptr<juce::Drawable> icon, BravixNetworkData& network,
                         const juce::String& productName);
    ~DigitalSourceDisplay() override;

    // The two lines of source `code`'s instruction for the console called `productName`; the
    // second is empty when there is none.
    static std::pair<juce::String, juce::String> Instruction(int code, const juce::String& productName);

    void valueChanged(SyncPropertyBase<juce::String>& p) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    BravixNetworkData& network;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds, textBounds;
    juce::AttributedString text;
    const int sourceCode;
    juce::String connectedDevice;

private:
    // The icon and the instruction, or the connected Bluetooth device's name.
    void DrawContent(juce::Graphics& g);

    juce::Image picture;
    float pictureScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DigitalSourceDisplay)
};

class USB2SourceDisplay : public juce::Component
{
public:
    USB2SourceDisplay(const juce::String& productName, BravixNetworkData& network,
                      sigslot::signal_st<juce::Colour>& colourPicked, Property_Base<int>& hostedProductId);

    // The name of the known device with USB product id `id`; empty for any other id.
    static juce::String DeviceName(int id);

    void SetColour(juce::Colour c);
    void ShowHostedDevice(int id);
    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<DigitalSourceDisplay> fallback;
    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureBounds, cardBounds;
    juce::Colour cardColour;
    juce::Label nameLabel;
    bool deviceShown = false;

private:
    sigslot::scoped_connection colourConnection, deviceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USB2SourceDisplay)
};
