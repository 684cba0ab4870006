/*
 * Follows the logo name the target console reports, fetches that file and shows it once it has
 * been decoded on the loader thread. OnTargetChanged binds the console's signals,
 * OnLogoFileChanged queues the fetch, and OnTaskEnded recognises its end and calls UpdateImage for
 * another look. Each look carries a number, and ShowLoaded accepts the newest only, so slow
 * answers cannot replace later ones. Signals, state and painting stay on the message thread; the
 * loader thread gets just a file to read.
 */
#include "ui/videoconsole/CambrelLogo.h"

#include "core/PoolThreads.h"
#include "platform/PrivateFiles.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelPageArtwork.h"

CambrelLogo::CambrelLogo(Session& s, Property_Base<BaseSessionInfo::UID>& t)
    : session(s), target(t), placeholder(cambrelArtwork::logoPlaceholder())
{
    addChildComponent(imageView);
    imageView.setInterceptsMouseClicks(false, false);
    targetConnection = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
}

CambrelLogo::~CambrelLogo()
{
    // The connections go first, so that no slot can add another job while the loader is being
    // emptied.
    targetConnection.disconnect();
    deviceConnections.clear();
    // A look under way is bounded (a file of at most logoPicture::maxBytes, a picture within the
    // logo's bounds); its answer reaches nobody.
    loader.removeAllJobs(true, -1);
    endPoolThreads(loader);
}

bool CambrelLogo::IsBareName(const juce::String& name)
{
    // "show.png" passes, while "../show.png" fails at its slash. An empty name fails here, which
    // is how a console without a logo ends up at the placeholder.
    if (name.isEmpty() || name == "." || name == ".." || name.length() > 255)
        return false;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

juce::File CambrelLogo::PreviewFile(const juce::String& name)
{
    return CambrelSFTPClient::PrivateDownloadFolder().getChildFile(name);
}

void CambrelLogo::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // With fetchPending cleared, a task of the former console that ends late is not taken for the
    // new fetch.
    logoName = {};
    fetchPending = false;
    deviceConnections.clear();
    if (uid.value() == BaseSessionInfo::noDevice.value())
        return;

    auto& info = findCambrelInfo(session.devices, uid);
    deviceConnections.emplace_back(
        info.logo.logoFile.changed.connect([this](const juce::String& name) { OnLogoFileChanged(name); }));
    auto& client = session.GetCambrelSFTPClient(uid);
    deviceConnections.emplace_back(
        client.taskFinished.connect([this](CambrelSFTPClient::Task task) { OnTaskEnded(task, false); }));
    deviceConnections.emplace_back(
        client.taskFailed.connect([this](CambrelSFTPClient::Task task) { OnTaskEnded(task, true); }));
    // Handles the name already set, which no signal will report. It comes after the task signals
    // are connected, so the end of the fetch it starts is heard.
    OnLogoFileChanged(info.logo.logoFile.get());
}

void CambrelLogo::OnLogoFileChanged(const juce::String& name)
{
    fetchPending = false;
    if (IsBareName(name))
    {
        auto& client = session.GetCambrelSFTPClient(target.get());
        const auto folder = CambrelSFTPClient::PrivateDownloadFolder();
        const auto local = folder.getChildFile(name);
        // Only a stale copy in our own folder goes; a folder of that name stays.
        if (local.getParentDirectory() == folder && ! local.isDirectory())
            platform::removePrivateFile(local);
        CambrelSFTPClient::Task task(local.getFullPathName(), client.showFolder.get() + "/logos/" + name,
                                     CambrelSFTPClient::fetchLogo);
        // An empty answer means the task was accepted. Only then is there an end to wait for, and
        // pendingFetch keeps the task for OnTaskEnded to compare.
        if (client.AddTask(task).isEmpty())
        {
            pendingFetch = task;
            fetchPending = true;
        }
    }
    logoName = IsBareName(name) ? name : juce::String();
    // This look reads whatever is there now; OnTaskEnded begins another when the fetch is over.
    UpdateImage();
}

void CambrelLogo::UpdateImage()
{
    // If look 5 begins while 4 is still decoding, the answer to 4 is dropped because looks is 5.
    // An empty name takes a number too, so an older picture still loading cannot appear over the
    // placeholder.
    const int look = ++looks;
    if (logoName.isEmpty())
    {
        answered = look;
        imageView.setVisible(false);
        repaint();
        return;
    }
    // What is shown stays until the copy has been looked at.
    juce::Component::SafePointer<CambrelLogo> self(this);
    loader.addJob([self, look, file = PreviewFile(logoName)] {
        auto loaded = std::make_shared<logoPicture::Loaded>(logoPicture::load(file));
        juce::MessageManager::callAsync([self, look, loaded] {
            if (self != nullptr)
                self->ShowLoaded(look, *loaded);
        });
    });
}

void CambrelLogo::ShowLoaded(int look, const logoPicture::Loaded& loaded)
{
    // A later look is under way: its answer decides.
    if (look != looks)
        return;
    answered = look;
    if (loaded.image.isValid())
    {
        if (loaded.image != imageView.getImage())
            imageView.setImage(loaded.image);
        imageView.setVisible(true);
    }
    else
    {
        imageView.setVisible(false);
        if (loaded.refusal.isNotEmpty())
            logoRefused(loaded.refusal);
    }
    repaint();
}

void CambrelLogo::OnTaskEnded(const CambrelSFTPClient::Task& task, bool failed)
{
    // The client reports the end of its other tasks here as well, log downloads among them, so
    // kind and both paths must match.
    if (! fetchPending || task.kind != pendingFetch.kind || task.first != pendingFetch.first
        || task.second != pendingFetch.second)
        return;
    fetchPending = false;
    UpdateImage();
    // A logo the fetch stopped at the preview's size bound is there, only too large: say so.
    if (failed && task.error == logoPicture::tooLarge(logoName))
        logoRefused(task.error);
    else if (failed)
        logoMissing();
}

void CambrelLogo::paint(juce::Graphics& g)
{
    if (imageView.isVisible())
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 6.0f);
    // The inset is a fifth of the width on all sides: 200 by 100 leaves a box of 120 by 20. At a
    // height of 60 the box would be -20 high, hence the clamp to 0.
    if (placeholder != nullptr)
        placeholder->drawWithin(g, { 0.2f * w, 0.2f * w, std::max(0.6f * w, 0.0f), std::max(h - 0.4f * w, 0.0f) },
                                juce::RectanglePlacement::centred, 1.0f);
}

void CambrelLogo::resized()
{
    imageView.setBounds(getLocalBounds());
}
