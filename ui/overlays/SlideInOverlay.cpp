/*
 * Slides one panel in from the right edge over a dimming backdrop and slides it out again, driven
 * by a 60 Hz timer and the injected clock. show(), close() and toggle() start or reverse the
 * animation from the current progress. timerCallback() advances progress with easing, and finish()
 * settles the end state, fires onPanelShown or onPanelClosed, then shows any panel that was
 * waiting. A click on the backdrop or the Escape key closes the overlay.
 */
#include "ui/overlays/SlideInOverlay.h"

#include <algorithm>

namespace pellingworth::ui_pro::overlays
{
namespace
{
constexpr int kFrameRateHz = 60;
// Opening takes 200 ms and closing 160 ms, however much distance remains; the backdrop reaches 55%
// opacity when fully open.
constexpr double kOpeningMs = 200.0;
constexpr double kClosingMs = 160.0;
constexpr float kBackdropOpacity = 0.55f;
} // namespace

SlideInOverlay::SlideInOverlay (controls::MillisecondClock clockToUse) : clock (std::move (clockToUse))
{
    setVisible (false);
    // Catches clicks on the backdrop and lets its children receive their own; it listens to its
    // own keys for Escape.
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    addKeyListener (this);
}

SlideInOverlay::~SlideInOverlay()
{
    stopTimer();
    removeKeyListener (this);
    if (auto* panel = getCurrentPanel())
        removeChildComponent (panel);
}

float SlideInOverlay::easeOutCubic (float t)
{
    // Fast start, slow end: t = 0.5 gives 0.875.
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float SlideInOverlay::easeInCubic (float t)
{
    // Slow start, fast end: t = 0.5 gives 0.125.
    return t * t * t;
}

float SlideInOverlay::getBackdropAlpha() const noexcept
{
    return kBackdropOpacity * progress;
}

void SlideInOverlay::show (juce::Component* panel)
{
    if (panel == nullptr)
        return;

    if (auto* current = getCurrentPanel())
    {
        // The same panel is already fully open and idle, so there is nothing to do.
        if (current == panel && progress >= 1.0f && ! animating)
            return;
        if (current != panel)
        {
            // A different panel waits until the current one has slid out; finish() then shows it.
            pendingPanel = panel;
            close();
            return;
        }
    }

    if (panel->getParentComponent() != this)
        addChildComponent (panel);
    currentPanel = panel;
    pendingPanel = nullptr;
    panel->setVisible (true);
    setVisible (true);
    toFront (true);
    // Starts from the current progress, so showing a panel that is mid-close turns it round from
    // where it is.
    startAnimation (true);
    if (isShowing() || isOnDesktop())
        grabKeyboardFocus();
}

void SlideInOverlay::close()
{
    if (getCurrentPanel() != nullptr || animating)
    {
        startAnimation (false);
        return;
    }
    // The panel was deleted by its owner: nothing is left to slide out, so the backdrop goes at once rather than
    // staying over the editor and swallowing its clicks.
    if (! isVisible())
        return;
    progress = 0.0f;
    finish();
}

void SlideInOverlay::toggle (juce::Component* panel)
{
    if (panel != nullptr && panel == getCurrentPanel() && progress >= 1.0f && ! animating)
        close();
    else
        show (panel);
}

void SlideInOverlay::startAnimation (bool shouldOpen)
{
    opening = shouldOpen;
    // Recording the start value lets a reversal continue smoothly, because the eased fraction
    // covers only the distance from here to the target.
    progressAtStart = progress;
    animationStartMs = clock();
    animating = true;
    startTimerHz (kFrameRateHz);
    layoutPanel();
    repaint();
}

void SlideInOverlay::timerCallback()
{
    // The owner deleted the panel mid-slide: nothing is left to show, so the backdrop goes now instead of staying
    // over the editor and swallowing its next click.
    if (getCurrentPanel() == nullptr)
    {
        progress = 0.0f;
        finish();
        return;
    }

    const double duration = opening ? kOpeningMs : kClosingMs;
    const float target = opening ? 1.0f : 0.0f;
    // The max guards against a clock reading earlier than the start. For example, opening from 0,
    // 100 ms in gives t = 0.5 and eased 0.875, so progress is 0.875 and the panel's left edge sits
    // at 12.5% of the width.
    const auto t = static_cast<float> (std::max (0.0, (clock() - animationStartMs) / duration));

    if (t >= 1.0f)
    {
        progress = target;
        finish();
        return;
    }
    const float eased = opening ? easeOutCubic (t) : easeInCubic (t);
    progress = std::clamp (progressAtStart + (target - progressAtStart) * eased, 0.0f, 1.0f);
    layoutPanel();
    repaint();
}

void SlideInOverlay::finish()
{
    stopTimer();
    animating = false;
    layoutPanel();
    repaint();

    auto* panel = getCurrentPanel();
    const juce::Component::SafePointer<SlideInOverlay> self (this);
    if (opening && progress >= 1.0f && panel != nullptr)
    {
        // The callback is copied before it is called. Afterwards the overlay may be gone or may
        // hold another panel, so the panel gets focus only if both checks still hold.
        if (auto shown = onPanelShown)
            shown (panel);
        if (self != nullptr && panel == getCurrentPanel() && (panel->isShowing() || panel->isOnDesktop()))
            panel->grabKeyboardFocus();
        return;
    }

    // Closed state: the panel and the overlay are hidden before the callback runs, so the callback
    // sees both hidden.
    if (panel != nullptr)
        panel->setVisible (false);
    currentPanel = nullptr;
    setVisible (false);
    if (panel != nullptr)
        if (auto closed = onPanelClosed)
            closed (panel);
    // The closed callback may have deleted the overlay; if it did, nothing more may be touched.
    if (self == nullptr)
        return;

    if (auto* next = pendingPanel.getComponent())
    {
        pendingPanel = nullptr;
        show (next);
    }
}

void SlideInOverlay::layoutPanel()
{
    if (auto* panel = getCurrentPanel())
        panel->setBounds (static_cast<int> ((1.0f - progress) * static_cast<float> (getWidth())), 0, getWidth(), getHeight());
}

void SlideInOverlay::paint (juce::Graphics& g)
{
    const float alpha = getBackdropAlpha();
    if (alpha > 0.0f)
        g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, alpha));
}

void SlideInOverlay::resized()
{
    layoutPanel();
    repaint();
}

void SlideInOverlay::mouseDown (const juce::MouseEvent& event)
{
    // Only presses whose event component is the overlay itself close it.
    if (event.eventComponent == this)
        close();
}

bool SlideInOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Other keys return false so other listeners can handle them.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

} // namespace pellingworth::ui_pro::overlays
