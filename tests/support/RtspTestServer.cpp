#include "support/RtspTestServer.h"

namespace tessiv::test {

juce::String RtspTestServer::missingPackages()
{
    juce::ChildProcess check;
    const juce::StringArray command { python, "-c",
                                      "import gi; gi.require_version('GstRtspServer', '1.0');"
                                      "from gi.repository import Gst, GstRtspServer; Gst.init(None);"
                                      "import sys; sys.exit(0 if Gst.ElementFactory.find('h264parse') and "
                                      "Gst.ElementFactory.find('rtph264pay') else 3)" };
    if (! check.start(command) || ! check.waitForProcessToFinish(60000) || check.getExitCode() != 0)
        return "the RTSP peer needs python3-gi, gir1.2-gst-rtsp-server-1.0, gstreamer1.0-rtsp and "
               "gstreamer1.0-plugins-good and -bad (scripts/packages.txt)";
    if (! juce::File("/usr/bin/ffmpeg").existsAsFile())
        return "the RTSP peer needs ffmpeg";
    return {};
}

RtspTestServer::RtspTestServer(const juce::String& u, const juce::String& s, const juce::String& source, int wantedPort)
    : user(u), secret(s)
{
    why = missingPackages();
    if (why.isNotEmpty())
        return;
    listenPort = wantedPort != 0 ? wantedPort : freePort();
    const auto script = juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("support/peers/rtsp_server.py");
    process = std::make_unique<ChildProcess>(
        juce::StringArray { python, script.getFullPathName(), juce::String(listenPort), user, secret, source });
    if (! waitUntilListening(listenPort, *process, 60000))
        why = "the RTSP peer did not listen on 127.0.0.1:" + juce::String(listenPort);
}

juce::String RtspTestServer::url() const
{
    return "rtsp://" + user + ":" + secret + "@127.0.0.1:" + juce::String(listenPort) + "/";
}

} // namespace tessiv::test
