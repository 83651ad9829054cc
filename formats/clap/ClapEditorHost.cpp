/*
 * Embeds the processor's editor in a host-supplied native window and turns CLAP gui calls into
 * juce::Component calls. Sizes pass between the host's unsigned 32-bit values and JUCE's int
 * values through two clamping helpers. The editor is resized on the host's request through
 * setSize. When it resizes itself, componentMovedOrResized reports the new size through
 * onResizeRequested. resizingForHost keeps the host's own resize from being reported back to it.
 */
#include "formats/clap/ClapEditorHost.h"

namespace pellingworth::clap_wrapper
{
namespace
{
    // Upper bound for sizes, 2^30 - 1, so a host value always fits in an int and JUCE's
    // constrainer never sees a real limit.
    constexpr int kUnlimitedSize = 0x3fffffff;

    // Negative editor sizes are clamped to 0.
    uint32_t toHostSize (int pixels) { return static_cast<uint32_t> (juce::jmax (0, pixels)); }
    int toEditorSize (uint32_t pixels) { return static_cast<int> (juce::jmin<uint32_t> (pixels, kUnlimitedSize)); }
} // namespace

// editor stays null if the processor has no editor, and each method checks for that case.
ClapEditorHost::ClapEditorHost (juce::AudioProcessor& processorToUse)
    : processor (processorToUse),
      editor (processor.hasEditor() ? processor.createEditorIfNeeded() : nullptr)
{
    if (editor != nullptr)
        editor->addComponentListener (this);
}

ClapEditorHost::~ClapEditorHost()
{
    if (editor != nullptr)
    {
        // Steps run in order: stop listening first, so detaching from the host window raises no
        // resize callbacks, then tell the processor before the unique_ptr deletes the editor.
        editor->removeComponentListener (this);
        editor->removeFromDesktop();
        processor.editorBeingDeleted (editor.get());
    }
}

bool ClapEditorHost::setParent (unsigned long nativeWindow)
{
    if (editor == nullptr || nativeWindow == 0)
        return false;

    // Hidden while reparenting. It becomes visible only when the host calls setVisible(true).
    editor->setVisible (false);
    // Passing style 0 and a native parent makes JUCE embed the editor as a child of the host's X11
    // window.
    editor->addToDesktop (0, reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (nativeWindow)));
    // Succeeds only if JUCE created the peer in the host window.
    return editor->isOnDesktop();
}

bool ClapEditorHost::setVisible (bool shouldBeVisible)
{
    if (editor == nullptr)
        return false;

    editor->setVisible (shouldBeVisible);

    if (shouldBeVisible && editor->isOnDesktop())
        editor->toFront (false);

    return true;
}

void ClapEditorHost::getSize (uint32_t& width, uint32_t& height) const
{
    width = toHostSize (editor != nullptr ? editor->getWidth() : 0);
    height = toHostSize (editor != nullptr ? editor->getHeight() : 0);
}

bool ClapEditorHost::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

void ClapEditorHost::getResizeHints (clap_abi::clap_gui_resize_hints& hints) const
{
    hints = {};
    hints.can_resize_horizontally = canResize();
    hints.can_resize_vertically = canResize();

    if (auto* constrainer = editor != nullptr ? editor->getConstrainer() : nullptr)
    {
        const auto aspect = constrainer->getFixedAspectRatio();

        if (aspect > 0.0)
        {
            // The ratio as whole numbers: the editor's own size has it, give or take rounding.
            constexpr uint32_t kRatioScale = 10000;
            hints.preserve_aspect_ratio = true;
            // The ratio becomes whole numbers over 10000. For example, 1.5 gives 15000:10000.
            hints.aspect_ratio_width = static_cast<uint32_t> (juce::roundToInt (aspect * kRatioScale));
            hints.aspect_ratio_height = kRatioScale;
        }
    }
}

void ClapEditorHost::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return;

    if (! canResize())
    {
        // A fixed-size editor answers with its current size, whatever was proposed.
        getSize (width, height);
        return;
    }

    auto bounds = juce::Rectangle<int> (toEditorSize (width), toEditorSize (height));

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto current = editor->getBounds().withZeroOrigin();
        // Only the bottom and right edges are treated as moving, so the constrainer fits the size
        // while keeping the top-left corner fixed.
        constrainer->checkBounds (bounds, current, { kUnlimitedSize, kUnlimitedSize }, false, false, true, true);
    }

    width = toHostSize (bounds.getWidth());
    height = toHostSize (bounds.getHeight());
}

bool ClapEditorHost::setSize (uint32_t width, uint32_t height)
{
    // A fixed-size editor accepts only its current size and reports false for any other.
    if (! canResize())
    {
        uint32_t currentWidth = 0, currentHeight = 0;
        getSize (currentWidth, currentHeight);
        return width == currentWidth && height == currentHeight;
    }

    adjustSize (width, height);
    // Set until the end of this call, so componentMovedOrResized does not echo the host's own
    // resize back to it.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (toEditorSize (width), toEditorSize (height));
    return true;
}

void ClapEditorHost::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Fires only for a resize the editor made itself, and only if a handler is set.
    if (wasResized && ! resizingForHost && onResizeRequested)
        onResizeRequested (toHostSize (component.getWidth()), toHostSize (component.getHeight()));
}
} // namespace pellingworth::clap_wrapper
