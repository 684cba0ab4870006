/*
 * Runs a Python RTSP peer as a child process for one test and leaves a text in `why` when any step
 * of the start fails. The constructor checks the packages, settles the port, starts the script and
 * blocks until the port listens. A late stream also gets a temporary status file, which the
 * constructor polls for "ready"; elsewhere a set `status` is what marks the stream as late.
 */
#include "support/RtspTestServer.h"

#include <csignal>

namespace tessiv::test {

juce::String RtspTestServer::missingPackages()
{
    juce::ChildProcess check;
    // The script exits with 3 when a GStreamer element is missing, and a failed import also ends
    // it with a nonzero code, so one test on the exit code covers both.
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

namespace {

juce::StringArray statusLines(const juce::File& status)
{
    juce::StringArray lines;
    // A prompt stream has a default File here and so gives no lines.
    if (status != juce::File())
        status.readLines(lines);
    lines.removeEmptyStrings();
    return lines;
}

} // namespace

RtspTestServer::RtspTestServer(const juce::String& u, const juce::String& s, const juce::String& source, int wantedPort,
                               Start start)
    : user(u), secret(s)
{
    // On this early return no process exists and the port stays 0, so startStream() answers false.
    why = missingPackages();
    if (why.isNotEmpty())
        return;
    listenPort = wantedPort != 0 ? wantedPort : freePort();
    const auto script = juce::File(TESSIV_TEST_SOURCE_DIR).getChildFile("support/peers/rtsp_server.py");
    juce::StringArray command { python, script.getFullPathName() };
    if (start == Start::late)
    {
        status = juce::File::createTempFile(".rtsp-status");
        command.addArray({ "--late", status.getFullPathName() });
    }
    command.addArray({ juce::String(listenPort), user, secret, source });
    process = std::make_unique<ChildProcess>(command);
    if (! waitUntilListening(listenPort, *process, 60000))
    {
        why = "the RTSP peer did not listen on 127.0.0.1:" + juce::String(listenPort);
        return;
    }
    // A late stream is ready once the peer's own client has taken its first picture (the peer's
    // own start-up, not a timer of the code under test).
    for (int waited = 0; start == Start::late && ! statusLines(status).contains("ready"); waited += 10)
    {
        // `waited` adds up the 10 ms sleeps, so this gives up after about 6000 polls, or at once
        // when the peer has exited.
        if (waited >= 60000 || ! process->isRunning())
        {
            why = "the RTSP peer's late stream did not get ready";
            return;
        }
        juce::Thread::sleep(10);
    }
}

RtspTestServer::~RtspTestServer()
{
    // The process object goes first, then the status file its peer was given.
    process.reset();
    if (status != juce::File())
        status.deleteFile();
}

juce::String RtspTestServer::lateStatus() const
{
    return statusLines(status).joinIntoString(", ");
}

bool RtspTestServer::startStream()
{
    return status != juce::File() && process != nullptr && process->signal(SIGUSR1);
}

juce::String RtspTestServer::url() const
{
    return "rtsp://" + user + ":" + secret + "@127.0.0.1:" + juce::String(listenPort) + "/";
}

} // namespace tessiv::test
