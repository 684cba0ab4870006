// Our OSC encoding against liblo's own tools, over UDP on 127.0.0.1: oscdump prints what we
// send, and we decode what oscsend sends.
#include "transport/OscCodec.h"

#include "support/ToolProcess.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

using tessiv::test::encodeOsc;
using Tool = tessiv::test::ToolProcess;

// Sends the same two packets over and over while collecting the output of oscdump, then searches
// that text for the expected lines. Repeated lines do no harm, because a single match is enough.
TEST(OscLiblo, OscdumpPrintsWhatWeEncode)
{
    if (! Tool::installed("/usr/bin/oscdump"))
        GTEST_SKIP() << "liblo-tools is not installed";
    const int port = Tool::freeUdpPort();
    Tool dump({ "/usr/bin/oscdump", "-L", std::to_string(port) });
    ASSERT_TRUE(dump.started());

    const std::uint8_t bytes[] { 1, 2, 3 };
    // One argument of each kind under test, int32, float, string and blob, which gives the type
    // tags "ifsb" looked for below.
    const auto message = encodeOsc(juce::OSCMessage("/tessiv/test", 42, 1.5f, juce::String("hello world"),
                                                 juce::MemoryBlock(bytes, sizeof(bytes))));
    juce::OSCBundle bundle;
    bundle.addElement(juce::OSCMessage("/in/bundle", -7));
    const auto bundled = encodeOsc(bundle);

    juce::DatagramSocket sender;
    std::string printed;
    // oscdump may take a moment to bind its port: send again until it has printed both. The
    // limit (30 s) only tells a tool that starts late on a busy machine from one that never does.
    for (int attempt = 0; attempt < 300; ++attempt)
    {
        sender.write("127.0.0.1", port, message.getData(), (int) message.getSize());
        sender.write("127.0.0.1", port, bundled.getData(), (int) bundled.getSize());
        // Output is appended because a line may arrive split over two reads. The read also paces
        // the loop: 300 turns of up to 100 ms make the 30 s.
        printed += dump.read(100);
        if (printed.find("/in/bundle") != std::string::npos && printed.find("/tessiv/test") != std::string::npos)
            break;
    }
    EXPECT_NE(printed.find("/tessiv/test ifsb 42 1.500000 \"hello world\" [3b 0x1 0x2 0x3]"), std::string::npos)
        << printed;
    // The message inside the bundle is printed as a line of its own, so its address and value are
    // enough to find it.
    EXPECT_NE(printed.find("/in/bundle i -7"), std::string::npos) << printed;
}

TEST(OscLiblo, WeDecodeWhatOscsendSends)
{
    if (! Tool::installed("/usr/bin/oscsend"))
        GTEST_SKIP() << "liblo-tools is not installed";
    juce::DatagramSocket receiver;
    // Port 0 lets the system choose a free one. Binding before oscsend starts matters: the
    // datagram then waits in the socket, even if the tool has already exited.
    ASSERT_TRUE(receiver.bindToPort(0, "127.0.0.1"));
    const auto port = std::to_string(receiver.getBoundPort());

    struct Case
    {
        std::vector<std::string> args;
        // A plain function pointer, so the lambdas below can't capture anything.
        void (*check)(const juce::OSCMessage&);
    };
    const std::vector<Case> cases {
        { { "/from/liblo", "ifs", "7", "2.5", "two words" },
          [](const juce::OSCMessage& m)
          {
              EXPECT_EQ(m.getAddressPattern().toString(), "/from/liblo");
              // A failed ASSERT leaves only this lambda, which is enough to keep the indexing
              // below within the arguments.
              ASSERT_EQ(m.size(), 3);
              EXPECT_EQ(m[0].getInt32(), 7);
              // 2.5 and -0.125 are exact in binary, so comparing for equality is sound.
              EXPECT_EQ(m[1].getFloat32(), 2.5f);
              EXPECT_EQ(m[2].getString(), "two words");
          } },
        { { "/empty" },
          [](const juce::OSCMessage& m)
          {
              EXPECT_EQ(m.getAddressPattern().toString(), "/empty");
              EXPECT_EQ(m.size(), 0);
          } },
        { { "/negative", "if", "-2147483648", "-0.125" },
          [](const juce::OSCMessage& m)
          {
              // The lowest int32, where a slip in sign or width would show.
              EXPECT_EQ(m[0].getInt32(), std::numeric_limits<std::int32_t>::min());
              EXPECT_EQ(m[1].getFloat32(), -0.125f);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> argv { "/usr/bin/oscsend", "127.0.0.1", port };
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Tool send(argv);
        ASSERT_TRUE(send.started());
        EXPECT_EQ(send.wait(), 0);
        // 1 means ready, 0 a time-out and -1 an error.
        ASSERT_EQ(receiver.waitUntilReady(true, 5000), 1);
        char buf[2048];
        const int n = receiver.read(buf, sizeof(buf), false);
        // Rules out an error's negative count before the cast to an unsigned size.
        ASSERT_GT(n, 0);
        const auto element = Osc::readPacket(buf, (std::size_t) n);
        ASSERT_TRUE(element.isMessage());
        c.check(element.getMessage());
    }
}
