/*
 * Drives SlideInOverlay through a rig whose clock and timer are both stepped by hand, so each
 * animation frame happens at a chosen time. The overlay reports completed openings and closings
 * through onPanelShown and onPanelClosed, which the rig records as text. The tests cover the
 * easing functions and a table of show, toggle and close sequences, including panels deleted
 * mid-animation. They also cover progress, backdrop and panel position half-way through, Escape
 * handling, and an owner that deletes the overlay from its own closed callback.
 */
#include "ControlsTestKit.h"

#include "ui/overlays/SlideInOverlay.h"

#include <gtest/gtest.h>

using pellingworth::ui_pro::overlays::SlideInOverlay;
using namespace quorvelle_ui_test;

namespace
{

// An editor-sized parent holding the overlay, with a clock the test steps by hand.
struct OverlayRig
{
    OverlayRig()
    {
        editor.setBounds (0, 0, 400, 300);
        // addChildComponent leaves the overlay hidden until it shows a panel.
        editor.addChildComponent (overlay);
        overlay.setBounds (editor.getLocalBounds());
        overlay.onPanelShown = [this] (juce::Component* p) { events.add ("shown " + p->getName()); };
        overlay.onPanelClosed = [this] (juce::Component* p) { events.add ("closed " + p->getName()); };
        a.setName ("A");
        b.setName ("B");
        c.setName ("C");
    }

    // Moves the clock on and lets the timer run once, as its 60 Hz tick would.
    void advance (double ms)
    {
        now += ms;
        overlay.timerCallback();
    }

    juce::String take()
    {
        const auto text = events.joinIntoString (", ");
        events.clear();
        return text;
    }

    // now is declared before overlay, so it is initialised before the overlay's clock, which
    // captures this, can read it. The rig must not be copied or moved.
    double now = 1000.0;
    juce::Component editor;
    SlideInOverlay overlay { [this] { return now; } };
    juce::Component a, b, c;
    juce::StringArray events;
};

TEST (SlideInOverlay, EasingCurves)
{
    // The values match 1 - (1 - t)³ and t³: at 0.5 these give 1 - 0.125 = 0.875 and 0.125.
    EXPECT_FLOAT_EQ (SlideInOverlay::easeOutCubic (0.5f), 0.875f);
    EXPECT_FLOAT_EQ (SlideInOverlay::easeInCubic (0.5f), 0.125f);
    EXPECT_FLOAT_EQ (SlideInOverlay::easeOutCubic (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (SlideInOverlay::easeInCubic (0.0f), 0.0f);
}

TEST (SlideInOverlay, EdgeCaseTable)
{
    struct Case
    {
        const char* name;
        std::function<void (OverlayRig&)> steps;
        const char* events;
        const char* current; // name of the current panel, "" for none
        bool visible;
    };
    // Opening takes 200 ms and closing 160 ms. A show while a panel is open first slides it out,
    // and a later show replaces a queued panel. A deleted panel drops out without a callback.
    const Case cases[] {
        { "close with no panel does nothing",
          [] (auto& r) { r.overlay.close(); }, "", "", false },
        { "show opens in 200 ms",
          [] (auto& r) { r.overlay.show (&r.a); r.advance (199); EXPECT_LT (r.overlay.getProgress(), 1.0f); r.advance (1); },
          "shown A", "A", true },
        { "show of the open panel does nothing; toggle closes it in 160 ms",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              r.overlay.show (&r.a); EXPECT_FALSE (r.overlay.isAnimating());
              r.overlay.toggle (&r.a); r.advance (159); EXPECT_TRUE (r.overlay.isVisible()); r.advance (1); },
          "closed A", "", false },
        { "B while A is open: A slides out, then B slides in",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              r.overlay.show (&r.b); EXPECT_EQ (r.overlay.getCurrentPanel(), &r.a);
              r.advance (160); EXPECT_EQ (r.take(), "closed A"); EXPECT_TRUE (r.overlay.isVisible());
              r.advance (200); },
          "shown B", "B", true },
        { "B then C while A is closing: only C opens",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              r.overlay.close(); r.advance (50); r.overlay.show (&r.b); r.overlay.show (&r.c);
              r.advance (160); r.advance (200); },
          "closed A, shown C", "C", true },
        { "a deleted pending panel opens nothing",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              auto pending = std::make_unique<juce::Component>();
              r.overlay.show (pending.get()); pending.reset();
              r.advance (160); r.advance (200); },
          "closed A", "", false },
        { "a deleted current panel reads null and close hides at once",
          [] (auto& r) {
              auto panel = std::make_unique<juce::Component>();
              r.overlay.show (panel.get()); r.advance (200); r.take();
              panel.reset();
              EXPECT_EQ (r.overlay.getCurrentPanel(), nullptr);
              r.overlay.close(); },
          "", "", false },
        { "a panel deleted while sliding in takes the backdrop with it at the next frame",
          [] (auto& r) {
              // The editor is made visible because getComponentAt only hit-tests a visible
              // component. The check then shows that the hidden overlay no longer takes the click.
              r.editor.setVisible (true);
              auto panel = std::make_unique<juce::Component>();
              r.overlay.show (panel.get()); r.advance (50);
              panel.reset(); r.advance (16);
              EXPECT_EQ (r.overlay.getBackdropAlpha(), 0.0f);
              EXPECT_EQ (r.editor.getComponentAt (10, 10), &r.editor) << "the first click reaches the editor"; },
          "", "", false },
        { "a panel deleted while sliding out ends hidden at the next frame; the queued panel opens",
          [] (auto& r) {
              auto panel = std::make_unique<juce::Component>();
              r.overlay.show (panel.get()); r.advance (200); r.take();
              r.overlay.show (&r.b); r.advance (40);
              panel.reset(); r.advance (16);
              EXPECT_TRUE (r.overlay.isAnimating()) << "B is sliding in";
              r.advance (200); },
          "shown B", "B", true },
        { "a backdrop click closes",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              r.overlay.mouseDown (mouseAt (r.overlay, { 10.0f, 10.0f }, { 10.0f, 10.0f })); r.advance (160); },
          "closed A", "", false },
        { "show of the closing panel opens it again",
          [] (auto& r) {
              r.overlay.show (&r.a); r.advance (200); r.take();
              r.overlay.close(); r.advance (80); r.overlay.show (&r.a); r.advance (200); },
          "shown A", "A", true },
    };

    // Every case starts from a fresh rig and must end with no animation running, so the event
    // list, current panel and visibility it checks are the settled outcome.
    for (const auto& c : cases)
    {
        OverlayRig rig;
        c.steps (rig);
        EXPECT_EQ (rig.take(), c.events) << c.name;
        const auto* current = rig.overlay.getCurrentPanel();
        EXPECT_EQ (current != nullptr ? current->getName() : juce::String(), c.current) << c.name;
        EXPECT_EQ (rig.overlay.isVisible(), c.visible) << c.name;
        EXPECT_FALSE (rig.overlay.isAnimating()) << c.name;
    }
}

TEST (SlideInOverlay, HalfwayCloseAndBackdrop)
{
    OverlayRig rig;
    rig.overlay.show (&rig.a);
    // easeOutCubic reaches 0.5 at t = 1 - cbrt(0.5), about 0.2063 of the 200 ms.
    rig.advance (200.0 * (1.0 - std::cbrt (0.5)));
    EXPECT_NEAR (rig.overlay.getProgress(), 0.5f, 1.0e-4f);
    EXPECT_NEAR (rig.overlay.getBackdropAlpha(), 0.275f, 1.0e-4f);
    EXPECT_NEAR (rig.a.getX(), 200, 1) << "the panel's left edge at half the width";
    EXPECT_EQ (rig.a.getWidth(), 400);
    const auto image = renderComponent (rig.editor);
    saveRender ("slide-in-overlay-halfway", image);
    // x 100 lies left of the panel, so only the backdrop covers it, with an alpha of about 0.275 ×
    // 255 ≈ 70.
    EXPECT_NEAR (image.getPixelAt (100, 150).getAlpha(), 0.275 * 255, 2);

    rig.overlay.close();
    rig.advance (80);
    // 80 of 160 ms is t = 0.5, where easeInCubic gives 0.125, so progress falls from 0.5 to 0.5 ×
    // (1 - 0.125) = 0.4375.
    EXPECT_NEAR (rig.overlay.getProgress(), 0.5f * (1.0f - SlideInOverlay::easeInCubic (0.5f)), 1.0e-3f) << "closing from the current progress";
    // 80 + 79 = 159 ms leaves the overlay visible; the 160th millisecond hides it and fires the
    // closed callback.
    rig.advance (79);
    EXPECT_TRUE (rig.overlay.isVisible());
    rig.advance (1);
    EXPECT_FALSE (rig.overlay.isVisible());
    EXPECT_EQ (rig.take(), "closed A");
}

TEST (SlideInOverlay, EscapeClosesAndIsConsumed)
{
    OverlayRig rig;
    rig.overlay.show (&rig.a);
    rig.advance (200);
    auto& listener = static_cast<juce::KeyListener&> (rig.overlay);
    // A plain 'a' returns false, so keys other than Escape are left for other listeners.
    EXPECT_FALSE (listener.keyPressed (juce::KeyPress ('a'), &rig.overlay));
    EXPECT_TRUE (listener.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &rig.overlay));
    rig.advance (160);
    // take was not called after opening, so the log holds both events.
    EXPECT_EQ (rig.take(), "shown A, closed A");
}

TEST (SlideInOverlay, OwnerMayDeleteTheOverlayWhenThePanelCloses)
{
    double now = 0.0;
    juce::Component panel;
    auto overlay = std::make_unique<SlideInOverlay> ([&] { return now; });
    overlay->setSize (200, 100);
    // The closed callback destroys the overlay while its own timerCallback is still running. After
    // it returns, the overlay pointer is null and the panel has no parent.
    overlay->onPanelClosed = [&] (juce::Component*) { overlay.reset(); };
    overlay->show (&panel);
    now = 200.0;
    overlay->timerCallback();
    overlay->close();
    now = 400.0;
    overlay->timerCallback(); // under AddressSanitizer a touch of the freed overlay fails the run
    EXPECT_EQ (overlay, nullptr);
    EXPECT_EQ (panel.getParentComponent(), nullptr);
}

} // namespace
