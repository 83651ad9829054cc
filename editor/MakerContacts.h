#pragma once

namespace pellingworth::quorvelle
{
/** The maker's own addresses that the product metadata does not carry. */
inline constexpr const char* kMakerWebDomain = "pellingworth.example";
inline constexpr const char* kLicenceAgreementUrl = "https://pellingworth.example/en/eula";
/** The address the shipped support link mails to. */
inline constexpr const char* kSupportEmail = "support@pellingworth.example";
} // namespace pellingworth::quorvelle
