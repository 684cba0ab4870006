// The preview of the current show's logo, as the video console holds it: the file named by the
// console's `logoFile`, fetched from the console's "logos" folder into this run's private
// download folder and shown; a placeholder while there is none. `logoMissing` says that the
// console does not have the file it names.
//
// The name comes from the console: only a bare file name is fetched (no separators, "." or
// "..", no NUL), into the private folder only, and only a stale copy under that name there is
// removed. It answers only its own fetch. Binds on the next change of the current device.
//
// The copy is read and decoded on a thread of the preview's own (logoPicture: its size and the
// picture's stated width and height are checked before anything is decoded); the picture shown
// follows the latest look only. A copy refused there leaves the placeholder, and `logoRefused`
// says why. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"
#include "videoconsole/transfer/LogoPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CambrelLogo : public juce::Component
{
public:
    CambrelLogo(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~CambrelLogo() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnLogoFileChanged(const juce::String& name);
    void UpdateImage();

    // Whether `name` is one bare file name that may be fetched from the console.
    static bool IsBareName(const juce::String& name);
    // Where the preview copy of `name` is kept.
    static juce::File PreviewFile(const juce::String& name);

    sigslot::signal_st<> logoMissing;
    // The console's logo was fetched but is not shown: too large, or no picture (the reason).
    sigslot::signal_st<juce::String> logoRefused;
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    juce::ImageComponent imageView;
    std::unique_ptr<juce::Drawable> placeholder;
    juce::String logoName;
    bool fetchPending = false;
    CambrelSFTPClient::Task pendingFetch;

    // Looks at the copy begun and not yet answered; message thread.
    bool isLoading() const { return answered != looks; }

private:
    void OnTaskEnded(const CambrelSFTPClient::Task& task, bool failed);
    void ShowLoaded(int look, const logoPicture::Loaded& loaded);

    // Reads and decodes the copies, one at a time.
    juce::ThreadPool loader { 1 };
    // The looks begun, and the latest answered (message thread).
    int looks = 0, answered = 0;

    sigslot::scoped_connection targetConnection;
    std::vector<sigslot::scoped_connection> deviceConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelLogo)
};
