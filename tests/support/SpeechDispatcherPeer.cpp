#include "support/SpeechDispatcherPeer.h"

#include "support/MessageLoop.h"

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessiv::test {

namespace {

constexpr const char* binary = "/usr/bin/speech-dispatcher";
constexpr const char* genericModule = "/usr/lib/speech-dispatcher-modules/sd_generic";

bool acceptsConnections(const juce::String& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto p = path.toStdString();
    if (p.size() >= sizeof(address.sun_path))
        return false;
    p.copy(address.sun_path, p.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

juce::StringArray logLines(const juce::File& logs)
{
    juce::StringArray lines;
    for (const auto& f : logs.findChildFiles(juce::File::findFiles, false, "speech-dispatcher*.log"))
        lines.addLines(f.loadFileAsString());
    return lines;
}

} // namespace

SpeechDispatcherPeer::SpeechDispatcherPeer(const juce::File& f) : folder(f)
{
    folder.getChildFile("modules").createDirectory();
    folder.getChildFile("speechd.conf")
        .replaceWithText("CommunicationMethod \"unix_socket\"\n"
                         "Timeout 0\n"
                         // The module writes a file and plays nothing; its audio output is never opened.
                         "AudioOutputMethod \"libao\"\n"
                         "DefaultModule recorder\n"
                         "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n");
    // The generic module puts the text into $DATA, quoted for the shell.
    folder.getChildFile("modules/recorder.conf")
        .replaceWithText("GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> "
                         + folder.getChildFile("spoken.txt").getFullPathName() + "\"\n"
                         "AddVoice \"en\" \"MALE1\" \"recorder\"\n"
                         "DefaultVoice \"recorder\"\n"
                         "GenericLanguage \"en\" \"en\" \"utf-8\"\n");
}

SpeechDispatcherPeer::~SpeechDispatcherPeer()
{
    stop();
}

bool SpeechDispatcherPeer::installed()
{
    return ToolProcess::installed(binary) && ToolProcess::installed(genericModule);
}

bool SpeechDispatcherPeer::start()
{
    stop();
    // Each run logs into a folder of its own: a new service starts its log afresh.
    const auto logs = folder.getChildFile("log-" + juce::String(++runs));
    logs.createDirectory();
    // What it says before its log is open goes to a file of its own.
    process = std::make_unique<ToolProcess>(std::vector<std::string> {
        "/bin/sh", "-c", "log=$1; shift; exec \"$@\" 2>>\"$log\"", "sh",
        logs.getChildFile("stderr.txt").getFullPathName().toStdString(), binary, "--run-single", "--log-level", "5", "--communication-method", "unix_socket", "--socket-path",
        socketPath().toStdString(), "--config-dir", folder.getFullPathName().toStdString(), "--log-dir",
        logs.getFullPathName().toStdString(), "--pid-file", folder.getChildFile("speechd.pid").getFullPathName().toStdString(),
        "--timeout", "0" });
    if (! process->started())
        return false;
    return pumpUntil([this] { return acceptsConnections(socketPath()); }, 30000);
}

void SpeechDispatcherPeer::stop()
{
    if (process == nullptr)
        return;
    // speech-dispatcher can hang in its own shut-down when the signal comes just after its start
    // (it waits for a module that has gone): one still running after the guard's time is killed.
    process->signal(SIGTERM);
    process->endWithin(10000);
    process.reset();
    // Not File::deleteFile, which takes a socket for a folder.
    ::unlink(socketPath().toRawUTF8());
}

std::vector<SpeechDispatcherPeer::Message> SpeechDispatcherPeer::queued() const
{
    static const juce::StringArray priorities { "", "important", "message", "text", "notification", "progress" };
    std::vector<Message> got;
    for (int run = 1; run <= runs; ++run)
        for (const auto& line : logLines(folder.getChildFile("log-" + juce::String(run))))
        {
            // "Queueing message |<text>| with priority <n>"
            const int at = line.indexOf("Queueing message |");
            const int end = line.lastIndexOf("| with priority ");
            if (at < 0 || end < at)
                continue;
            const int p = line.substring(end + 16).getIntValue();
            got.push_back({ line.substring(at + 18, end), juce::isPositiveAndBelow(p, priorities.size()) ? priorities[p] : "?" });
        }
    return got;
}

juce::StringArray SpeechDispatcherPeer::clients() const
{
    juce::StringArray got;
    for (int run = 1; run <= runs; ++run)
        for (const auto& line : logLines(folder.getChildFile("log-" + juce::String(run))))
            if (const int at = line.indexOf("SET SELF CLIENT_NAME \""); at >= 0)
                got.add(line.substring(at + 22).upToLastOccurrenceOf("\"", false, false));
    return got;
}

juce::StringArray SpeechDispatcherPeer::spoken() const
{
    juce::StringArray lines;
    lines.addLines(folder.getChildFile("spoken.txt").loadFileAsString());
    lines.removeEmptyStrings();
    return lines;
}

} // namespace tessiv::test
