/*
 * Draws an audio console's tile and, under it, its storage rows and memory-card tile, and turns a
 * press into a choice of device and console page. UpdateVolumes is the centre: a change of the
 * current device, the transfer mode, the card's path or a volume's state leads there, and it makes
 * the children anew and sets the height. Each VolumeInfo row also listens to its own volume for as
 * long as it lives. Mouse presses on the children fall through to the tile, where mouseDown works
 * out what was hit and Press sets the properties.
 */
#include "ui/shell/BravixDevice.h"

#include "transport/HidDevices.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Fonts.h"
#include "core/DeviceText.h"
#include "ui/kit/Palette.h"
#include "ui/shell/DevicePresentation.h"
#include "ui/shell/TilePictures.h"

#include <algorithm>
#include <cmath>

namespace {

using UID = BaseSessionInfo::UID;

// The casts matter because formatted is variadic: %d reads an int, whatever type the version
// fields have.
juce::String consoleVersionText(const HidVersion& v)
{
    return juce::String::formatted("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch);
}

// Runs straight down from transparent at the top to opaque grey at `height`, so the caller passes
// the height it is going to fill.
juce::ColourGradient tileBackground(int height)
{
    return juce::ColourGradient(juce::Colour(0x00000000u), 0.0f, 0.0f, juce::Colour(0xff494949u), 0.0f,
                                (float) height, false);
}

} // namespace

// DrawnState is read once for all five fields, so a caller's sizes and flags belong to the same
// state. Callers subtract the free bytes from the total without a check, which relies on the free
// bytes never being the larger.
StorageVolumeFields readStorageVolumeState(const SvSyncTypes::StorageVolume& volume)
{
    // As its domain draws it: the total 0 or more, the free bytes within it.
    const auto state = volume.DrawnState();
    StorageVolumeFields f;
    f.totalBytes = state.first;
    f.freeBytes = state.second;
    f.third = state.flag1;
    f.present = state.flag2;
    f.ready = state.flag3;
    return f;
}

//==============================================================================
BravixDevice::VolumeInfo::VolumeInfo(SvSyncTypes::StorageVolume& volume)
    : volume(volume),
      icon(makeTilePicture(volume.storageVolumeState.index == 0 ? TilePicture::volumeCard : TilePicture::volumeDrive))
{
    volume.storageVolumeState.addListener(this);
    Update();
}

// Rows are thrown away on each UpdateVolumes while the volume lives on, so the row must leave the
// volume's listeners here.
BravixDevice::VolumeInfo::~VolumeInfo()
{
    volume.storageVolumeState.removeListener(this);
}

void BravixDevice::VolumeInfo::Update()
{
    const auto state = readStorageVolumeState(volume);
    // Both sizes round down to whole GiB: 32,000,000,000 bytes in total with 10,000,000,000 free
    // give 20 used of 29. The bar in paint works from the bytes instead, so it does not jump in
    // steps of a gigabyte.
    used = (state.totalBytes - state.freeBytes) >> 30;
    total = state.totalBytes / (juce::int64 { 1 } << 30);
    setDescription(juce::String(used) + " GB used of " + juce::String(total) + " GB total");
    repaint();
}

void BravixDevice::VolumeInfo::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const int h = std::min(H, 20);
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<int>(37 - (16 - std::min(16, W - 37)) / 2, (h - 12) / 2, 16, 12).toFloat(),
                         juce::RectanglePlacement::centred, 1.0f);

    // L is the part of the bar's 133 pixels that fits to the right of barX. The bar keeps its full
    // length and is centred on that part, so with room enough it starts exactly at barX.
    const int L = std::min(barLength, std::max(0, W - barX));
    const juce::Rectangle<int> box(barX - (barLength - L) / 2, (h - 7) / 2, barLength, 7);
    const auto state = readStorageVolumeState(volume);
    if (state.present && ! state.ready)
    {
        g.setColour(juce::Colour(0xffffe600u));
        g.fillRoundedRectangle(box.toFloat(), 4.0f);
    }
    else
    {
        g.setColour(juce::Colour(0xff2d2d2du));
        g.fillRoundedRectangle(box.toFloat(), 4.0f);
        const auto usedBytes = state.totalBytes - state.freeBytes;
        // An empty volume or one of unknown size gets no fill, which also avoids dividing by zero.
        // Otherwise the share is scaled to the bar: 22 of 32 billion bytes used give 91 of 133
        // pixels.
        const int u = (state.totalBytes == 0 || usedBytes < 1)
                          ? 0
                          : (int) ((double) usedBytes / (double) state.totalBytes * barLength);
        g.setColour(juce::Colour(0xffa1a1a1u));
        g.fillRoundedRectangle(juce::Rectangle<int>(box.getX(), box.getY(), std::max(0, u), 7).toFloat(), 4.0f);
    }

    g.setColour(juce::Colour(0xffa1a1a1u));
    const auto font = makeAppFont(0, 1.0f).withPointHeight(13.0f);
    g.setFont(font);
    // The text shares what is left of the bar's right side, with the slash in the middle. A gap of
    // 102 and a slash of 10 give 46, 10 and 46 pixels. Each width is held at 0 or more, so a
    // narrow row yields empty boxes rather than negative ones.
    const int gap = W - barX - L;
    const int s = (int) std::ceil(font.getStringWidthFloat(" / "));
    int x = barX + L;
    const int usedW = std::max(0, std::min(gap, (gap - s) / 2));
    g.drawText(juce::String(used) + "GB", x, 0, usedW, h, juce::Justification::centredRight, true);
    x += usedW;
    int remaining = std::max(0, gap - usedW);
    const int slashW = std::min(remaining, s);
    g.drawText(" / ", x, 0, slashW, h, juce::Justification::centred, true);
    x += slashW;
    remaining -= slashW;
    g.drawText(juce::String(total) + "GB", x, 0, remaining, h, juce::Justification::centredLeft, true);
}

//==============================================================================
BravixDevice::BravixDevice(SessionInfo& info, Property_Base<UID>& currentDevice, Property_Base<UID>& currentSettingsDevice,
                           Property_Base<BravixUIMode>& uiMode, SvSyncTypes::StorageVolumes& volumes,
                           HidDevices& hidDevices)
    : DeviceComponent(info.uid, info.serialNumber), info(info), currentDevice(currentDevice),
      currentSettingsDevice(currentSettingsDevice), uiMode(uiMode), volumes(volumes), hidDevices(hidDevices)
{
    // Being current decides both whether the rows exist and whether a screen reader hears the tile
    // as selected, so both are brought up to date.
    currentConnection = currentDevice.changed.connect([this](UID) {
        UpdateVolumes();
        AccessibleControl::changed(*this);
    });
    transferModeConnection = info.consoleCommon.transferMode.changed.connect([this](TransferModeType) { UpdateVolumes(); });
    transferPathConnection = info.consoleCommon.storageVolume.changed.connect([this](const juce::String&) { UpdateVolumes(); });
    // The tile itself listens to the volumes, besides the rows, because a volume that is not
    // present has no row that could notice its arrival.
    for (int i : { 0, 1 })
        if (auto* v = Volume(i))
            v->storageVolumeState.addListener(this);
    UpdateVolumes();

    if (const auto hid = hidDevices.GetDeviceInfo((int) uid.id))
    {
        // A product id outside these cases, or a device without a HID record, leaves `picture`
        // null, and paint then draws the text alone.
        switch (hid->productId)
        {
            case 48: case 55: case 114: case 120:
                picture = deviceImage(UID(BaseSessionInfo::Bravix, uid.id), hidDevices);
                break;
            case 56: case 85:
                picture = makeTilePicture(TilePicture::streamingConsole);
                break;
            case 79: case 80: case 115: case 121:
                picture = createArtworkDrawable(devicePictureOfProduct(hid->productId));
                break;
            default:
                break;
        }
    }
    // A console renamed while it is present is shown, and told to screen readers, by its new name.
    nameConnection = info.name.changed.connect([this](const juce::String&) {
        UpdateDescription();
        AccessibleControl::renamed(*this);
        repaint();
    });
    repaint();
    UpdateDescription();
}

void BravixDevice::UpdateDescription()
{
    setDescription(oneLineText(info.name.get()) + " Firmware " + consoleVersionText(info.firmwareVersion));
}

BravixDevice::~BravixDevice()
{
    for (int i : { 0, 1 })
        if (auto* v = Volume(i))
            v->storageVolumeState.removeListener(this);
    currentConnection.disconnect();
    nameConnection.disconnect();
    transferModeConnection.disconnect();
    transferPathConnection.disconnect();
    cardTile.reset();
    firstRow.reset();
    secondRow.reset();
}

SvSyncTypes::StorageVolume* BravixDevice::Volume(int index)
{
    auto& v = volumes.volumes[(std::size_t) index];
    return v.has_value() ? &*v : nullptr;
}

// Safe to call at any time to bring the tile in line with the current state; the position and
// width are kept, and only the height follows the content.
void BravixDevice::UpdateVolumes()
{
    cardTile.reset();
    firstRow.reset();
    secondRow.reset();
    int y = tileHeight;
    // The list panel hands the same StorageVolumes to each console tile it makes, so a tile that
    // is not current must not show them as its own.
    if (currentDevice.get() == uid)
    {
        for (int i : { 0, 1 })
        {
            auto* v = Volume(i);
            if (v == nullptr || ! readStorageVolumeState(*v).present)
                continue;
            auto& row = i == 0 ? firstRow : secondRow;
            row = std::make_unique<VolumeInfo>(*v);
            row->setInterceptsMouseClicks(false, false);
            row->setBounds(0, y, getWidth(), rowHeight);
            addAndMakeVisible(*row);
            y += rowHeight;
        }
        // Leaves one empty row below the volumes. One volume gives 97 + 22 + 22 = 141 pixels; two
        // volumes and the card tile give 97 + 44 + 22 + 97 = 260.
        if (firstRow != nullptr || secondRow != nullptr)
            y += rowHeight;
        if (info.consoleCommon.transferMode.get() == TransferModeType::massStorage
            && info.consoleCommon.storageVolume.get().isNotEmpty())
        {
            cardTile = std::make_unique<StorageDevice>(currentDevice.get(), currentDevice, 0, "microSD");
            cardTile->setInterceptsMouseClicks(false, false);
            // The mouse passes the card tile by and reaches mouseDown, so this callback is for
            // presses that come to the card tile in another way.
            cardTile->press = [this] { Press(true); };
            cardTile->setBounds(0, y, getWidth(), tileHeight);
            addAndMakeVisible(*cardTile);
            y += tileHeight;
        }
    }
    // JUCE tells the tile's component listeners of the new size, and the list panel is one of
    // them.
    setBounds(getX(), getY(), getWidth(), y);
}

void BravixDevice::resized()
{
    for (juce::Component* c : { (juce::Component*) firstRow.get(), (juce::Component*) secondRow.get(),
                                (juce::Component*) cardTile.get() })
        if (c != nullptr)
            c->setSize(getWidth(), c->getHeight());
}

// The position is converted to the tile's coordinates before it is compared with the card's
// bounds; a press on a storage row counts as one on the console.
void BravixDevice::mouseDown(const juce::MouseEvent& e)
{
    Press(cardTile != nullptr && cardTile->getBounds().contains(e.getEventRelativeTo(this).getPosition()));
}

void BravixDevice::Press(bool onCard)
{
    currentDevice.set(uid);
    currentSettingsDevice.set(uid);
    const auto mode = info.consoleCommon.transferMode.get();
    // The card is tested first, so a press on it opens the transfer page whatever mode the console
    // reports by then.
    if (onCard || mode == TransferModeType::massStorage)
        uiMode.set(BravixTransferRecordings);
    else if (mode == TransferModeType::padStorage)
        uiMode.set(BravixPads);
    else
        uiMode.set(BravixMain);
}

std::unique_ptr<juce::AccessibilityHandler> BravixDevice::createAccessibilityHandler()
{
    // Named by its description (the console's name and firmware).
    return AccessibleControl { .role = juce::AccessibilityRole::button,
                               .press = [this] { Press(false); },
                               .selected = [this] { return currentDevice.get() == uid; } }
        .handlerFor(*this);
}

void BravixDevice::paint(juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // The card tile lies at the bottom and paints itself, so the gradient ends above it: of 238
    // pixels with a card of 97, it covers 141.
    const int h = cardTile != nullptr ? H - std::min(H, cardTile->getHeight()) : H;
    g.setGradientFill(tileBackground(h));
    g.fillRect(0, 0, W, h);
    if (picture != nullptr)
        picture->drawWithin(g, { 33.0f, 17.0f, 66.0f, 58.0f }, juce::RectanglePlacement::centred, 1.0f);
    g.setColour(paletteColour(1));
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    g.drawText(oneLineText(info.name.get()), 105, 25, W - 105, 22, juce::Justification::centredLeft, true);
    g.setColour(juce::Colour(0xffb4b4b4u));
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.drawText("Firmware " + consoleVersionText(info.firmwareVersion), 105, 48, 130, 20,
               juce::Justification::centredLeft, true);
}
