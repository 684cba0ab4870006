// The video console's live picture served on 127.0.0.1 for one test: GStreamer's RTSP server
// (Debian's python3 with python3-gi and gir1.2-gst-rtsp-server-1.0, support/peers/rtsp_server.py)
// serving "/" with a basic account, fed by Debian's ffmpeg from a lavfi source; at once, or (Start::late)
// with its pictures held back until startStream(), as a console's that answers at once and sends its
// first pictures later.
#pragma once

#include "support/NginxTestServer.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace tessiv::test {

class RtspTestServer
{
public:
    static constexpr const char* python = "/usr/bin/python3";

    enum class Start
    {
        prompt,
        // A client is answered at once and gets no picture until startStream().
        late
    };

    // `port` 0: a free one.
    RtspTestServer(const juce::String& user, const juce::String& secret,
                   const juce::String& lavfiSource = "testsrc2=size=320x240:rate=30", int port = 0,
                   Start start = Start::prompt);
    ~RtspTestServer();

    // Empty when the server is listening; else why it is not (missing packages included).
    juce::String problem() const { return why; }
    int port() const { return listenPort; }
    // The stream's address with the account it serves.
    juce::String url() const;

    // A late stream's status lines so far, joined with commas (for a failure's message).
    juce::String lateStatus() const;
    // Starts a late stream's pictures, from the encoder's next key picture; false when the peer
    // has gone or its stream is not late.
    bool startStream();

    // Why the peer cannot run on this machine, or empty.
    static juce::String missingPackages();

private:
    int listenPort = 0;
    juce::String user, secret;
    std::unique_ptr<ChildProcess> process;
    // A late stream's status lines (peers/rtsp_server.py).
    juce::File status;
    juce::String why;
};

} // namespace tessiv::test
