// Two parts of the gain preset editor that show the built-in camera table: the list of one
// maker's camera models, a click on which chooses the model and lets the editor go on, and the
// advice for a chosen camera with the link to its set-up page. Neither writes to a device.
//
// The link's address comes from the table: it opens, through the platform's URL launcher, only
// when it is an absolute https address of URL-safe characters; anything else is shown as plain
// text and opens nothing. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LumoCameraPresets;

class LumoCameraModelList : public juce::ListBoxModel, public juce::Component
{
public:
    // `nextButton` is the editor's button that goes on once a model is chosen.
    LumoCameraModelList(const LumoCameraPresets& cameraTable, juce::Button* nextButton);
    ~LumoCameraModelList() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    const LumoCameraPresets& cameraTable;
    juce::Button* nextButton;
    juce::String manufacturer;
    juce::String selectedModel;
    juce::StringArray models;
    juce::ListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoCameraModelList)
};

class LumoCameraModelLink : public juce::Component
{
public:
    explicit LumoCameraModelLink(const LumoCameraPresets& cameraTable);
    ~LumoCameraModelLink() override;

    // Shows the advice for this camera, and the link of the table's first row of it. A camera
    // the table does not hold keeps the link shown before.
    void SetCamera(const juce::String& manufacturer, const juce::String& model);

    void paint(juce::Graphics&) override;
    void resized() override;

    // The link: opens its address through the URL launcher when the address may be opened.
    class Link : public juce::HyperlinkButton
    {
    public:
        Link();
        // Shows `address` as the text; only a launchable address is underlined and opens.
        void SetAddress(const juce::String& address);
        bool IsLaunchable() const noexcept { return launchable; }
        void clicked() override;

    private:
        juce::String address;
        bool launchable = false;
    };

    const LumoCameraPresets& cameraTable;
    Link hyperlink;
    juce::String modelName;
    const juce::StringArray* row = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoCameraModelLink)
};
