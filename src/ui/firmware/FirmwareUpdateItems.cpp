#include "ui/firmware/FirmwareUpdateItems.h"

#include "core/DeviceText.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/HidDevices.h"
#include "ui/kit/Fonts.h"

#include <cmath>

namespace {

void styleRowButton(juce::TextButton& button, juce::uint32 colour)
{
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(colour));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(colour));
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
}

// Black radio arcs on a 66 × 49 canvas.
void drawRadioArcs(juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path arcs;
    const juce::Point<float> centre { 33.0f, 45.0f };
    for (int i = 1; i <= 3; ++i)
    {
        const float r = 12.0f * (float) i;
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, r, r, 0.0f, -0.9f, 0.9f, true);
        arcs.addPath(juce::Path(arc));
    }
    juce::Path stroked;
    juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(stroked, arcs);
    stroked.addEllipse(centre.x - 4.0f, centre.y - 4.0f, 8.0f, 8.0f);
    g.setColour(juce::Colours::black);
    g.fillPath(stroked, juce::RectanglePlacement(juce::RectanglePlacement::centred)
                            .getTransformToFit(juce::Rectangle<float>(0, 0, 66, 49), area));
}

} // namespace

//==============================================================================
// Tick

void FirmwareUpdateComponent::Tick::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(Item::green));
    g.fillEllipse(getLocalBounds().toFloat());
    const auto shape = getLookAndFeel().getTickShape(0.75f);
    const auto area = juce::Rectangle<float>(7.0f, 10.0f, (float) getWidth() - 14.0f, (float) getHeight() - 20.0f);
    g.setColour(juce::Colours::white);
    g.fillPath(shape, juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                          .getTransformToFit(shape.getBounds(), area));
}

//==============================================================================
// The plain row

FirmwareUpdateComponent::Item::Item(UID u, const juce::String& s, std::unique_ptr<juce::Drawable> p, BatteryState b,
                                    bool here, int ind)
    : uid(u), serial(s), batteryState(b), updatableHere(here), indent(ind), picture(std::move(p))
{
    setSize(rowWidth, rowHeight);
    styleRowButton(updateButton, buttonBlue);
    styleRowButton(retryButton, orange);
    styleRowButton(eraseButton, 0xffd40000);
    styleRowButton(backUpButton, 0xffd40000);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &updateButton, &retryButton, &eraseButton,
                                                                          &backUpButton, &tick, &bar })
        addChildComponent(c);

    bar.setPercentageDisplay(false);
    bar.setColour(juce::ProgressBar::backgroundColourId, juce::Colour(buttonGrey));
    bar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(green));

    statusLabel.setFont(makeAppFont(1, 14.0f));
    statusLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    statusLabel.setAlpha(0.4f);
    statusLabel.setJustificationType(juce::Justification::centred);
    statusLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(statusLabel);

    updateButton.onClick = [this] { updateRequested(uid); };
    retryButton.onClick = [this] {
        if (resetAfterUpdate.get())
            eraseRequested(uid);
        else
            updateRequested(uid);
    };
    eraseButton.onClick = [this] { eraseRequested(uid); };
    backUpButton.onClick = [this] { backUpRequested(uid); };

    const auto refresh = [this](bool) { Refresh(); };
    const auto refreshAndRepaint = [this](bool) {
        Refresh();
        repaint();
    };
    links.emplace_back(name.changed.connect([this](const juce::String&) { repaint(); }));
    links.emplace_back(currentVersion.changed.connect([this](const FirmwareVersion&) { UpdateVersionTexts(); }));
    links.emplace_back(availableVersion.changed.connect([this](const FirmwareVersion&) { UpdateVersionTexts(); }));
    links.emplace_back(updateRequired.changed.connect([this](bool) { UpdateVersionTexts(); }));
    for (auto* flag : { &batteryLow, &resetAfterUpdate, &inProgress, &holdsRecordings })
        links.emplace_back(flag->changed.connect(refresh));
    for (auto* flag : { &updateFailed, &backUpFailed, &connected, &reachableThroughReceiver })
        links.emplace_back(flag->changed.connect(refreshAndRepaint));
    links.emplace_back(progress.changed.connect([this](float v) { barValue = (double) v; }));
    links.emplace_back(statusText.changed.connect(
        [this](const juce::String& text) { statusLabel.setText(text, juce::dontSendNotification); }));
    links.emplace_back(busy.changed.connect([this](bool b) {
        for (auto* button : { &updateButton, &retryButton, &eraseButton, &backUpButton })
            button->setEnabled(! b);
    }));

    UpdateVersionTexts();
    Refresh();
}

FirmwareUpdateComponent::Item::~Item()
{
    links.clear();
}

void FirmwareUpdateComponent::Item::Refresh()
{
    const bool checking = batteryState == BatteryState::Checking;
    const bool failed = updateFailed.get(), required = updateRequired.get(), low = batteryLow.get();
    const bool running = inProgress.get(), reset = resetAfterUpdate.get(), recordings = holdsRecordings.get();

    tick.setVisible(! checking && ! running && ! reset && ! failed && ! required && ! low);
    const bool here = ! checking && updatableHere;
    updateButton.setVisible(here && required && ! running && ! recordings && ! failed && ! low);
    const bool erase = here && required && reset && recordings && ! running && ! failed && ! low;
    eraseButton.setVisible(erase);
    backUpButton.setVisible(erase);
    retryButton.setVisible(here && required && failed && connected.get() && ! reset && ! recordings && ! running
                           && ! low);
    bar.setVisible(here && running && ! reachableThroughReceiver.get());
}

void FirmwareUpdateComponent::Item::UpdateVersionTexts()
{
    const auto current = currentVersion.get(), available = availableVersion.get();
    availableText = {};
    currentText = formatVersion(current);
    if (current != available)
        availableText = formatVersion(available);
    else if (updateRequired.get())
        currentText << "!";
    Refresh();
    repaint();
}

juce::String FirmwareUpdateComponent::Item::SecondLineText() const
{
    if (updateFailed.get() || backUpFailed.get())
    {
        if (! connected.get())
            return TRANS("Not connected");
        return backUpFailed.get() ? TRANS("Backup error") : TRANS("Could Not Update");
    }
    if (availableText.isEmpty())
        return currentText;
    return currentText + " " + juce::String(juce::CharPointer_UTF8("\xe2\x86\x92")) + " " + availableText;
}

juce::Colour FirmwareUpdateComponent::Item::SecondLineColour() const
{
    if (updateFailed.get() || backUpFailed.get())
        return juce::Colour(orange);
    if (availableText.isNotEmpty())
        return juce::Colour(red);
    return juce::Colour(updateRequired.get() ? orange : green);
}

void FirmwareUpdateComponent::Item::DrawUsbSymbol(juce::Graphics& g, juce::Rectangle<float> area)
{
    // A black plug with a green arrow above it, on an 11 × 35 canvas.
    juce::Path plug;
    plug.addRectangle(2.5f, 20.0f, 6.0f, 9.0f);
    plug.addRectangle(1.0f, 29.0f, 9.0f, 6.0f);
    plug.addRectangle(3.5f, 16.0f, 1.5f, 4.0f);
    plug.addRectangle(6.0f, 16.0f, 1.5f, 4.0f);
    juce::Path arrow;
    arrow.addTriangle(5.5f, 0.0f, 0.5f, 7.0f, 10.5f, 7.0f);
    arrow.addRectangle(4.0f, 7.0f, 3.0f, 6.0f);
    const auto fit = juce::RectanglePlacement(juce::RectanglePlacement::centred)
                         .getTransformToFit(juce::Rectangle<float>(0, 0, 11, 35), area);
    g.setColour(juce::Colours::black);
    g.fillPath(plug, fit);
    g.setColour(juce::Colour(0xff6dcc4c));
    g.fillPath(arrow, fit);
}

void FirmwareUpdateComponent::Item::PaintRow(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (picture != nullptr)
        picture->drawWithin(g, juce::Rectangle<float>((float) (15 + indent), (float) (10 + (h - 10 - 43) / 2), 43.0f, 43.0f),
                            juce::RectanglePlacement::centred, 1.0f);

    const int x = 15 + indent + 43 + 10;
    g.setColour(juce::Colours::black);
    g.setFont(makeAppFont(1, 14.0f));
    g.drawText(oneLineText(name.get()), x, 13, w - x, 19, juce::Justification::centredLeft, true);

    g.setFont(makeAppFont(0, 14.0f));
    if (updateFailed.get() || backUpFailed.get())
    {
        g.setColour(juce::Colour(orange));
        g.drawText(SecondLineText(), x, 32, w - x, 19, juce::Justification::centredLeft, true);
        if (updatableHere && ! connected.get())
            DrawUsbSymbol(g, { 321.0f, 15.0f, 10.0f, 34.0f });
        return;
    }
    const auto font = g.getCurrentFont();
    const int currentWidth = IsConsole() ? (int) std::ceil(font.getStringWidthFloat(currentText)) + 5 : 38;
    g.setColour(SecondLineColour());
    g.drawText(currentText, x, 32, currentWidth, 19, juce::Justification::centredLeft, true);
    if (availableText.isNotEmpty())
    {
        g.setColour(juce::Colours::black);
        g.drawText(juce::String(juce::CharPointer_UTF8("\xe2\x86\x92")), x + currentWidth, 32, 20, 19,
                   juce::Justification::centredLeft, true);
        const int availableWidth = IsConsole() ? (int) std::ceil(font.getStringWidthFloat(availableText)) : 38;
        g.drawText(availableText, x + currentWidth + 20, 32, availableWidth, 19, juce::Justification::centredLeft, true);
    }
}

void FirmwareUpdateComponent::Item::paint(juce::Graphics& g)
{
    PaintRow(g);
}

void FirmwareUpdateComponent::Item::resized()
{
    auto area = getLocalBounds().withTrimmedRight(10).withTrimmedTop(10);
    const int centreY = area.getCentreY();
    bar.setBounds(area.getRight() - 150, centreY - 10, 150, 20);
    statusLabel.setBounds(bar.getBounds());

    const auto column = area.removeFromRight(110);
    const int y = centreY - 33 / 2;
    for (auto* button : { &updateButton, &retryButton, &backUpButton })
        button->setBounds(column.getX() + 5, y, 100, 33);
    tick.setBounds(column.getX() + 5 + 67, y, 33, 33);
    // The red "Update": a 70-wide button centred on the 60 pixels left of a 5-pixel gap.
    eraseButton.setBounds(column.getX() - 5 - 60 + (60 - 70) / 2, y, 70, 33);
}

//==============================================================================
// The battery row

FirmwareUpdateComponent::ItemWithBattery::ItemWithBattery(UID u, const juce::String& s,
                                                          std::unique_ptr<juce::Drawable> p, HidDevices& d,
                                                          platform::Clock& c, juce::ThreadPool& w,
                                                          std::shared_ptr<const std::atomic<bool>> st)
    : Item(u, s, std::move(p), BatteryState::Checking, true, 0), devices(d), clock(c), worker(w), stop(std::move(st)),
      alive(std::make_shared<ItemWithBattery*>(this))
{
    links.emplace_back(connected.changed.connect([this](bool v) { OnConnectedChanged(v); }));
    links.emplace_back(busy.changed.connect([this](bool) { RefreshPolling(); }));
    links.emplace_back(batteryLow.changed.connect([this](bool) { repaint(); }));
    if (connected.get())
        OnConnectedChanged(true);
}

FirmwareUpdateComponent::ItemWithBattery::~ItemWithBattery()
{
    alive.reset();
    stopTimer();
    Release();
}

void FirmwareUpdateComponent::ItemWithBattery::Release()
{
    if (openId != -1)
        devices.CloseDevice(openId);
    openId = -1;
}

void FirmwareUpdateComponent::ItemWithBattery::OnConnectedChanged(bool value)
{
    if (value)
    {
        ++generation;
        reading = false;
        batteryState = BatteryState::Checking;
        checkingSince = clock.nowMs();
        batteryLow.setAlways(false);
        Refresh();
        repaint();
    }
    RefreshPolling();
}

void FirmwareUpdateComponent::ItemWithBattery::RefreshPolling()
{
    Release();
    if (! connected.get() || busy.get())
    {
        stopTimer();
        return;
    }
    devices.OpenDevice(Id());
    openId = Id();
    startTimer(pollMs);
}

void FirmwareUpdateComponent::ItemWithBattery::timerCallback()
{
    if (batteryState != BatteryState::Checking || reading || clock.nowMs() - checkingSince <= settleMs)
        return;
    // The reading waits up to two seconds for the device: never on the message thread.
    reading = true;
    const int id = Id(), forConnection = generation;
    std::weak_ptr<ItemWithBattery*> self = alive;
    auto& hid = devices;
    auto& time = clock;
    worker.addJob([self, id, forConnection, &hid, &time, stop = stop] {
        static const std::atomic<bool> never { false };
        bool low = false, answered = false;
        {
            const wireless::StopScope stopping(stop != nullptr ? *stop : never);
            answered = WirelessDevice::QueryState(low, hid, id, time);
        }
        juce::MessageManager::callAsync([self, forConnection, answered, low] {
            const auto owner = self.lock();
            if (owner == nullptr)
                return;
            auto& row = **owner;
            if (row.generation != forConnection || ! row.reading)
                return;
            row.reading = false;
            row.batteryState = BatteryState::Known;
            // Announced also after a failed reading (the flag stays as it was): the window's
            // buttons wait for the row to leave its check.
            row.batteryLow.setAlways(answered ? low : row.batteryLow.get());
            row.Refresh();
            row.repaint();
        });
    });
}

void FirmwareUpdateComponent::ItemWithBattery::paint(juce::Graphics& g)
{
    PaintRow(g);
    const auto area = juce::Rectangle<int>(0, 0, getWidth() - 20, getHeight());
    g.setFont(makeAppFont(0, 13.0f));
    if (batteryState == BatteryState::Checking)
    {
        g.setColour(juce::Colours::black);
        g.drawText(TRANS("Checking Battery"), area, juce::Justification::centredRight, true);
    }
    else if (batteryLow.get())
    {
        g.setColour(juce::Colour(red));
        g.drawText(TRANS("Battery <5%"), area, juce::Justification::centredRight, true);
    }
}

//==============================================================================
// A transmitter behind its receiver

FirmwareUpdateComponent::ItemWireless::ItemWireless(UID u, std::unique_ptr<juce::Drawable> p, std::uint16_t pid)
    : Item(u, {}, std::move(p), BatteryState::None, pid == 105, 45), productId(pid)
{
}

void FirmwareUpdateComponent::ItemWireless::paint(juce::Graphics& g)
{
    PaintRow(g);
    const int h = getHeight();
    drawRadioArcs(g, juce::Rectangle<float>((float) (15 + (45 - 15) / 2), (float) (10 + (h - 10 - 15) / 2), 15.0f, 15.0f));
    if (updateRequired.get() && productId != 105)
    {
        const int columnX = getWidth() - 20 - 33;
        DrawUsbSymbol(g, juce::Rectangle<float>((float) (columnX + (33 - 10) / 2), (float) (10 + (h - 10 - 34) / 2), 10.0f,
                                                34.0f));
    }
}

//==============================================================================
// A video console

FirmwareUpdateComponent::ItemWithBuildN::ItemWithBuildN(UID u, const juce::String& s, std::unique_ptr<juce::Drawable> p)
    : Item(u, s, std::move(p), BatteryState::None, true, 0)
{
    // After the plain row's own handling of `updateRequired`, so that the build texts stand.
    links.emplace_back(currentBuild.changed.connect([this](const juce::String&) { UpdateBuildTexts(); }));
    links.emplace_back(availableBuild.changed.connect([this](const juce::String&) { UpdateBuildTexts(); }));
    links.emplace_back(updateRequired.changed.connect([this](bool) { UpdateBuildTexts(); }));
    UpdateBuildTexts();
}

void FirmwareUpdateComponent::ItemWithBuildN::UpdateBuildTexts()
{
    // The version a device reports is its own text.
    currentText = oneLineText(currentBuild.get());
    availableText = availableBuild.get() == currentBuild.get() ? juce::String() : availableBuild.get();
    repaint();
}
