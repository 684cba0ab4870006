// The processor list of the processing chain page: a closed drop-down showing the selected
// processor's name, and the popup of the processors the input offers, one row each with its
// icon, name and "ON" or "OFF". Choosing a row sets the page's `selectedType`; the page keeps
// `availableTypes` and `onMask` up to date, the list only shows them.
#pragma once

#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/audio/SorvikProcessingPanel.h"

#include <map>
#include <memory>
#include <vector>

class TypeItem : public juce::Component
{
public:
    using ProcessingType = SorvikProcessingPanel::ProcessingType;

    explicit TypeItem(ProcessingType type);
    ~TypeItem() override;

    // The name of a processor type with a row ("HIGH PASS FILTER" ... "PANNING"), else empty.
    static juce::String nameOf(ProcessingType type);
    // The row's icon box, and its icon drawn in 0xff7c7c7c; null for a type without a row.
    static juce::Rectangle<int> iconBoxOf(ProcessingType type);
    static std::unique_ptr<juce::Drawable> iconOf(ProcessingType type);

    Property_Base<bool> on { false };
    Property_Base<bool> selected { false };
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> highlightedIcon;
    const juce::Rectangle<int> iconBox;
    const juce::String name;

    void paint(juce::Graphics&) override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TypeItem)
};

class SorvikProcessingPanel::TypeSelector : public juce::Component
{
public:
    explicit TypeSelector(Property_Base<ProcessingType>& selectedType);
    ~TypeSelector() override;

    Property_Base<std::vector<ProcessingType>> availableTypes;
    Property_Base<unsigned char> onMask { (unsigned char) 0 };
    Property_Base<ProcessingType>& selectedType;
    std::map<ProcessingType, std::unique_ptr<TypeItem>> rows;
    CambrelLookAndFeel popupLook;

    void OnOnMaskChanged(unsigned char mask);
    void OnSelectedTypeChanged();
    // The popup as mouseDown shows it; `chosen` is what the menu's result sets.
    juce::PopupMenu buildMenu();
    void chosen(int result);

    void mouseDown(const juce::MouseEvent&) override;
    // What a press opens: the popup.
    void ShowMenu();
    void paint(juce::Graphics&) override;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::vector<sigslot::scoped_connection> connections;
    // Ends the popup's callback if the selector goes first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TypeSelector)
};
