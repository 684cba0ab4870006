#include "ui/videoconsole/MediaLibraryPanel.h"

#include "ui/videoconsole/CambrelFont.h"

MediaLibraryPanel::MediaLibraryPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, CambrelDialogues& d,
                                     ApplicationSettings& a)
    : target(t.get()), session(s), dialogues(d), settings(a)
{
}

MediaLibraryPanel::~MediaLibraryPanel() = default;

void MediaLibraryPanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff2c2c2c));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    g.setColour(juce::Colour(0xff878787));
    g.setFont(makeCambrelFont(18.0f));
    g.drawText("MEDIA", getLocalBounds().removeFromTop(60), juce::Justification::centred);
}
