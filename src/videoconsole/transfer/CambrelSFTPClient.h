// File transfer with the video console over SFTP.
// Stand-in: the file-transfer issue adds the client thread and its task queue. What is here is
// what the device object sets: the switch, the host, the login name and the show folder.
#pragma once

#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

#include <mutex>

class CambrelSFTPClient
{
public:
    CambrelSFTPClient() = default;
    virtual ~CambrelSFTPClient() = default;

    CambrelSFTPClient(const CambrelSFTPClient&) = delete;
    CambrelSFTPClient& operator=(const CambrelSFTPClient&) = delete;

    Property_Base<bool> enabled { false };
    // Read by the client's thread, hence the lock.
    Property_Base<std::recursive_mutex, juce::String> host;
    Property_Base<std::recursive_mutex, juce::String> accountName;
    Property_Base<std::recursive_mutex, juce::String> showFolder;
};
