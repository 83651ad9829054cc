/*
 * Returns one function-local static of each system implementation. Each is built on its first
 * call, and every later call returns the same object.
 */
#include "editor/EditorSeams.h"

#include "platform/SystemClipboard.h"
#include "platform/SystemClock.h"
#include "platform/SystemLinkOpener.h"
#include "platform/SystemMachineFacts.h"

namespace pellingworth::quorvelle
{
// These hold no state, so every window may share one.
platform::Clipboard& EditorSeams::systemClipboard()
{
    // C++ makes the first-call construction of a local static thread-safe, so concurrent first
    // calls still build one object.
    static platform::SystemClipboard clipboard;
    return clipboard;
}

platform::LinkOpener& EditorSeams::systemLinkOpener()
{
    static platform::SystemLinkOpener opener;
    return opener;
}

platform::MachineFacts& EditorSeams::systemMachineFacts()
{
    static platform::SystemMachineFacts facts;
    return facts;
}

platform::Clock& EditorSeams::systemClock()
{
    static platform::SystemClock clock;
    return clock;
}
} // namespace pellingworth::quorvelle
