// The on-board storage panel of a wireless transmitter's settings page: the recording format (a
// chooser the owning page may show), how full the transmitter's storage volume is (a bar), how
// many hours of recording fit in its free space, and a button that deletes all recordings, after
// a confirmation, by formatting the volume.
//
// The panel follows the page's device through its own `target` (set by the page without
// comparison, so it binds again even to the same UID) and binds to transmitters only. While the
// volume is not yet found the bar runs endlessly and `busy` is true. Free space is asked of the
// mounted volume through the session's volume spaces (the machine's statvfs unless a test hands
// in others), waited for at most a tenth of a second (platform::VolumeSpaceLooks): until a volume
// whose device is slow or hangs answers, the panel says it is calculating, as while the volume is
// not found. The space is drawn through its domain (WirelessDomains::volumeSpace); a volume that
// cannot be read shows that, not a full volume. The format chooser and the hours follow one rule: a
// format that is neither compressed nor uncompressed lights no item and gives no hours.
// Message thread only; the formatter job runs on its own thread.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "platform/Volumes.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>

class LumoDiskFormatter;
class TessivSession;

class WirelessStorage : public juce::Component, public juce::ComboBox::Listener, public juce::Button::Listener
{
public:
    WirelessStorage(TessivSession& session, LumoDiskFormatter& formatter);
    ~WirelessStorage() override;

    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    // Set by the owning page; the panel is 137 pixels high on the page with it, 108 without.
    Property_Base<bool> formatChooserShown { false };
    // True while the free space is being found (the bar runs endlessly).
    Property_Base<bool> busy { false };

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged(juce::ComboBox*) override;
    void buttonClicked(juce::Button*) override;

    // Bytes one hour of recording takes on a transmitter of `type` in `format` (0 compressed, 1
    // uncompressed); nothing for a format that is neither where the rate depends on it, which
    // the chooser shows as neither too.
    static std::optional<double> bytesPerHour(int type, int format);
    // What the free space is worth: "11+ hours remaining", the whole hours that fit in
    // `freeBytes` and "+" when a part hour is left; without a rate, "29.7 GB Free".
    static juce::String freeSpaceText(std::uint64_t freeBytes, int type, int format);
    // The used share the bar shows for the volume's word: at least `minimumUsage`, at most all.
    static double usageOf(const platform::VolumeSpace& sent);

    static constexpr double minimumUsage = 0.09;
    // The hours' read-out: a plain count of whole hours.
    static constexpr auto hoursShown = Domain<std::int64_t>::whole(
        "recordingHours", 0, std::numeric_limits<std::int64_t>::max(),
        { OutsideRule::keptAsSent, RuleSource::protocol,
          "the whole hours of recording the volume's free space holds, as its domain draws it" });
    // The bar's read-out: a share of the volume (-1, endlessly running, is `busy` instead).
    static constexpr auto usageShown = Domain<double>::real(
        "storageUsage", 0.0, 1.0,
        { OutsideRule::keptAsSent, RuleSource::protocol,
          "worked out by the panel from the volume's space as its domain draws it; drawn within all of it" });

    // The confirmation, while it is up.
    juce::AlertWindow* confirmation() const { return alert.get(); }

    juce::Label recordingLabel;
    juce::ComboBox formatChooser;
    double usage = 0.0;
    juce::ProgressBar usageBar { usage };
    juce::Label statusLabel;
    juce::DrawableButton deleteButton { "deleteButton", juce::DrawableButton::ImageOnButtonBackgroundOriginalSize };
    std::unique_ptr<juce::Drawable> overwriteIcon;

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void OnFormatChooserShownChanged(bool shown);
    void ShowFormat(unsigned char format);
    void UpdateStatus();

    TessivSession& session;
    LumoDiskFormatter& formatter;
    std::array<sigslot::scoped_connection, 4> connections;
    std::vector<sigslot::scoped_connection> panelConnections;
    std::unique_ptr<juce::AlertWindow> alert;
    // Lets a confirmation answered after the panel is gone reach nothing.
    std::shared_ptr<WirelessStorage*> alive = std::make_shared<WirelessStorage*>(this);
    // Asks the volume for its space without waiting on a device that does not answer; a volume
    // that answers late brings the status up to date.
    platform::VolumeSpaceLooks spaceLooks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessStorage)
};
