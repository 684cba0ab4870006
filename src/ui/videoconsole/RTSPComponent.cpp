/*
 * Plays a console's RTSP stream: a background thread opens it and decodes pictures into a slot
 * that holds one, and Render takes the newest from there, uploads its three planes as textures and
 * draws them. The component starts and stops the thread as `shown` and the target change, and
 * leaves the drawing rectangle in numbers that Render reads. InitialiseGL, Render and ReleaseGL
 * need the OpenGL context to be current, with InitialiseGL before the first picture can be drawn.
 * Frames change hands by pointer, so whoever holds one last has to free it.
 */
#include "ui/videoconsole/RTSPComponent.h"

#include "platform/UrlLauncher.h"
#include "session/Session.h"
#include "ui/videoconsole/CambrelFont.h"
#include "videoconsole/preview/CambrelPreviewAddress.h"

#include <juce_opengl/juce_opengl.h>

#include <cstdio>
#include <cstring>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

using namespace juce::gl;

// ---- The stream --------------------------------------------------------------------------

RTSPComponent::StreamingThread::StreamingThread(platform::Clock& c, int p)
    : juce::Thread("CambrelRTSPStreaming"), clock(c), port(p), packet(av_packet_alloc())
{
    CambrelPreview::installLogFilter();
}

RTSPComponent::StreamingThread::~StreamingThread()
{
    // The thread has to end first, since run() uses the packet and fills the slot that are freed
    // next.
    stopThread(stopWaitMs);
    av_packet_free(&packet);
    av_frame_free(&latestFrame);
}

void RTSPComponent::StreamingThread::SetHost(const juce::String& address)
{
    // The host is set by the component and read by the streaming thread, so both go through this
    // lock, and GetHost hands out a copy made under it.
    std::lock_guard<std::mutex> l(hostLock);
    host = address;
}

juce::String RTSPComponent::StreamingThread::GetHost() const
{
    std::lock_guard<std::mutex> l(hostLock);
    return host;
}

// Hands the waiting picture over to the caller, who must free it with av_frame_free. With nothing
// new it returns null and leaves `range` as it was, so Render goes on with the range of the
// picture it already has.
AVFrame* RTSPComponent::StreamingThread::TakePicture(bool& range)
{
    std::lock_guard<std::mutex> l(frameLock);
    if (! newFrame)
        return nullptr;
    newFrame = false;
    range = latestFullRange;
    // Emptying the slot keeps the streaming thread from freeing a picture that now belongs to the
    // caller.
    return std::exchange(latestFrame, nullptr);
}

// FFmpeg asks this while it waits on the network, and a 1 makes the waiting call give up. A stop
// request therefore ends a blocked read without waiting for data. The time budget covers opening
// and probing; once `decoding` is set, a quiet stream may wait as long as it likes.
int RTSPComponent::StreamingThread::Interrupted(void* opaque)
{
    auto* self = static_cast<StreamingThread*>(opaque);
    const auto now = self->clock.nowMs();
    self->lastAskedMs = now;
    if (self->threadShouldExit())
        return 1;
    if (self->decoding)
        return 0;
    return now - self->openStartedMs > openBudgetMs ? 1 : 0;
}

// Gives the index of the first video stream, or -1 when there is none.
int RTSPComponent::StreamingThread::firstVideoStream(const AVFormatContext& input)
{
    for (unsigned i = 0; i < input.nb_streams; ++i)
    {
        const AVStream* stream = input.streams[i];
        if (stream != nullptr && stream->codecpar != nullptr && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            return (int) i;
    }
    return -1;
}

void RTSPComponent::StreamingThread::run()
{
    // The same thread object serves one run after another, so what the last run left in these
    // flags is cleared before anything can fail. Render stays black until both are true again.
    decoding = false;
    pictureCame = false;
    ++runs;
    const auto url = CambrelPreview::streamUrl(GetHost(), port);
    if (! url)
        return;
    // The context is allocated here, not by avformat_open_input, because that call already blocks
    // on the network and has to find the interrupt callback in place. The budget's start time is
    // set before it for the same reason.
    AVFormatContext* input = avformat_alloc_context();
    if (input == nullptr)
        return;
    input->interrupt_callback.callback = &StreamingThread::Interrupted;
    input->interrupt_callback.opaque = this;
    openStartedMs = clock.nowMs();
    // The probe bounds, for a stream whose description does not name its codec (below).
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "probesize", probeBytes, 0);
    av_dict_set_int(&options, "analyzeduration", probeDurationUs, 0);
    // Over UDP a datagram lost on the way costs its picture, concealed from its neighbours: the
    // packets come in the RTSP connection itself when the console offers that, and over UDP when
    // it refuses.
    av_dict_set(&options, "rtsp_flags", "prefer_tcp", 0);
    const int opened = avformat_open_input(&input, url->c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, which stays ours to
    // free whether the open succeeded or not.
    av_dict_free(&options);
    if (opened != 0)
    {
        // A failed open has already freed the context and set `input` to null, which makes this
        // call do nothing.
        avformat_close_input(&input);
        return;
    }

    // The console's answer to the open describes its streams: the video's codec, and its
    // parameter sets with it. The decoder needs no more and takes the picture's size from the
    // stream. FFmpeg's probe would read half a second of pictures on top, only to guess the frame
    // rate and the decoder's delay, which the picture does not use. It runs only for a stream
    // whose description names no codec, within the open budget.
    int streamIndex = firstVideoStream(*input);
    // The search is repeated after the probe, which may have found streams or codecs that were not
    // known before. A failed probe gives -1: the decoder is then not opened, and the run goes
    // straight to closing the input.
    if (streamIndex < 0 || input->streams[streamIndex]->codecpar->codec_id == AV_CODEC_ID_NONE)
        streamIndex = avformat_find_stream_info(input, nullptr) >= 0 ? firstVideoStream(*input) : -1;
    // The first video stream only: later ones are not tried.
    if (streamIndex >= 0)
    {
        packet->pts = 0;
        packet->dts = 0;
        decoder.Open(*input->streams[streamIndex]->codecpar);
    }

    if (decoder.IsOpen())
    {
        // Set before the first read, because it lifts the open budget in Interrupted; otherwise
        // the stream would be cut off once that budget had passed.
        decoding = true;
        const auto intoSlot = [this](AVFrame* picture, bool range) {
            {
                std::lock_guard<std::mutex> l(frameLock);
                // A picture that Render has not taken yet is dropped for the newer one: if two are
                // decoded between two drawings, the first is freed here and the second is shown.
                // On an empty slot this does nothing.
                av_frame_free(&latestFrame);
                latestFrame = picture;
                latestFullRange = range;
                newFrame = true;
            }
            // Set after the slot is filled, so a Render that sees it finds the run's first picture
            // waiting and does not draw the last run's textures.
            pictureCame = true;
            ++pictures;
        };
        while (! threadShouldExit())
        {
            // A negative result is the end of the stream, an error or an interrupted read. Each
            // ends the run, and the thread stays stopped until OnTargetChanged starts it again.
            if (av_read_frame(input, packet) < 0)
                break;
            // A read that the stop cut short can hand over part of a picture: it is not decoded.
            if (threadShouldExit())
            {
                av_packet_unref(packet);
                break;
            }
            bool failed = false;
            // Packets of other streams, such as sound, are read and dropped.
            if (packet->stream_index == streamIndex)
            {
                failed = ! decoder.Decode(*packet, intoSlot);
                damagedPictures = decoder.damagedPictures();
            }
            // The one packet is used for every read, so its data is released on each way round the
            // loop, also after a failed decode.
            av_packet_unref(packet);
            if (failed)
                break;
            juce::Thread::sleep(1);
        }
        // Render turns black from here on, before the decoder is closed.
        decoding = false;
        // The decoder outlives the run. Left open, it would pass the IsOpen() check of a next run
        // that finds no video stream.
        decoder.Close();
    }
    av_read_pause(input);
    avformat_close_input(&input);
}

// ---- The component -------------------------------------------------------------------------

namespace {

// The session's own clock if its options carry one, otherwise the system's.
platform::Clock& clockOf(Session& session)
{
    auto* clock = session.GetOptions().clock;
    return clock != nullptr ? *clock : platform::systemClock();
}

} // namespace

RTSPComponent::RTSPComponent(Session& s, Property_Base<BaseSessionInfo::UID>& target, Property_Base<bool>& gl)
    : session(s), targetDevice(target), openGLSupported(gl),
      thread(std::make_unique<StreamingThread>(clockOf(s), s.GetOptions().cambrelPreviewPort))
{
    const auto font = makeCambrelFont(23.0f);
    notice.setText(juce::translate("MISSING OPENGL SUPPORT"), juce::dontSendNotification);
    notice.setFont(font);
    notice.setColour(juce::Label::textColourId, juce::Colours::white);
    notice.setJustificationType(juce::Justification::centred);
    // The link opens through the application's launcher, which hands only web addresses on.
    helpLink.setButtonText(juce::translate("TROUBLESHOOT HELP"));
    helpLink.setFont(font.withStyle(juce::Font::underlined), false, juce::Justification::centred);
    helpLink.setColour(juce::HyperlinkButton::textColourId, juce::Colours::white);
    helpLink.onClick = [] { platform::urlLauncher().open(troubleshootingAddress); };
    addChildComponent(notice);
    addChildComponent(helpLink);
    openGLConnection = openGLSupported.changed.connect([this](bool supported) {
        notice.setVisible(! supported);
        helpLink.setVisible(! supported);
        repaint();
    });
    shownConnection = shown.changed.connect(&RTSPComponent::OnShownChanged, this);
}

RTSPComponent::~RTSPComponent()
{
    // Disconnected first, so that a change of target cannot start the thread again while it is
    // being stopped.
    targetConnection.disconnect();
    stopTimer();
    thread->stopThread(stopWaitMs);
}

// The target is followed only while the component is shown. Dropping the old connection first
// keeps a repeated `true` from connecting twice. Showing handles the present target at once, since
// the signal reports later changes; hiding goes through the same path as losing the device.
void RTSPComponent::OnShownChanged(bool isShown)
{
    targetConnection.disconnect();
    if (isShown)
    {
        targetConnection = targetDevice.changed.connect(&RTSPComponent::OnTargetChanged, this);
        OnTargetChanged(targetDevice.get());
    }
    else
    {
        OnTargetChanged(BaseSessionInfo::noDevice);
    }
    setVisible(isShown);
}

void RTSPComponent::OnTargetChanged(BaseSessionInfo::UID uid)
{
    if (uid == BaseSessionInfo::noDevice)
    {
        stopTimer();
        // Waits for the run to end; Interrupted lets go of a blocked network call as soon as the
        // stop is asked for.
        thread->stopThread(stopWaitMs);
        return;
    }
    if (uid.type != BaseSessionInfo::Cambrel || session.cambrelDevices == nullptr)
        return;
    const auto info = session.cambrelDevices->GetDeviceInfo((int) uid.id);
    // An unknown console or a simulator gets no stream (and a running one goes on).
    if (! info || info->simulator)
        return;
    // Moving a parent or the window, or a new display scale, need not call resized(), so the
    // drawing rectangle is worked out again twice a second.
    startTimer(500);
    UpdateViewport();
    // The host has to be in place before the thread starts, as run() reads it once, at its
    // beginning.
    if (thread->GetHost() != info->address)
        thread->SetHost(info->address);
    // A running stream keeps the address it started with.
    thread->startThread();
}

void RTSPComponent::paint(juce::Graphics& g)
{
    // The picture comes from OpenGL, under the components' painting: the area stays clear for
    // it. Without OpenGL it is black behind the notice.
    if (! openGLSupported.get())
        g.fillAll(juce::Colours::black);
}

void RTSPComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    // The notice and the link form a block 100 high, centred: in a height of 400 the notice covers
    // 150 to 180 and the link 215 to 250.
    notice.setBounds(0, (h - 100) / 2, w, 30);
    helpLink.setBounds(0, (h - 100) / 2 + 65, w, 35);
    UpdateViewport();
}

void RTSPComponent::timerCallback()
{
    UpdateViewport();
}

void RTSPComponent::UpdateViewport()
{
    auto* top = getTopLevelComponent();
    // A component that is its own top level has no parent to convert to, so its local bounds serve
    // as they are.
    const auto bounds = top == this ? getLocalBounds() : top->getLocalArea(this, getLocalBounds());
    double scale = 1.0;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds()))
        scale = display->scale;
    const auto v = PreviewGeometry::viewportOf(bounds, top->getHeight(), scale);
    viewportX = v.x;
    viewportY = v.y;
    viewportWidth = v.width;
    viewportHeight = v.height;
}

// Gives Render the numbers last stored by UpdateViewport, so that drawing asks no component for
// its bounds.
PreviewGeometry::Viewport RTSPComponent::GetViewport() const
{
    return { viewportX.load(), viewportY.load(), viewportWidth.load(), viewportHeight.load() };
}

// ---- Drawing -----------------------------------------------------------------------------

namespace {

// The four corners come from gl_VertexID, so no vertex buffer is needed, but the draw call must be
// a triangle strip of exactly four vertices. The texture's v runs against y: the bottom left
// corner (-1, -1) reads (0, 1), the picture's last row, because pictures are stored from the top
// row down.
constexpr const char* vertexSource = R"(#version 150 core
out vec2 v_coord;
void main()
{
    const vec2 positions[4] = vec2[4](vec2(-1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, -1.0), vec2(1.0, 1.0));
    const vec2 coords[4] = vec2[4](vec2(0.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(1.0, 0.0));
    v_coord = coords[gl_VertexID];
    gl_Position = vec4(positions[gl_VertexID], 0.0, 1.0);
}
)";

// BT.709; limited-range pictures are expanded to full range, full-range ones taken as they are.
constexpr const char* fragmentSource = R"(#version 150 core
uniform sampler2D y_tex;
uniform sampler2D u_tex;
uniform sampler2D v_tex;
uniform float full_range;
in vec2 v_coord;
out vec4 fragcolor;
void main()
{
    float sy = mix(255.0 / (235.0 - 16.0), 1.0, full_range);
    float sc = mix(255.0 / (240.0 - 16.0), 1.0, full_range);
    vec3 yuv = vec3(texture(y_tex, v_coord).r, texture(u_tex, v_coord).r, texture(v_tex, v_coord).r)
             + vec3(mix(-0.0625, 0.0, full_range), -0.5, -0.5);
    fragcolor = vec4(dot(yuv, vec3(sy, 0.0, 1.5748 * sc)),
                     dot(yuv, vec3(sy, -0.1873 * sc, -0.4681 * sc)),
                     dot(yuv, vec3(sy, 1.8556 * sc, 0.0)),
                     1.0);
}
)";

} // namespace

// Returns the shader, which the caller must delete, or 0 on failure; OpenGL gives no shader the
// name 0, so callers can test for it.
std::uint32_t compileShader(const char* source, std::uint32_t type)
{
    const GLuint shader = glCreateShader(type);
    const GLint length = (GLint) std::strlen(source);
    glShaderSource(shader, 1, &source, &length);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return shader;
    std::fputs("failed to compile shader\n", stdout);
    glDeleteShader(shader);
    return 0;
}

// Each early return leaves `glSetUp` unset and keeps what was created so far in the members, where
// ReleaseGL finds and deletes it.
void RTSPComponent::InitialiseGL()
{
    for (auto& texture : textures)
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // OpenGL's default minifying filter expects mipmaps, and without them the texture would
        // count as incomplete and not show the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Size 0 makes Render allocate storage for the new textures at the first picture; sizes kept
    // from an earlier context would send it to glTexSubImage2D on textures that have none.
    for (int i = 0; i < 3; ++i)
        textureWidths[i] = textureHeights[i] = 0;
    vertexShader = compileShader(vertexSource, GL_VERTEX_SHADER);
    if (vertexShader == 0)
        return;
    fragmentShader = compileShader(fragmentSource, GL_FRAGMENT_SHADER);
    if (fragmentShader == 0)
        return;
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return;
    // Locations exist only once the program is linked, and the names must match the uniforms in
    // fragmentSource.
    samplerLocations[0] = glGetUniformLocation(program, "y_tex");
    samplerLocations[1] = glGetUniformLocation(program, "u_tex");
    samplerLocations[2] = glGetUniformLocation(program, "v_tex");
    fullRangeLocation = glGetUniformLocation(program, "full_range");
    // A core profile draws nothing without a vertex array bound, even though this one holds no
    // attributes.
    glGenVertexArrays(1, &vertexArray);
    glSetUp = vertexArray != 0;
}

void RTSPComponent::Render()
{
    const auto v = GetViewport();
    if (v.width == 0 || v.height == 0)
        return;
    glViewport(v.x, v.y, v.width, v.height);
    ++renders;
    // Until the run's first picture the textures hold none, or the last run's: black.
    if (thread->threadShouldExit() || ! thread->decoding || ! thread->pictureCame || ! IsGLReady())
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    // Without a new picture the textures keep the last one, and it is drawn again.
    if (AVFrame* picture = thread->TakePicture(fullRange))
    {
        // The planes are read where the decoder left them, a row length of their stride.
        for (int plane = 0; plane < 3; ++plane)
        {
            // The colour planes have half the size, rounded up: 1920 x 1080 gives 960 x 540, and
            // an odd width of 1919 also gives 960.
            const int w = plane == 0 ? picture->width : (picture->width + 1) / 2;
            const int h = plane == 0 ? picture->height : (picture->height + 1) / 2;
            glActiveTexture((GLenum) (GL_TEXTURE0 + plane));
            glBindTexture(GL_TEXTURE_2D, textures[plane]);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // A decoder may pad its rows, so the stride can exceed the width. It is in bytes and
            // the row length in pixels, which agree here at one byte a pixel.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, picture->linesize[plane]);
            // Storage is allocated anew only when the plane's size changes; otherwise the picture
            // is written into the texture that is there.
            if (w != textureWidths[plane] || h != textureHeights[plane])
            {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, picture->data[plane]);
                textureWidths[plane] = w;
                textureHeights[plane] = h;
            }
            else
            {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE, picture->data[plane]);
            }
        }
        // The uploads have copied the planes by now, so the frame can go.
        av_frame_free(&picture);
    }
    glUseProgram(program);
    glDisable(GL_DEPTH_TEST);
    for (int plane = 0; plane < 3; ++plane)
    {
        glActiveTexture((GLenum) (GL_TEXTURE0 + plane));
        glBindTexture(GL_TEXTURE_2D, textures[plane]);
        glUniform1i(samplerLocations[plane], plane);
    }
    glUniform1f(fullRangeLocation, fullRange ? 1.0f : 0.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // glClear does not keep to the viewport: it also clears the surface around the picture, here
    // to transparent.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counting down leaves texture unit 0 the active one, as other drawing in the context usually
    // expects.
    for (int plane = 2; plane >= 0; --plane)
    {
        glActiveTexture((GLenum) (GL_TEXTURE0 + plane));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    // Left set, this stride would skew later texture uploads in the same context.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Works after a complete, partial or missing InitialiseGL: names that are 0 are passed over, and
// each is set back to 0, so a second call deletes nothing twice and InitialiseGL can run again.
void RTSPComponent::ReleaseGL()
{
    glSetUp = false;
    for (auto* shader : { &vertexShader, &fragmentShader })
        if (*shader != 0)
        {
            // A shader still attached to the program is only marked here and goes when the program
            // is deleted below.
            glDeleteShader(*shader);
            *shader = 0;
        }
    if (program != 0)
        glDeleteProgram(std::exchange(program, 0u));
    if (vertexArray != 0)
        glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
    for (auto& texture : textures)
        if (texture != 0)
        {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
    // OpenGL ignores a uniform set at location -1.
    for (auto& location : samplerLocations)
        location = -1;
    fullRangeLocation = -1;
}
