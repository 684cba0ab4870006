// The maker's web pages the wireless pages and the diagnostics open: its help site's pages and
// its support contact page. They open through platform::urlLauncher() only.
#pragma once

namespace wirelessHelp {

inline constexpr const char* siteAddress = "https://help.quor.example";
inline constexpr const char* dovraGainModePath = "/dovra-gain-mode-explainer";
// The professional system's gain modes, and the third-generation transmitter's Trimora.
inline constexpr const char* skarnGainModePath = "/skarn-gain-mode-explainer";
inline constexpr const char* pirraTrimoraPath = "/pirra-trimora";
inline constexpr const char* supportContactAddress = "https://help.quor.example/contact-support";

} // namespace wirelessHelp
