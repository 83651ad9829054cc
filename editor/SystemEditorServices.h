#pragma once

#include "editor/AlertPresetNamePrompt.h"
#include "editor/EditorServices.h"
#include "platform/SystemClipboard.h"
#include "platform/SystemClock.h"
#include "platform/SystemFileDialogs.h"
#include "platform/SystemLinkOpener.h"
#include "platform/SystemMachineFacts.h"

namespace pellingworth::quorvelle
{
/** The system's clipboard, desktop links, file dialogs, machine facts and clock, and the window's name prompt,
    owned by one plug-in window: deleting it abandons any dialog or prompt that window left open. */
class SystemEditorServices
{
public:
    EditorServices get() noexcept { return { clipboard, linkOpener, fileDialogs, machineFacts, clock, namePrompt }; }

private:
    platform::SystemClipboard clipboard;
    platform::SystemLinkOpener linkOpener;
    platform::SystemFileDialogs fileDialogs;
    platform::SystemMachineFacts machineFacts;
    platform::SystemClock clock;
    AlertPresetNamePrompt namePrompt;
};
} // namespace pellingworth::quorvelle
