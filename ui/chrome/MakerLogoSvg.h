#pragma once

namespace pellingworth::ui_pro::chrome
{

// The maker's mark drawn in the header bar (500 x 500 view box). resources/maker-logo.svg is a copy for designers;
// this text is the one the program uses.
inline constexpr const char* kMakerLogoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 500 500" width="500" height="500">
  <circle cx="250" cy="250" r="214" fill="none" stroke="#f67f2d" stroke-width="44"/>
  <path d="M 96 262 C 136 150 176 150 212 250 C 248 350 288 350 324 250 C 352 172 380 160 404 196" fill="none" stroke="#ffffff" stroke-width="40" stroke-linecap="round"/>
  <circle cx="250" cy="250" r="26" fill="#f67f2d"/>
</svg>
)svg";

} // namespace pellingworth::ui_pro::chrome
