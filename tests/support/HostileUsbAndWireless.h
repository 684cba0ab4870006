// The hostile-device kit of the USB microphones and the wireless systems: the simulated devices
// (SimulatedUsbMicrophone, SimulatedWirelessDevice) made to answer what a broken or hostile
// device sends, over their whole answer set, before the application connects or while a page is
// shown.
//
// A plan rewrites the data of the answers to gets (what the device reports; its echo and 'A'
// stay, so the answer is taken as the device's): every data byte one hostile byte, every four
// bytes one hostile 32-bit word (the integers of HostileValues.h and the float bit patterns of
// NaN and the infinities), a hostile text's UTF-8 bytes, or the answer cut short or made
// malformed (HostileValues.h's answers). Since every byte of the data is hostile, each field of
// each answer gets the value: codes past every enumeration, indices past every array (a preset's
// index, a knob's number), battery levels past 100, names with control characters.
//
//     auto& mic = app.plug<SimulatedUsbMicrophone>(...);
//     hostile::answerHostile(mic, plan);                       // every get
//     hostile::answerHostile(rx, plan, { 9, 24 });             // only report 9's command 24
//     ...
//     EXPECT_EQ(hostile::writesTo(rx), baseline);               // nothing without a gesture
//
// Sets are answered as usual: what the application writes is logged by the device
// (`writesTo`), for a test's check that nothing went out without a gesture.
#pragma once

#include "support/HostileValues.h"
#include "support/SimulatedUsbMicrophone.h"
#include "support/SimulatedWirelessDevice.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessiv::test::hostile {

// How an answer is rewritten: `data` rewrites the bytes from 2 on (an answer of the usual length
// stays so); `whole` rewrites the whole answer (short and malformed ones).
struct AnswerPlan
{
    std::string name;
    std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t> answer)> rewrite;
};

// Hostile bytes, words and texts in every data byte; answers cut to 1, 2 and 3 bytes and to one
// byte short; the malformed answers of HostileValues.h with the device's echo in byte 0.
const std::vector<AnswerPlan>& answerPlans();
// The plans that leave the answer's length and its 'A' alone (hostile values, not broken answers).
std::vector<AnswerPlan> valuePlans();

// Which gets a plan answers: all of them, or those of one report id, or of one command on it.
struct Gets
{
    std::optional<std::uint8_t> reportId;
    std::optional<std::uint8_t> command;
};

// From now on the device answers the gets `which` names with `plan`; the others as usual.
void answerHostile(SimulatedWirelessDevice& device, const AnswerPlan& plan, Gets which = {});
void answerHostile(SimulatedUsbMicrophone& device, const AnswerPlan& plan, Gets which = {});
// And back to its usual answers.
void answerNormally(SimulatedWirelessDevice& device);
void answerNormally(SimulatedUsbMicrophone& device);

// Whether a request is a get (a request the device answers with what it holds), per protocol:
// wireless report 9 [c, 1, ...], report 1's reads (66, 85 and the checks' 54, 56, 118, 119),
// report 15 [0, 1]; USB command reports [c, 1, ...], the float-mode report 2 and the processing
// reads (sub-commands 1 and 3).
bool isGet(const SimulatedWirelessDevice& device, std::uint8_t reportId, const std::vector<std::uint8_t>& request);
bool isGet(const SimulatedUsbMicrophone& device, std::uint8_t reportId, const std::vector<std::uint8_t>& request);

// Every request that is not a get, as [report id, bytes...] trimmed to `bytes` request bytes:
// what the application wrote to the device.
std::vector<std::vector<std::uint8_t>> writesTo(const SimulatedWirelessDevice& device, std::size_t bytes = 4);
std::vector<std::vector<std::uint8_t>> writesTo(const SimulatedUsbMicrophone& device, std::size_t bytes = 4);
// The gets the device was asked, as (report id, command), each once, in order of first asking.
// Writes as a failure message shows them: "[b0 b1 ...] [..] ", or "none".
std::string writesText(const std::vector<std::vector<std::uint8_t>>& writes);

std::vector<std::pair<std::uint8_t, std::uint8_t>> getsAsked(const SimulatedWirelessDevice& device);
std::vector<std::pair<std::uint8_t, std::uint8_t>> getsAsked(const SimulatedUsbMicrophone& device);

// The product ids each family's simulator speaks, named for a failure's message.
struct Product
{
    std::string name;
    std::uint16_t productId;
};
// Every USB microphone and interface model.
const std::vector<Product>& usbMicrophones();
// The entry, small, second-generation and professional wireless systems' receivers and
// transmitters (the third generation is built with the professional models).
const std::vector<Product>& wirelessDevices();

} // namespace tessiv::test::hostile
