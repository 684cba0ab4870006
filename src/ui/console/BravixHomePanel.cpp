/*
 * Builds the console's home page as a fixed-height header over a three-column grid of picture
 * buttons, and turns a button click into a write to the shared mode property. Property listeners
 * lead to two actions: a change of the show icon reloads the header picture, and the other
 * callbacks recompute which buttons are enabled through the virtual UpdateButtons. The base
 * resized works out the content area, cell width and insets. The derived pages place the buttons
 * from those fields, so they must call the base version first.
 */
#include "ui/console/BravixHomePanel.h"

#include "ui/console/vocalo/VocaloQuickSetup.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/ShowIcons.h"

namespace {

// The buttons' pictures (516 x 300, drawn at half size): a console face with what the page
// is about.
const char* const homeButtonFace =
    R"(<rect x="108" y="70" width="300" height="160" rx="18" fill="#2d2d2d" stroke="#d6d6d6" stroke-width="6"/>)";
// Entry n - 1 belongs to button kind n, so the order must follow TextOfKind and the mode values.
// The shapes share the 516 x 300 coordinates of homeButtonFace and are placed to fall inside its
// rectangle, x 108 to 408 and y 70 to 230.
const char* const homeButtonGlyphs[] = {
    // 1: faders of the audio setup
    R"(<path d="M168 100V200M228 100V200M288 100V200M348 100V200" stroke="#8a8a8a" stroke-width="8"/>)"
    R"(<rect x="154" y="160" width="28" height="16" fill="#ffffff"/><rect x="214" y="120" width="28" height="16" fill="#ffffff"/>)"
    R"(<rect x="274" y="140" width="28" height="16" fill="#ffffff"/><rect x="334" y="110" width="28" height="16" fill="#ffffff"/>)",
    // 2: a memory card and an arrow to the computer
    R"(<path d="M170 100H230L250 120V200H170Z" fill="#d6d6d6"/><path d="M270 150H340M320 130L340 150L320 170" stroke="#ffffff" stroke-width="10" fill="none"/>)",
    // 3: a grid of pads
    R"(<g fill="#d6d6d6"><rect x="158" y="95" width="40" height="40" rx="6"/><rect x="213" y="95" width="40" height="40" rx="6"/>)"
    R"(<rect x="268" y="95" width="40" height="40" rx="6"/><rect x="323" y="95" width="40" height="40" rx="6"/>)"
    R"(<rect x="158" y="160" width="40" height="40" rx="6"/><rect x="213" y="160" width="40" height="40" rx="6"/>)"
    R"(<rect x="268" y="160" width="40" height="40" rx="6"/><rect x="323" y="160" width="40" height="40" rx="6"/></g>)",
    // 4: a gear
    R"(<circle cx="258" cy="150" r="45" fill="none" stroke="#d6d6d6" stroke-width="18" stroke-dasharray="18 12"/>)"
    R"(<circle cx="258" cy="150" r="18" fill="#d6d6d6"/>)",
};

// Joins frame, face and glyph into one SVG text and parses it. The result is null for a kind
// outside 1 to 4 or for text that does not parse, and paintButton then draws the caption alone.
std::unique_ptr<juce::Drawable> homeButtonPicture(int kind)
{
    if (kind < 1 || kind > 4)
        return nullptr;
    // SVG paints in document order, so the face has to come before the glyph or it would cover it.
    const auto svg = juce::String(R"(<svg xmlns="http://www.w3.org/2000/svg" width="516" height="300" viewBox="0 0 516 300">)")
                     + homeButtonFace + homeButtonGlyphs[kind - 1] + "</svg>";
    const auto xml = juce::parseXML(svg);
    return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

// Puts the two positions first and the two colours after them, whereas JUCE's vertical() takes
// colour and position in pairs.
juce::ColourGradient homeGradient(float top, float bottom, juce::Colour from, juce::Colour to)
{
    return juce::ColourGradient::vertical(from, top, to, bottom);
}

} // namespace

//==============================================================================
juce::String BravixHomePanel::HomeButton::TextOfKind(int kind)
{
    // A kind without a caption gives an empty string, so the label and the description would both
    // be blank.
    switch (kind)
    {
        case 1: return "Audio Setup";
        case 2: return "Transfer Recordings";
        case 3: return "Customize ZOPPA Pads";
        case 4: return "Device Configuration";
        default: return {};
    }
}

// The picture is made from the parameter k and not from the member kind: members are initialised
// in declaration order, and kind is declared after image, so it has no value yet at that point.
BravixHomePanel::HomeButton::HomeButton(Property_Base<BravixUIMode>& mode, int k)
    : juce::Button({}), image(homeButtonPicture(k)), uiMode(mode), kind(k)
{
    label.setText(TextOfKind(kind), juce::dontSendNotification);
    // The button itself has an empty name and its label is hidden from accessibility below, so
    // this description is what carries the caption to a screen reader.
    setDescription(TextOfKind(kind));
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false);
    // The label lies on top of the button's lower part. Without this, a click on the caption would
    // go to the label and clicked() would not run.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
    addAndMakeVisible(label);
    setOpaque(false);
}

void BravixHomePanel::HomeButton::enablementChanged()
{
    // The alpha applies to the whole component, so picture, caption strip and label fade together
    // to about half strength while disabled.
    setAlpha(isEnabled() ? 1.0f : 128.0f / 255.0f);
    repaint();
}

void BravixHomePanel::HomeButton::resized()
{
    // The caption strip takes the bottom 34 pixels, or the whole height if there is less. In a
    // full 258 x 184 button it starts at y 150, which leaves 258 x 150 for the picture, exactly
    // half of its 516 x 300.
    const int h = juce::jmin(getHeight(), 34);
    labelArea = { 0, getHeight() - h, getWidth(), h };
    label.setBounds(labelArea);
}

void BravixHomePanel::HomeButton::clicked()
{
    // The number is cast straight to the mode, so the enumerators' values and the button kinds
    // must stay in step.
    uiMode.set(BravixUIMode(kind));
}

void BravixHomePanel::HomeButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The gradient runs between the strip's own edges, so it depends on the labelArea that
    // resized() stored.
    g.setGradientFill(homeGradient((float) labelArea.getY(), (float) labelArea.getBottom(), juce::Colour(0xff414141),
                                   juce::Colour(0xff2d2d2d)));
    g.fillRect(labelArea);
    if (image != nullptr)
        image->drawWithin(g, juce::Rectangle<int>(0, 0, getWidth(), getHeight() - labelArea.getHeight()).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
BravixHomePanel::BravixHomePanel(Property_Base<BravixUIMode>& uiMode, SvSyncTypes::CurrentShow& show,
                                 ShowControl& control, SvSyncTypes::MiscSystem& system,
                                 SvSyncTypes::StorageVolumes& volumes, Property_Base<bool>& accessibleProperty)
    : audioSetupButton(std::make_unique<HomeButton>(uiMode, 1)), padsButton(std::make_unique<HomeButton>(uiMode, 3)),
      deviceConfigButton(std::make_unique<HomeButton>(uiMode, 4)), miscSystem(system), storageVolumes(volumes),
      currentShow(show), showControl(control),
      showSelectButton(std::make_unique<ShowSelectButton>(show.currentShowName))
{
    setOpaque(false);
    setTitle("Device home page");
    // The casts give the list one element type, since the buttons and the show chooser are
    // different classes.
    for (auto* child : { (juce::Component*) audioSetupButton.get(), (juce::Component*) padsButton.get(),
                         (juce::Component*) deviceConfigButton.get(), (juce::Component*) showSelectButton.get() })
        addAndMakeVisible(child);

    // The destructor must undo each of these registrations, because the properties belong to
    // objects passed in from outside and hold a pointer to this panel.
    currentShow.currentShowIcon.addListener(this);
    showControl.showControlExport.addListener(this);
    miscSystem.transferModeType.addListener(this);
    miscSystem.disableAllPhysicalButtons.addListener(this);
    // The first volume is optional. When it is absent there is no state to listen to, and the
    // destructor makes the same test before removing.
    if (storageVolumes.volumes[0].has_value())
        storageVolumes.volumes[0]->storageVolumeState.addListener(this);

    accessibleConnection = accessibleProperty.changed.connect([this](bool on) { setAccessible(on); });
}

BravixHomePanel::~BravixHomePanel()
{
    // Callbacks are cut off before the children are deleted, so a change arriving in between
    // cannot reach a button that is already gone.
    accessibleConnection.disconnect();
    currentShow.currentShowIcon.removeListener(this);
    showControl.showControlExport.removeListener(this);
    miscSystem.transferModeType.removeListener(this);
    miscSystem.disableAllPhysicalButtons.removeListener(this);
    if (storageVolumes.volumes[0].has_value())
        storageVolumes.volumes[0]->storageVolumeState.removeListener(this);
    showIcon.reset();
    showSelectButton.reset();
    deviceConfigButton.reset();
    padsButton.reset();
    audioSetupButton.reset();
}

// Sets the three buttons that both kinds of page have. It is virtual so that a page with a further
// button can run this first and then add its own rule.
void BravixHomePanel::UpdateButtons()
{
    const bool allowed = ! miscSystem.disableAllPhysicalButtons.get();
    audioSetupButton->setEnabled(allowed);
    padsButton->setEnabled(allowed);
    deviceConfigButton->setEnabled(allowed);
}

void BravixHomePanel::valueChanged(SyncPropertyBase<int>& property)
{
    UpdateShowIcon(property);
}

// This callback and the two below recompute the whole state and ignore which property changed. The
// base rule reads only the disable flag, but the override also depends on the transfer mode and
// the storage state.
void BravixHomePanel::valueChanged(SyncPropertyBase<TransferModeType>&)
{
    UpdateButtons();
}

void BravixHomePanel::valueChanged(SyncPropertyBase<bool>&)
{
    UpdateButtons();
}

void BravixHomePanel::valueChanged(SyncPropertyBase<SvSyncTypes::StorageVolume::State_t>&)
{
    UpdateButtons();
}

void BravixHomePanel::UpdateShowIcon(SyncPropertyBase<int>& property)
{
    // Listeners are called by value type, so the int callback serves whichever int properties the
    // panel listens to. Comparing addresses picks out the icon.
    if (&property != &currentShow.currentShowIcon)
        return;
    showIcon = showIconImage(property.get());
    repaint();
}

void BravixHomePanel::paint(juce::Graphics& g)
{
    g.setGradientFill(homeGradient(0.0f, (float) getHeight(), juce::Colour(0xff212121), juce::Colour(0xff000000)));
    g.fillAll();
    if (showIcon != nullptr)
        showIcon->drawWithin(g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// Lays out the header and prepares the grid. For a panel 1000 wide and at least 131 high, cw is
// 966 after 17-pixel margins, cellWidth is 322 and cellInsetX is (322 - 258) / 2 = 32, so a button
// comes out 258 wide.
void BravixHomePanel::resized()
{
    const int cw = juce::jmax(getWidth() - 34, 0);
    const int ch = juce::jmax(getHeight(), 0);
    const int header = juce::jmin(ch, 131);
    contentArea = { 17, header, cw, ch - header };
    cellWidth = cw / 3;
    cellHeight = 204;
    cellInsetX = (cellWidth - 258) / 2;
    cellInsetY = 10;

    // With the full header of 131 and cw of 100 or more, iconY is 25 and the icon is an 81 x 81
    // square at x 36. Its right edge is at 117, the end of a 100-pixel column.
    const int iconWidth = juce::jmin(cw, 81);
    const int iconY = (header - 81) / 2;
    iconArea = { 17 + juce::jmin(cw, 100) - iconWidth, iconY, iconWidth, juce::jmax(header - 2 * iconY, 0) };

    // The chooser starts 10 pixels right of the icon column, at x 127, and is centred in the
    // header: buttonY is 49 and the height 131 - 98 = 33. Its width is at most 260 - 20 = 240, and
    // the outer clamp keeps it from going negative.
    const int buttonY = (header - 33) / 2;
    showSelectButton->setBounds(juce::jmin(cw, 100) + 27, buttonY,
                                juce::jmax(juce::jmin(cw - juce::jmin(cw, 100), 260) - 20, 0),
                                juce::jmax(header - 2 * buttonY, 0));
}

// Shrinks the cell by the insets on both sides, so those must already be set by the base resized.
// A cell cut short by a low window gives size 0 and not a negative one: height 15 less 20 becomes
// 0.
juce::Rectangle<int> BravixHomePanel::InCell(int x, int y, int w, int h) const
{
    return { x + cellInsetX, y + cellInsetY, juce::jmax(w - 2 * cellInsetX, 0), juce::jmax(h - 2 * cellInsetY, 0) };
}

// The third column takes whatever is left, so the widths add up to the content width despite the
// integer division. A width of 967 gives 322, 322 and 323.
std::array<int, 3> BravixHomePanel::ColumnWidths() const
{
    const int cw = contentArea.getWidth();
    const int c1 = juce::jmin(cw, cellWidth);
    const int c2 = juce::jmin(cw - c1, cellWidth);
    return { c1, c2, cw - c1 - c2 };
}

//==============================================================================
BravixHomePanelBravixTamlo::BravixHomePanelBravixTamlo(Property_Base<BravixUIMode>& uiMode,
                                                       SvSyncTypes::CurrentShow& show, ShowControl& control,
                                                       SvSyncTypes::MiscSystem& system,
                                                       SvSyncTypes::StorageVolumes& volumes,
                                                       Property_Base<bool>& accessibleProperty)
    : BravixHomePanel(uiMode, show, control, system, volumes, accessibleProperty),
      transferButton(std::make_unique<HomeButton>(uiMode, 2))
{
    addAndMakeVisible(*transferButton);
}

BravixHomePanelBravixTamlo::~BravixHomePanelBravixTamlo()
{
    transferButton.reset();
}

// The disable flag outranks the other two conditions. With the flag off, mass-storage mode alone
// is enough to enable the button, even when flag1 is false.
void BravixHomePanelBravixTamlo::UpdateButtons()
{
    BravixHomePanel::UpdateButtons();
    const auto transferMode = miscSystem.transferModeType.get();
    const bool buttonsDisabled = miscSystem.disableAllPhysicalButtons.get();
    const auto state = storageVolumes.DrawnState();
    transferButton->setEnabled(! buttonsDisabled && (state.flag1 || transferMode == TransferModeType::massStorage));
}

void BravixHomePanelBravixTamlo::resized()
{
    BravixHomePanel::resized();
    const auto c = ColumnWidths();
    const int x1 = contentArea.getX(), x2 = x1 + c[0], x3 = x2 + c[1];
    const int hc = contentArea.getHeight();
    // Rows are 204 high and the second gets only what the first leaves. In a panel 400 high the
    // content is 269 high, so r2 is 65 and the transfer button shrinks to 45.
    const int r1 = juce::jmin(hc, 204), r2 = juce::jmin(hc - r1, 204);
    const int y1 = contentArea.getY(), y2 = y1 + r1;
    audioSetupButton->setBounds(InCell(x1, y1, c[0], r1));
    deviceConfigButton->setBounds(InCell(x2, y1, c[1], r1));
    padsButton->setBounds(InCell(x3, y1, c[2], r1));
    transferButton->setBounds(InCell(x1, y2, c[0], r2));
}

//==============================================================================
BravixHomePanelVocalo::~BravixHomePanelVocalo()
{
    // The header only forward-declares VocaloQuickSetup; deleting one needs the complete type,
    // which this source file includes.
    quickSetupPage.reset();
}

void BravixHomePanelVocalo::SetQuickSetupPage(std::unique_ptr<VocaloQuickSetup> page)
{
    // The old page is detached while it still exists, because the move assignment below deletes
    // it. A null argument therefore just removes the page.
    if (quickSetupPage != nullptr)
        removeChildComponent(quickSetupPage.get());
    quickSetupPage = std::move(page);
    if (quickSetupPage != nullptr)
        addAndMakeVisible(*quickSetupPage);
    // Swapping the page does not change this panel's size, so JUCE would not ask for a new layout
    // by itself.
    resized();
}

void BravixHomePanelVocalo::resized()
{
    BravixHomePanel::resized();
    const auto c = ColumnWidths();
    const int x1 = contentArea.getX(), x2 = x1 + c[0], x3 = x2 + c[1];
    const int hc = contentArea.getHeight();
    // The quick setup is served before the buttons: a 20-pixel bottom margin, then up to 278 for
    // the page, and the buttons get the rest. At a panel height of 700 the content is 569, rest is
    // 271 and r1 is 204. At 429 the rest is 0 and the buttons collapse.
    const int margin = juce::jmin(hc, 20);
    const int b = juce::jmin(hc - margin, 278);
    const int rest = hc - margin - b;
    const int r1 = juce::jmin(rest, 204);
    const int y1 = contentArea.getY();
    audioSetupButton->setBounds(InCell(x1, y1, c[0], r1));
    deviceConfigButton->setBounds(InCell(x2, y1, c[1], r1));
    padsButton->setBounds(InCell(x3, y1, c[2], r1));
    if (quickSetupPage != nullptr)
    {
        const int cw = contentArea.getWidth();
        const int inset = juce::jmin(cw, cellInsetX + 1);
        // The width is taken from the outer buttons' edges, so they must be placed first. With cw
        // 966 they span x 49 to 951, and the page gets x 50 and width 902.
        const int left = audioSetupButton->getX(), right = padsButton->getRight();
        quickSetupPage->setBounds(17 + inset, contentArea.getY() + rest, juce::jmin(cw - inset, right - left), b);
    }
}
