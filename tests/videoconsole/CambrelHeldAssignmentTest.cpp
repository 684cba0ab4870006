// Held assignments of scenes, media buttons and overlays: each changed member notifies at once,
// in the record's order, and the record's onChange once at the end.
#include "videoconsole/model/CambrelInfo.h"
#include "videoconsole/remote/HoldableOnChange.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The order in which members and the record's onChange were heard.
struct HeardLog
{
    // Declared ahead of connections, so it is destroyed after them: the slots that write here are
    // cut off before the vector goes away.
    std::vector<std::string> events;
    // Each entry disconnects its slot when destroyed, so listening ends with the log.
    std::vector<sigslot::scoped_connection> connections;

    // Works for any member with a changed signal. The slot drops the new value and records just
    // the name, which it holds as its own copy, so a temporary string may be passed. It also
    // captures this: a log must stay where it is once it listens.
    template <typename P>
    void listen(P& property, std::string name)
    {
        connections.emplace_back(property.changed.connect([this, name](const auto&) { events.push_back(name); }));
    }

    // The record's notifier has no name of its own here, so it is logged as "onChange". Being a
    // plain function, this overload wins over the template for a HoldableOnChange.
    void listen(HoldableOnChange& notifier)
    {
        connections.emplace_back(notifier.signal.connect([this] { events.push_back("onChange"); }));
    }
};

// Gives a transform that differs from a default one in a single number, enough to make a transform
// member count as changed.
CambrelInfo::TransformInfo shiftedBy(int x)
{
    CambrelInfo::TransformInfo t;
    t.rect3.setX(x);
    return t;
}

// Hooks up every member the scene tests expect, in all layers, so a notification from a layer that
// should stay silent shows up as an extra event. The order of the calls here doesn't shape the
// log: events are appended as the signals fire. The names must match the strings the tests build,
// such as "layer4.source".
void listenToScene(HeardLog& log, CambrelInfo::Scene& s)
{
    log.listen(s.name, "name");
    log.listen(s.layout, "layout");
    for (size_t k = 0; k < s.layers.size(); ++k)
    {
        const auto n = "layer" + std::to_string(k) + ".";
        auto& l = s.layers[k];
        log.listen(l.layerIndex, n + "layerIndex");
        log.listen(l.name, n + "name");
        log.listen(l.transform, n + "transform");
        log.listen(l.transformHold, n + "transformHold");
        log.listen(l.source, n + "source");
    }
    log.listen(s.borderEnable, "borderEnable");
    log.listen(s.borderSize, "borderSize");
    log.listen(s.borderColour, "borderColour");
    log.listen(s.borderHold, "borderHold");
    log.listen(*s.onChange);
}

} // namespace

TEST(CambrelHeldAssignment, SceneNotifiesEachChangeInOrderAndOnChangeOnceAfterTheLast)
{
    CambrelInfo::Scene source, target;
    source.name.set("Interview");
    source.layout.set(4);
    // Three layers with gaps between them: the others keep their defaults and must not notify.
    // Each value set on the source has to differ from what a fresh scene holds, or its event would
    // be missing below.
    for (int k : { 1, 4, 9 })
    {
        auto& l = source.layers[(size_t) k];
        l.layerIndex.set(k);
        l.name.set("cam");
        l.transform.set(shiftedBy(k));
        l.transformHold.set(true);
        l.source.set({ MultiLayerSource::Type::videoInput, k, {} });
    }
    source.borderEnable.set(true);
    source.borderSize.set(6);
    source.borderColour.set(juce::Colours::red);
    source.borderHold.set(true);

    // Only the target is listened to, so filling the source leaves no trace in the log.
    HeardLog log;
    listenToScene(log, target);
    assignWithSingleNotify(target, source);

    std::vector<std::string> expected { "name", "layout" };
    // Layer by layer, not member by member: all five members of layer 1 come before the first of
    // layer 4. With 2 events before the layers, 15 from them and 5 after, the log must hold
    // exactly 22.
    for (int k : { 1, 4, 9 })
        for (const char* m : { "layerIndex", "name", "transform", "transformHold", "source" })
            expected.push_back("layer" + std::to_string(k) + "." + m);
    for (const char* m : { "borderEnable", "borderSize", "borderColour", "borderHold", "onChange" })
        expected.push_back(m);
    EXPECT_EQ(log.events, expected);
    EXPECT_FALSE(target.onChange->held());

    // Equal values: no member notifies, the record still does once.
    log.events.clear();
    // The plain assignment operator has to keep the same rule as the named function. The
    // connections are still in place; just the recorded events were cleared.
    target = source;
    EXPECT_EQ(log.events, (std::vector<std::string> { "onChange" }));
}

TEST(CambrelHeldAssignment, ALayerSourceDifferingOnlyInItsTextCountsAsChanged)
{
    CambrelInfo::Scene source, target;
    // Set before the log listens, so this change is not recorded. Type and number equal the
    // source's, and the texts differ in one capital, so a comparison that skipped the text or
    // ignored case would miss the change.
    target.layers[2].source.set({ MultiLayerSource::Type::mediaFile, 1, "intro.mp4" });
    source.layers[2].source.set({ MultiLayerSource::Type::mediaFile, 1, "Intro.mp4" });
    HeardLog log;
    listenToScene(log, target);
    assignWithSingleNotify(target, source);
    EXPECT_EQ(log.events, (std::vector<std::string> { "layer2.source", "onChange" }));
    EXPECT_EQ(target.layers[2].source.get().text, "Intro.mp4");
}

TEST(CambrelHeldAssignment, MediaButtonsAndOverlaysFollowTheirRecordOrder)
{
    CambrelInfo::MediaScene media, mediaTarget;
    media.name.set("Intro");
    media.file_path.set("intro.mp4");
    media.media_in_start.set(0.1f);
    media.media_in_end.set(0.2f);
    media.media_out_start.set(0.8f);
    media.media_out_end.set(0.9f);
    media.press_mode.set(ZoppaPad::PressModeType(1));
    media.replay.set(true);
    media.next_scene_type.set({ 3, 2 });
    media.envelopeHold.set(true);
    HeardLog mediaLog;
    mediaLog.listen(mediaTarget.name, "name");
    mediaLog.listen(mediaTarget.file_path, "file_path");
    mediaLog.listen(mediaTarget.media_in_start, "media_in_start");
    mediaLog.listen(mediaTarget.media_in_end, "media_in_end");
    mediaLog.listen(mediaTarget.media_out_start, "media_out_start");
    mediaLog.listen(mediaTarget.media_out_end, "media_out_end");
    mediaLog.listen(mediaTarget.press_mode, "press_mode");
    mediaLog.listen(mediaTarget.replay, "replay");
    mediaLog.listen(mediaTarget.next_scene_type, "next_scene_type");
    mediaLog.listen(mediaTarget.envelopeHold, "envelopeHold");
    mediaLog.listen(*mediaTarget.onChange);
    // The returned reference must be the target itself, hence the comparison of addresses.
    EXPECT_EQ(&assignWithSingleNotifySmall(mediaTarget, media), &mediaTarget);
    EXPECT_EQ(mediaLog.events,
              (std::vector<std::string> { "name", "file_path", "media_in_start", "media_in_end", "media_out_start",
                                          "media_out_end", "press_mode", "replay", "next_scene_type", "envelopeHold",
                                          "onChange" }));

    CambrelInfo::OverlayScene overlay, overlayTarget;
    overlay.name.set("Logo");
    overlay.file_path.set("logo.png");
    overlay.transform.set(shiftedBy(40));
    // The expected "transition" event relies on a fresh overlay not already holding false.
    overlay.transition.set(false);
    overlay.transitionTime.set(250);
    overlay.transformHold.set(true);
    HeardLog overlayLog;
    overlayLog.listen(overlayTarget.name, "name");
    overlayLog.listen(overlayTarget.file_path, "file_path");
    overlayLog.listen(overlayTarget.transform, "transform");
    overlayLog.listen(overlayTarget.transition, "transition");
    overlayLog.listen(overlayTarget.transitionTime, "transitionTime");
    overlayLog.listen(overlayTarget.transformHold, "transformHold");
    overlayLog.listen(*overlayTarget.onChange);
    EXPECT_EQ(&assignOverlaySceneWithSingleNotify(overlayTarget, overlay), &overlayTarget);
    EXPECT_EQ(overlayLog.events,
              (std::vector<std::string> { "name", "file_path", "transform", "transition", "transitionTime",
                                          "transformHold", "onChange" }));
}

// A hold taken by the caller does not survive an assignment inside it: the assignment lets
// onChange out while outer is still in scope, and later changes are no longer held back.
TEST(CambrelHeldAssignment, AnAssignmentEndsTheCallersHold)
{
    CambrelInfo::Scene source, target;
    source.borderSize.set(9);
    HeardLog log;
    log.listen(*target.onChange);
    {
        HoldableOnChange::Hold outer(*target.onChange, false);
        assignWithSingleNotify(target, source);
        EXPECT_EQ(log.events, (std::vector<std::string> { "onChange" }));
        EXPECT_FALSE(target.onChange->held()) << "the hold is a flag, not a count";
        // Goes from the assigned 9 to 10 with outer still alive, and is heard at once as the
        // second event.
        target.borderSize.set(10);
        EXPECT_EQ(log.events.size(), 2u);
    }
    // The end of outer's scope adds no third event.
    EXPECT_EQ(log.events.size(), 2u);
}

// The exception leaves the assignment midway, yet the hold must be released on the way out, or the
// record would stay silent from then on.
TEST(CambrelHeldAssignment, AListenerThatThrowsStillEndsTheHoldWithOneNotification)
{
    CambrelInfo::Scene source, target;
    source.name.set("Wide");
    // The border size comes after the name in the record's order, so the throw from the name's
    // listener happens before it is copied.
    source.borderSize.set(5);
    HeardLog log;
    // The name is not logged here, so the single expected event is the record's own.
    log.listen(*target.onChange);
    sigslot::scoped_connection thrower = target.name.changed.connect([](const juce::String&) {
        throw std::runtime_error("page failed");
    });
    EXPECT_THROW(assignWithSingleNotify(target, source), std::runtime_error);
    EXPECT_EQ(log.events, (std::vector<std::string> { "onChange" }));
    EXPECT_FALSE(target.onChange->held());
    // 2 is what a fresh scene holds; a 5 here would mean the assignment went on after the
    // exception.
    EXPECT_EQ(target.borderSize.get(), 2) << "members after the failure keep their values";
}
