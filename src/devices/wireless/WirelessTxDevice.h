// What every wireless transmitter has on top of the wireless base: the recording format
// (command 6), a one-byte switch written with command 7, the RFID read over report 15, and the
// report-1 command that makes it present its storage as a USB mass-storage volume.
#pragma once

#include "devices/wireless/WirelessDevice.h"
#include "session/ValueInstances.h"

class WirelessTxDevice : public WirelessDevice
{
public:
    // One byte per recording switch on the wire.
    enum class RecordingModeType : int
    {
        off = 0,
        always = 1,
        backup = 2,
        manual = 3 // started with the transmitter's button
    };

    static constexpr int rfidReportLength = 62;

    WirelessTxDevice(HidDevices& hidDevices, SyncMode syncMode);
    ~WirelessTxDevice() override;

    // Written with command 7; never read back.
    Property_Base<bool> commandSevenFlag { false };
    // 0 compressed, 1 uncompressed (command 6).
    DeviceValue<std::uint8_t> recordingFormat;
    // Read only (report 15).
    DeviceValue<std::uint32_t> rfid;

    void Refresh() override;

    // Stops polling, then sends the storage-mode command.
    virtual bool SendStorageMode(bool storageMode);
    // For a caller that writes the storage-mode command itself, off the message thread: stops
    // polling as SendStorageMode does and gives the device to write to, or -1 when the command is
    // not for this transmitter now (a professional transmitter in its charge case).
    int PrepareStorageModeCommand();
    virtual bool GetRecordingFormat(std::uint8_t& format);
    virtual bool SetRecordingFormat(std::uint8_t format);
    virtual void SetCommandSevenFlag(int value);

    // Report 1, 8 bytes [81, flag ? 0 : 1, 0 x 6]; with the flag set the transmitter presents its
    // storage as a mass-storage volume. Nothing is awaited: true when the report was written.
    static bool SendStorageModeCommand(int deviceId, HidDevices& hidDevices, bool storageMode);
    // Report 15, 62 bytes [0, 1, 0 x 60]; the answer has 'A' in byte 1 and the RFID in bytes 3-6
    // (little-endian). `value` is written only on success; `end`, when given, gets how the
    // exchange ended.
    static bool ReadRfid(int deviceId, HidDevices& hidDevices, std::uint32_t& value,
                         platform::Clock& clock = platform::systemClock(), wireless::ExchangeEnd* end = nullptr);

protected:
    // Whether the transmitter takes the storage-mode command now.
    virtual bool TakesStorageModeCommand() const { return true; }

private:
    // The format the last refresh read (message thread); -1 before the first.
    int lastReadFormat = -1;
};

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(WirelessTxDevice::RecordingModeType)
