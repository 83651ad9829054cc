// The engine-mode JSON file that any of the maker's plug-ins (or anything else) may have written.

#include "FuzzBytes.h"
#include "FuzzJuce.h"
#include "settings/EngineModeSettings.h"

namespace
{
struct ModeFileSettings
{
    pellingworth::ui::settings::EngineModeSettings settings { quorvelle_fuzz::FuzzSession::home().getChildFile ("enginemode.json") };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace pellingworth::ui::settings;
    using quorvelle_fuzz::FuzzSession;
    auto& settings = FuzzSession::keep<ModeFileSettings>().settings;
    const auto file = settings.getFile();

    file.replaceWithData (data, size);
    settings.reload();

    const auto mode = settings.getMode();
    quorvelle_fuzz::require (mode >= 0 && mode <= 3, "the mode read is one of the four");
    return 0;
}
