#pragma once

namespace pellingworth::quorvelle::config
{
// Identity that both wrappers publish; the VST3 wrapper reads the same values from the build configuration.
inline constexpr const char* kProductName = "Quorvelle";
inline constexpr const char* kVendor = "Pellingworth";
inline constexpr const char* kVersion = QUORVELLE_VERSION; // the project version, set by the build
inline constexpr const char* kDescription = "Mains hum generator / FX";
inline constexpr const char* kWebsite = "https://pellingworth.example";
inline constexpr const char* kClapId = "com.pellingworth.quorvelle";
inline constexpr const char* kInputBusName = "Input";
inline constexpr const char* kOutputBusName = "Output";
// The one program hosts list; named as the header names the sound before any preset is loaded.
inline constexpr const char* kProgramName = "Default";
} // namespace pellingworth::quorvelle::config
