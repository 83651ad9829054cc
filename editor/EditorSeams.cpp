#include "editor/EditorSeams.h"

#include "platform/SystemClipboard.h"

namespace pellingworth::quorvelle
{
platform::Clipboard& EditorSeams::systemClipboard()
{
    static platform::SystemClipboard clipboard;
    return clipboard;
}
} // namespace pellingworth::quorvelle
