#pragma once

#include "platform/Clipboard.h"

namespace pellingworth::quorvelle
{
/** What the window asks of the system. Each seam defaults to the system's own; tests put fakes in. The
    seams must outlive the window. */
struct EditorSeams
{
    platform::Clipboard* clipboard = &systemClipboard();

    static platform::Clipboard& systemClipboard();
};
} // namespace pellingworth::quorvelle
