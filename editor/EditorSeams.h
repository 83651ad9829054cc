#pragma once

#include "editor/FailureAlert.h"
#include "editor/PresetNamePrompt.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/LinkOpener.h"
#include "platform/MachineFacts.h"

namespace pellingworth::quorvelle
{
/** What the window asks of the system and of the user. Each seam defaults to the system's own; tests put
    fakes in. The seams must outlive the window. The file dialogs, the name prompt and the failure alert hold open windows: left
    null, the window makes its own, so closing the plug-in window abandons them. */
struct EditorSeams
{
    platform::Clipboard* clipboard = &systemClipboard();
    platform::LinkOpener* linkOpener = &systemLinkOpener();
    platform::MachineFacts* machineFacts = &systemMachineFacts();
    platform::Clock* clock = &systemClock();
    platform::FileDialogs* fileDialogs = nullptr;
    PresetNamePrompt* namePrompt = nullptr;
    FailureAlert* failureAlert = nullptr;

    static platform::Clipboard& systemClipboard();
    static platform::LinkOpener& systemLinkOpener();
    static platform::MachineFacts& systemMachineFacts();
    static platform::Clock& systemClock();
};
} // namespace pellingworth::quorvelle
