// The settings-scope file shared by the maker's plug-ins, in any of the forms the properties reader
// accepts (XML, binary, compressed).

#include "FuzzBytes.h"
#include "FuzzJuce.h"
#include "settings/SettingsScopeManager.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using pellingworth::ui::settings::SettingsScopeManager;
    quorvelle_fuzz::FuzzSession::home();
    auto& manager = *SettingsScopeManager::getInstance();
    static const auto file = manager.getScopeFile();

    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
    manager.reload();

    const auto scope = manager.getScope();
    quorvelle_fuzz::require (scope == 0 || scope == 1, "the scope read is shared or per product");
    return 0;
}
