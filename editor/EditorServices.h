#pragma once

#include "editor/PresetNamePrompt.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/LinkOpener.h"
#include "platform/MachineFacts.h"

namespace pellingworth::quorvelle
{
/** Everything the plug-in window asks of the system and of the user outside its own components. The product
    passes the system's own (SystemEditorServices); tests pass fakes. Each must outlive the window. */
struct EditorServices
{
    platform::Clipboard& clipboard;
    platform::LinkOpener& linkOpener;
    platform::FileDialogs& fileDialogs;
    platform::MachineFacts& machineFacts;
    platform::Clock& clock;
    PresetNamePrompt& namePrompt;
};
} // namespace pellingworth::quorvelle
