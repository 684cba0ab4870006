// The video console's live picture served on 127.0.0.1 for one test: GStreamer's RTSP server
// (Debian's python3 with python3-gi and gir1.2-gst-rtsp-server-1.0, support/peers/rtsp_server.py)
// serving "/" with a basic account, fed by Debian's ffmpeg from a lavfi source.
#pragma once

#include "support/NginxTestServer.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace tessiv::test {

class RtspTestServer
{
public:
    static constexpr const char* python = "/usr/bin/python3";

    // `port` 0: a free one.
    RtspTestServer(const juce::String& user, const juce::String& secret,
                   const juce::String& lavfiSource = "testsrc2=size=320x240:rate=30", int port = 0);

    // Empty when the server is listening; else why it is not (missing packages included).
    juce::String problem() const { return why; }
    int port() const { return listenPort; }
    // The stream's address with the account it serves.
    juce::String url() const;

    // Why the peer cannot run on this machine, or empty.
    static juce::String missingPackages();

private:
    int listenPort = 0;
    juce::String user, secret;
    std::unique_ptr<ChildProcess> process;
    juce::String why;
};

} // namespace tessiv::test
