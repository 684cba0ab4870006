/*
 * Decides whether a published version is offered and then drives its update, one step per time
 * slice. The constructor compares versions and starts the thread only when the update is wanted;
 * StartUpdate then adds this object as the thread's client. useTimeSlice picks the step from
 * `state`, and a step names its successor through Move, so a cancel made in the meantime survives.
 * Errors lead to the failed step, which drops the download, while the cancel step removes both
 * folders of the run.
 */
#include "update/TessivAppUpdater.h"

#include "platform/PrivateFiles.h"
#include "update/AppArchive.h"
#include "update/UpdateTables.h"

#include <sys/stat.h>

namespace {

juce::File userDataFolder()
{
    // An unset or relative value fails the test for an absolute path and gives way to .local/share
    // in the home folder.
    const auto data = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    if (juce::File::isAbsolutePath(data))
        return juce::File(data);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
}

bool isPlainFile(const juce::File& f)
{
    struct stat st {};
    // lstat does not follow links, so a link to a regular file is refused. A missing file or an
    // empty path gives false as well, which lets callers pass an empty name.
    return ::lstat(f.getFullPathName().toRawUTF8(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TessivAppUpdater::TessivAppUpdater(const juce::String& text, const juce::String& skip, Options o)
    : QuorAppUpdater(text,
                     { UpdateTables::appManifestKey, platformKey, UpdateTables::appMainChannelKey,
                       UpdateTables::appVersionKey, UpdateTables::appDownloadKey },
                     "App Update Thread", std::move(o)),
      skipVersion(skip)
{
    const bool upToDate = IsAppUpToDate();
    // No skipped version becomes 0.0.0. With no published version `availableVersion` is 0.0.0 too,
    // the two compare equal and nothing is offered.
    const auto skipped = skipVersion.isEmpty() ? FirmwareVersion {} : ParseVersion(skipVersion);
    updateWanted = IsUpdateWanted(availableVersion, skipped, upToDate);
    if (! updateWanted)
        return;
    if (manifest.isObject())
        appUpdateDownloadUrl = "https://" + ManifestDownloadAddress();
    updateThread.startThread(juce::Thread::Priority::normal);
}

TessivAppUpdater::~TessivAppUpdater()
{
    // Needed here although the base destructor does it too: useTimeSlice uses members of this
    // class, which are gone by the time the base destructor runs.
    updateThread.removeAllClients();
}

bool TessivAppUpdater::IsAppUpToDate() const
{
    // With own version 2.0.65, a published 2.0.65 or 2.0.64 counts as up to date and 2.0.66 does
    // not.
    return availableVersion.isKnown() && ! (availableVersion > ParseVersion(ownVersion));
}

juce::String TessivAppUpdater::getDownloadFile()
{
    if (downloadFolder == juce::File())
        return {};
    return downloadFolder.getChildFile("Tessiv Linux v" + formatVersion(availableVersion) + ".zip").getFullPathName();
}

juce::String TessivAppUpdater::getExtractedFile()
{
    if (unpackFolder == juce::File() || firstEntry.isEmpty())
        return {};
    return unpackFolder.getFullPathName() + "/" + firstEntry;
}

juce::File TessivAppUpdater::UnpackFolder() const
{
    const auto base = options.dataFolder != juce::File() ? options.dataFolder : userDataFolder().getChildFile("QUOR/Tessiv");
    return base.getChildFile(formatVersion(availableVersion));
}

int TessivAppUpdater::useTimeSlice()
{
    // Unsigned subtraction stays right when the 32-bit clock wraps: from 4294967000 to 200 it
    // gives 496. The time runs from the start of the download, and again from checkDownload, so
    // the download has one limit as a whole. It is looked at between steps and does not interrupt
    // one.
    if (Now() - stepStartMs >= watchdogMs)
        for (int s = state.load(); s >= startDownload && s <= open;)
            if (Move(s, failed))
                break;
    // The downloading step is left out because it posts a finer value from the bytes received.
    if (state != idle && state != downloading)
        UpdateProgress();

    // Read once per slice: a step set below is handled on the next call, 500 ms later.
    switch (state.load())
    {
    case startDownload:
    case downloading:
        DownloadUpdateFile();
        break;
    case checkDownload:
        stepStartMs = Now();
        Move(checkDownload, isPlainFile(juce::File(getDownloadFile())) ? unpack : failed);
        break;
    case unpack:
        Unpack();
        break;
    case open:
        Open();
        break;
    case cancel:
        progress.set(-1.0);
        // If something could not be removed the run ends through failed, which tries the download
        // folder once more.
        Move(cancel, RemoveRunFiles() ? done : failed);
        break;
    case failed:
        // The download is of no further use; a complete unpack stays for the user.
        if (downloadFolder != juce::File())
            downloadFolder.deleteRecursively(false);
        downloadFolder = juce::File();
        StateDone();
        break;
    case done:
        StateDone();
        break;
    default:
        break;
    }
    return stepMs;
}

void TessivAppUpdater::Unpack()
{
    // A name left from an earlier run must not pass for this archive's first entry.
    firstEntry.clear();
    const int fd = platform::openPrivateFile(juce::File(getDownloadFile()));
    if (fd < 0)
    {
        Move(unpack, failed);
        return;
    }
    std::unique_ptr<juce::InputStream> archive = std::make_unique<platform::FileDescriptorInputStream>(fd);
    if (options.archiveStream)
        archive = options.archiveStream(std::move(archive));
    // The zip reader takes ownership of the stream, hence the release.
    juce::ZipFile zip(archive.release(), true);
    // The archive is checked before any folder is made, so a refused one leaves nothing in the
    // data folder.
    const auto plan = AppArchive::Check(zip);
    if (! plan.ok())
    {
        Move(unpack, failed);
        return;
    }
    // A new, empty folder of our own: never one that holds anything already.
    const auto folder = UnpackFolder();
    // The parent is made first because mkdir creates a single level. mkdir also fails when the
    // name exists, so a folder already there for this version ends the run as failed.
    if (platform::makePrivateFolder(folder.getParentDirectory()).isNotEmpty()
        || ::mkdir(folder.getFullPathName().toRawUTF8(), 0700) != 0)
    {
        Move(unpack, failed);
        return;
    }
    // Recorded only after mkdir succeeded, so the clean-up never removes a folder this run did not
    // make.
    unpackFolder = folder;
    if (AppArchive::Unpack(zip, plan, folder).isNotEmpty())
    {
        // Nothing half unpacked is left behind.
        folder.deleteRecursively(false);
        unpackFolder = juce::File();
        Move(unpack, failed);
        return;
    }
    // When the first entry is a folder the name stays empty, getExtractedFile returns nothing and
    // the run fails below.
    if (! plan.entries.front().folder)
        firstEntry = plan.entries.front().path;
    // A cancel made meanwhile stays, and its step removes what was unpacked.
    Move(unpack, isPlainFile(juce::File(getExtractedFile())) ? open : failed);
}

void TessivAppUpdater::Open()
{
    const auto file = getExtractedFile();
    // Checked again, because a slice's pause lies between the unpack step and this one and the
    // file may have changed.
    if (file.isEmpty() || ! isPlainFile(juce::File(file)))
    {
        Move(open, failed);
        return;
    }
    // Past this point a cancel comes too late: the installer is handed on. A cancel made
    // before it wins, and nothing is opened.
    if (! Move(open, done))
        return;
    // The state is already done while the opener runs, so Cancel finds it outside its range.
    const auto result = runner.run({ options.opener.toStdString(), file.toStdString() });
    if (result.started && result.exitCode == 0)
        return;

    // Without an opener the unpacked version is of no use, and a folder left behind would
    // refuse every later try of this version: it goes, and the user is told why.
    juce::Logger::writeToLog("Update: " + options.opener + " "
                             + (result.started ? "ended with " + juce::String(result.exitCode) : juce::String("could not be started"))
                             + " for " + file);
    if (unpackFolder != juce::File())
        unpackFolder.deleteRecursively(false);
    if (! unpackFolder.exists())
        unpackFolder = juce::File();
    SetFailureMessage(juce::translate("Tessiv VERSION was downloaded, but its installer could not be opened "
                                      "(OPENER did not open it). Make sure xdg-utils is installed and that a "
                                      "program is set to open it, then try the update again.")
                          .replace("VERSION", formatVersion(availableVersion))
                          .replace("OPENER", options.opener));
    // A plain store is enough, since Cancel leaves done alone. The message is set before it, so it
    // is in place when the failed step posts the end of the run.
    state = failed;
}
