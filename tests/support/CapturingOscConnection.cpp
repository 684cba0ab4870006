/*
 * Turns captured messages into text, one string each with a type tag before each known value, so
 * that a test can compare them. A blob shows only its size.
 */
#include "support/CapturingOscConnection.h"

#include <sstream>

namespace tessiv::test {

std::string describe(const juce::OSCMessage& m)
{
    auto line = m.getAddressPattern().toString();
    for (const auto& a : m)
    {
        line << " ";
        if (a.isInt32())
            line << "i:" << a.getInt32();
        else if (a.isFloat32())
            {
            // A stream's default of six significant digits makes 0.1f read `0.1` and 30.0f read
            // `30`.
            std::ostringstream number;
            number << a.getFloat32();
            line << "f:" << number.str();
        }
        else if (a.isString())
            line << "s:'" << a.getString() << "'";
        else if (a.isBlob())
            line << "b:" << (int) a.getBlob().getSize();
        else
            line << "?";
    }
    return line.toStdString();
}

std::vector<std::string> CapturingOscConnection::lines() const
{
    std::vector<std::string> out;
    for (const auto& m : sent)
        out.push_back(describe(m));
    return out;
}

std::vector<std::string> CapturingOscConnection::take()
{
    // Rendered before the clear, which empties what this reads.
    auto out = lines();
    sent.clear();
    return out;
}

} // namespace tessiv::test
