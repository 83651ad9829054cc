#pragma once

#include "editor/AlertPresetNamePrompt.h"
#include "editor/AlertWindowFailureAlert.h"
#include "editor/EditorSeams.h"
#include "platform/SystemFileDialogs.h"

namespace pellingworth::quorvelle
{
/** A window's own file dialogs, name prompt and failure alert, for the seams that were left null. Deleting it
    abandons what is open. */
struct WindowDialogs
{
    platform::SystemFileDialogs fileDialogs;
    AlertPresetNamePrompt namePrompt;
    AlertWindowFailureAlert failureAlert;

    /** The seams with the null dialogs pointing at this window's own. */
    EditorSeams fillIn (EditorSeams seams)
    {
        if (seams.fileDialogs == nullptr)
            seams.fileDialogs = &fileDialogs;
        if (seams.namePrompt == nullptr)
            seams.namePrompt = &namePrompt;
        if (seams.failureAlert == nullptr)
            seams.failureAlert = &failureAlert;
        return seams;
    }
};
} // namespace pellingworth::quorvelle
