// The video console's live picture in the scene builder.
//
// While the component is shown and its target is a video console that discovery has found (and
// that is not a simulator), its thread "CambrelRTSPStreaming" fetches the console's RTSP stream
// with FFmpeg, decodes the first video stream and leaves the newest picture in a one-picture
// slot, which the scene builder's OpenGL thread takes out and draws (Render). The open (and a
// probe, for a stream whose description names no codec) gets `openBudgetMs` on the session's
// clock; once the console has answered, the decoder waits for the stream's pictures, however late
// they come, and only a stop ends a read. The picture is black until the run's first picture.
// The thread ends on any failure, when the open outlasts its budget, when the console ends the
// stream, or when the component is hidden or its target changes to the empty UID; nothing
// restarts it but the next show or change of target. Nothing of a failure is shown but the black
// picture.
//
// Pictures in the slot are 8-bit planar 4:2:0 (limited or full range, as `fullRange` says), as
// PreviewDecoder makes them. The RTP packets come interleaved in the RTSP connection when the
// console offers that, over UDP only when it does not: a datagram lost on the way would cost
// its picture.
// The stream's address is built only from the discovered numeric address
// (CambrelPreviewAddress.h), and FFmpeg's log passes a filter that takes the account out.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/PreviewGeometry.h"
#include "videoconsole/preview/PreviewDecoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct AVFormatContext;
struct AVFrame;
struct AVPacket;
class Session;

class RTSPComponent : public juce::Component, private juce::Timer
{
public:
    static constexpr int openBudgetMs = 2000;
    // What the probe of a stream whose description names no codec may read: bytes, and
    // microseconds of stream, well inside the open budget.
    static constexpr std::int64_t probeBytes = 1 << 20;
    static constexpr std::int64_t probeDurationUs = 500000;
    static constexpr int stopWaitMs = 1000;

    class StreamingThread : public juce::Thread
    {
    public:
        explicit StreamingThread(platform::Clock& clock, int port);
        ~StreamingThread() override;

        void run() override;

        // The console's address, as discovery has it; read once by each run.
        void SetHost(const juce::String& address);
        juce::String GetHost() const;

        // Takes the newest picture out of the slot: the caller owns it (av_frame_free) and
        // `fullRange` says its range. Null when no new picture has come since the last take.
        AVFrame* TakePicture(bool& fullRange);

        std::atomic<bool> decoding { false };
        // Whether this run has put a picture into the slot.
        std::atomic<bool> pictureCame { false };
        std::atomic<std::int64_t> openStartedMs { 0 };
        // The clock's time when FFmpeg last asked, in a blocking step, whether to go on (for
        // the tests).
        std::atomic<std::int64_t> lastAskedMs { -1 };
        // Pictures put into the slot since the thread was built, and runs begun (for the tests
        // and the benchmark).
        std::atomic<int> pictures { 0 };
        std::atomic<int> runs { 0 };
        // Pictures of those that the decoder found damaged or concealed.
        std::atomic<int> damagedPictures { 0 };

    private:
        static int Interrupted(void* self);
        // The index of the first video stream, or -1.
        static int firstVideoStream(const AVFormatContext& input);

        platform::Clock& clock;
        const int port;
        mutable std::mutex hostLock;
        juce::String host;
        std::mutex frameLock;
        bool newFrame = false;
        AVFrame* latestFrame = nullptr;
        bool latestFullRange = false;
        AVPacket* packet = nullptr;
        PreviewDecoder decoder;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StreamingThread)
    };

    // The page explaining the graphics the picture needs.
    static constexpr const char* troubleshootingAddress = "https://help.quor.example/cambrel-opengl";

    RTSPComponent(Session& session, Property_Base<BaseSessionInfo::UID>& targetDevice,
                  Property_Base<bool>& openGLSupported);
    ~RTSPComponent() override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);

    void paint(juce::Graphics&) override;
    void resized() override;

    // OpenGL thread, with the scene builder's context current: the textures, shaders, program
    // and vertex array; one frame of the picture; their release.
    void InitialiseGL();
    void Render();
    void ReleaseGL();
    // Whether InitialiseGL has made the program and vertex array (and ReleaseGL not yet
    // released them).
    bool IsGLReady() const { return glSetUp; }
    // Frames Render has drawn (for the tests).
    std::atomic<int> renders { 0 };

    PreviewGeometry::Viewport GetViewport() const;
    // The viewport from where the component is now (message thread).
    void UpdateViewport();

    Property_Base<bool> shown { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& targetDevice;
    Property_Base<bool>& openGLSupported;
    juce::Label notice;
    juce::HyperlinkButton helpLink;
    const std::unique_ptr<StreamingThread> thread;

private:
    void timerCallback() override;

    // OpenGL object names (0: none) and uniform locations (-1: none).
    std::uint32_t vertexShader = 0, fragmentShader = 0, program = 0, vertexArray = 0;
    std::uint32_t textures[3] = { 0, 0, 0 };
    int samplerLocations[3] = { -1, -1, -1 };
    int fullRangeLocation = -1;
    bool fullRange = false;
    // Whether each texture has storage of the picture's size yet (OpenGL thread).
    int textureWidths[3] = { 0, 0, 0 }, textureHeights[3] = { 0, 0, 0 };
    std::atomic<bool> glSetUp { false };

    std::atomic<int> viewportX { 0 }, viewportY { 0 }, viewportWidth { 0 }, viewportHeight { 0 };
    sigslot::scoped_connection shownConnection;
    sigslot::scoped_connection targetConnection;
    sigslot::scoped_connection openGLConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RTSPComponent)
};

// Compiles one shader of the current context; 0 when it does not compile.
std::uint32_t compileShader(const char* source, std::uint32_t type);
