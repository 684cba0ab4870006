// A folder of a mounted volume, held open by its descriptor.
//
// Every name is looked up directly inside the folder, one component at a time: a name is a plain
// file name (no separator, not "." or ".."), and a link is never followed. A link where a folder
// or a file is expected is refused; deleting removes a link itself, never what it points to.
// Folders opened from a volume's root stay on the root's file system: a folder on another device
// (something mounted inside the volume) is neither opened nor emptied. Once a folder is open,
// renaming or swapping what lies above it cannot carry anything done through it elsewhere.
#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

class VolumeFolder
{
public:
    // A regular file of a volume folder, open by its descriptor.
    class File
    {
    public:
        File() = default;
        ~File();
        File(File&& other) noexcept;
        File& operator=(File&& other) noexcept;

        bool isOpen() const { return fd >= 0; }
        // The file's length when it was opened.
        juce::int64 size() const { return length; }
        // Reads up to `bytes`; fewer only at the end of the file, -1 on an error.
        int read(void* into, int bytes);
        // Writes all of `bytes`; false when any of it could not be written.
        bool write(const void* from, size_t bytes);
        // Writes the file through to its disk.
        bool sync();
        // False when closing reported an error (a delayed write that failed).
        bool close();

    private:
        friend class VolumeFolder;
        File(int descriptor, juce::int64 length);
        int fd = -1;
        juce::int64 length = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(File)
    };

    enum class Entry
    {
        Missing,
        RegularFile,
        Folder,
        Link,
        Other
    };

    VolumeFolder() = default;
    ~VolumeFolder();
    VolumeFolder(VolumeFolder&& other) noexcept;
    VolumeFolder& operator=(VolumeFolder&& other) noexcept;

    // Opens the root of a volume, an absolute path whose last component is not a link. The rest of
    // the path is trusted: it is where the volume is mounted.
    static VolumeFolder openRoot(const juce::String& absolutePath);

    bool isValid() const { return fd >= 0; }

    // True for a name that can be looked up inside a folder: not empty, not "." or "..", no "/"
    // and no NUL, at most 255 bytes.
    static bool isEntryName(const juce::String& name);

    Entry entry(const juce::String& name) const;
    // A folder inside this one; made first when `create` is set and it does not exist.
    VolumeFolder openFolder(const juce::String& name, bool create) const;
    // Opens a regular file for reading.
    File openFile(const juce::String& name) const;
    // Makes a new file for writing; fails when anything of that name exists.
    File createFile(const juce::String& name) const;
    // Moves an entry of this folder into `target` under `newName`, replacing a file of that name.
    bool move(const juce::String& name, const VolumeFolder& target, const juce::String& newName) const;
    // Deletes an entry and, for a folder, everything inside it. True when it is gone, also when
    // it was never there.
    bool remove(const juce::String& name) const;
    // Deletes every entry but those named in `keep`. True when all of them are gone.
    bool removeAllBut(const juce::StringArray& keep) const;
    // Writes the folder's entries through to its disk.
    bool sync() const;

    // How deep `remove` goes into nested folders before it gives up.
    static constexpr int maxDepth = 32;

private:
    VolumeFolder(int descriptor, dev_t device);

    int fd = -1;
    dev_t device = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VolumeFolder)
};
