#include "ui/videoconsole/CambrelSystemArtwork.h"

#include "ui/videoconsole/CambrelArtwork.h"

namespace cambrelSystemArtwork {

using cambrelArtwork::fromSvg;

std::unique_ptr<juce::Drawable> wifiSymbol()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="26" viewBox="0 0 37 26">
<path d="M18.5 0C11.3 0 4.8 2.8 0 7.4L2.6 10C6.7 6.1 12.3 3.7 18.5 3.7C24.7 3.7 30.3 6.1 34.4 10L37 7.4C32.2 2.8 25.7 0 18.5 0Z" fill="#000000"/>
<path d="M18.5 7.6C13.4 7.6 8.8 9.6 5.4 12.8L8 15.4C10.7 12.9 14.4 11.3 18.5 11.3C22.6 11.3 26.3 12.9 29 15.4L31.6 12.8C28.2 9.6 23.6 7.6 18.5 7.6Z" fill="#000000"/>
<path d="M18.5 15.2C15.5 15.2 12.8 16.4 10.8 18.2L13.4 20.8C14.7 19.6 16.5 18.9 18.5 18.9C20.5 18.9 22.3 19.6 23.6 20.8L26.2 18.2C24.2 16.4 21.5 15.2 18.5 15.2Z" fill="#000000"/>
<circle cx="18.5" cy="23.4" r="2.6" fill="#000000"/></svg>)");
}

std::unique_ptr<juce::Drawable> cross()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="19" viewBox="0 0 19 19">
<path d="M3.2 1.1L9.5 7.4L15.8 1.1C16.4 0.5 17.3 0.5 17.9 1.1C18.5 1.7 18.5 2.6 17.9 3.2L11.6 9.5L17.9 15.8C18.5 16.4 18.5 17.3 17.9 17.9C17.3 18.5 16.4 18.5 15.8 17.9L9.5 11.6L3.2 17.9C2.6 18.5 1.7 18.5 1.1 17.9C0.5 17.3 0.5 16.4 1.1 15.8L7.4 9.5L1.1 3.2C0.5 2.6 0.5 1.7 1.1 1.1C1.7 0.5 2.6 0.5 3.2 1.1Z" fill="#D12A2A"/></svg>)");
}

std::unique_ptr<juce::Drawable> portSymbol()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="28" viewBox="0 0 33 28">
<path d="M0 0H33V22H25V28H8V22H0ZM3 3V19H11V25H22V19H30V3ZM7 6H10V12H7ZM12 6H15V12H12ZM18 6H21V12H18ZM23 6H26V12H23Z" fill="#000000" fill-rule="evenodd"/></svg>)");
}

std::unique_ptr<juce::Drawable> cablePlug()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="77" height="23" viewBox="0 0 77 23">
<rect x="0" y="9" width="40" height="5" rx="2.5" fill="#000000"/>
<path d="M40 3H62V20H40Z" fill="#000000"/>
<path d="M62 5H77V18H62ZM65 8V11H68V8ZM70 8V11H73V8Z" fill="#000000" fill-rule="evenodd"/></svg>)");
}

std::unique_ptr<juce::Drawable> lock()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="17" viewBox="0 0 13 17">
<path d="M6.5 0C3.9 0 2 2 2 4.5V7H3.8V4.5C3.8 3 5 1.8 6.5 1.8C8 1.8 9.2 3 9.2 4.5V7H11V4.5C11 2 9.1 0 6.5 0Z" fill="#FFFFFF"/>
<rect x="0" y="7" width="13" height="10" rx="1.5" fill="#FFFFFF"/></svg>)");
}

std::unique_ptr<juce::Drawable> signal(int arcs)
{
    // The full drawing is 49 high; weaker ones keep only the lower part, so that each rests on
    // the same baseline when drawn into its share of the height.
    static const char* const pieces[] = {
        R"(<circle cx="33" cy="43" r="6" fill="#FFFFFF"/>)",
        R"(<path d="M19 31C22.7 27.6 27.6 25.5 33 25.5C38.4 25.5 43.3 27.6 47 31L42.7 35.3C40.1 33 36.7 31.6 33 31.6C29.3 31.6 25.9 33 23.3 35.3Z" fill="#FFFFFF"/>)",
        R"(<path d="M10.2 22.2C16.2 16.8 24.2 13.5 33 13.5C41.8 13.5 49.8 16.8 55.8 22.2L51.5 26.5C46.6 22.2 40.1 19.6 33 19.6C25.9 19.6 19.4 22.2 14.5 26.5Z" fill="#FFFFFF"/>)",
        R"(<path d="M1.4 13.4C9.8 5.1 20.8 0 33 0C45.2 0 56.2 5.1 64.6 13.4L60.3 17.7C53.1 10.6 43.5 6.1 33 6.1C22.5 6.1 12.9 10.6 5.7 17.7Z" fill="#FFFFFF"/>)",
    };
    static const int tops[] = { 37, 25, 13, 0 };
    arcs = juce::jlimit(0, 3, arcs);
    juce::String svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"66\" height=\"" << (49 - tops[arcs]) << "\" viewBox=\"0 "
        << tops[arcs] << " 66 " << (49 - tops[arcs]) << "\">";
    for (int k = 0; k <= arcs; ++k)
        svg << pieces[k];
    svg << "</svg>";
    return fromSvg(svg.toRawUTF8());
}

std::unique_ptr<juce::Drawable> bluetoothRune()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="29" height="42" viewBox="0 0 29 42">
<path d="M12.5 0H15L27.5 11.5L18.2 21L27.5 30.5L15 42H12.5V25.6L4.3 33.8L1.5 31L11.5 21L1.5 11L4.3 8.2L12.5 16.4ZM16.5 5.8V17.4L22.2 11.6ZM16.5 24.6V36.2L22.2 30.4Z" fill="#FFFFFF" fill-rule="evenodd"/></svg>)");
}

std::unique_ptr<juce::Drawable> logsIcon()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="38" viewBox="0 0 32 38">
<path d="M2 0H22L30 8V22H28V9H21V2H4V22H2Z" fill="#000000"/>
<path d="M0 25H2.5V34.5H7.5V37H0Z" fill="#000000"/>
<path d="M14 25C10.7 25 9 27.5 9 31C9 34.5 10.7 37 14 37C17.3 37 19 34.5 19 31C19 27.5 17.3 25 14 25ZM14 27.4C15.7 27.4 16.4 28.9 16.4 31C16.4 33.1 15.7 34.6 14 34.6C12.3 34.6 11.6 33.1 11.6 31C11.6 28.9 12.3 27.4 14 27.4Z" fill="#000000" fill-rule="evenodd"/>
<path d="M26.6 25C23.3 25 21.5 27.5 21.5 31C21.5 34.5 23.3 37 26.6 37C28.4 37 29.9 36.3 30.8 35.2V30.5H26.5V32.7H28.4V34.2C28 34.5 27.4 34.6 26.7 34.6C25 34.6 24.1 33.1 24.1 31C24.1 28.9 25 27.4 26.7 27.4C27.7 27.4 28.5 27.9 28.9 28.6L31 27.3C30.2 25.9 28.6 25 26.6 25Z" fill="#000000"/></svg>)");
}

std::unique_ptr<juce::Drawable> usbDevices()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="65" height="24" viewBox="0 0 65 24">
<circle cx="10" cy="9" r="8" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<circle cx="10" cy="9" r="3" fill="#FFFFFF"/>
<path d="M5 20H15V24H5Z" fill="#FFFFFF"/>
<rect x="27" y="0" width="8" height="14" rx="4" fill="#FFFFFF"/>
<path d="M24 10V11C24 14.9 27.1 18 31 18C34.9 18 38 14.9 38 11V10H36V11C36 13.8 33.8 16 31 16C28.2 16 26 13.8 26 11V10ZM30 18H32V22H35V24H27V22H30Z" fill="#FFFFFF"/>
<rect x="46" y="3" width="19" height="18" rx="2" fill="none" stroke="#FFFFFF" stroke-width="2"/>
<circle cx="60" cy="16" r="1.5" fill="#FFFFFF"/></svg>)");
}

std::unique_ptr<juce::Drawable> laptop()
{
    return fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="25" viewBox="0 0 33 25">
<path d="M4 0H29V19H4ZM6 2V17H27V2Z" fill="#FFFFFF" fill-rule="evenodd"/>
<path d="M0 21H33V23C33 24.1 32.1 25 31 25H2C0.9 25 0 24.1 0 23Z" fill="#FFFFFF"/></svg>)");
}

} // namespace cambrelSystemArtwork
