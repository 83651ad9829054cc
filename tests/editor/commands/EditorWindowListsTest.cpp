#include "EditorWindowDriver.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>

using namespace quorvelle_editor_test;

namespace
{
// Where the open list's box lies and how big it is, in multiples of its button's width and height as the window
// shows them: the same numbers at every window size when list and button share one scale.
template <typename Control>
juce::Rectangle<float> listInButtonUnits (juce::Component& window, Control& control)
{
    const auto box = window.getLocalArea (control.getPopup(), control.getPopupBounds().toFloat());
    const auto button = window.getLocalArea (&control, control.getLocalBounds().toFloat());
    return { (box.getX() - button.getX()) / button.getWidth(), (box.getY() - button.getY()) / button.getHeight(),
             box.getWidth() / button.getWidth(), box.getHeight() / button.getHeight() };
}

void expectSameShape (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const juce::String& what)
{
    constexpr float tolerance = 0.02f; // whole window pixels at the smallest size
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << what;
}
} // namespace

TEST (EditorWindowLists, OpenListsKeepTheirSizeBesideTheirButtonsAtEveryWindowSize)
{
    // The window shows a fixed 1x; a full callback block makes the readout offer its list, as an owner could.
    int oversamplingMode = 0; // Live, 1x: the readout reads as the window shows it
    QuorvelleAudioProcessor processor;
    EditorWindowDriver driver (processor);
    auto& window = driver.editor();
    auto& menu = window.getMenu();
    auto& oversampling = window.getOversampling();
    oversampling.setCallbacks ({ [&oversamplingMode] { return oversamplingMode; }, [&oversamplingMode] (int m) { oversamplingMode = m; }, {} });

    // Opens the control's list with a click, measures it (and keeps a render when named), closes it with a second click.
    const auto measure = [&driver, &window] (auto& control, const juce::String& name, const juce::String& renderName = {})
    {
        driver.click (control);
        EXPECT_TRUE (control.isPopupOpen()) << name;
        if (! control.isPopupOpen())
            return juce::Rectangle<float>();
        const auto shape = listInButtonUnits (window, control);
        if (renderName.isNotEmpty())
            quorvelle_ui_test::saveRender (renderName, quorvelle_ui_test::renderComponent (window));
        driver.click (control);
        EXPECT_FALSE (control.isPopupOpen()) << name;
        return shape;
    };

    window.setSize (1672, 868);
    const auto menuAtDesignSize = measure (menu, "menu", "editor-header-menu-open-1672x868");
    const auto oversamplingAtDesignSize = measure (oversampling, "oversampling");
    EXPECT_NEAR (menuAtDesignSize.getWidth(), 320.0f / 38.0f, 0.01f) << "at the design size the list is drawn as designed";

    for (const auto& [w, h] : { std::pair { 836, 434 }, std::pair { 3344, 1736 } })
    {
        window.setSize (w, h);
        const auto size = juce::String (w) + "x" + juce::String (h);
        expectSameShape (measure (menu, "menu", w == 836 ? "editor-header-menu-open-" + size : juce::String()), menuAtDesignSize, "menu at " + size);
        expectSameShape (measure (oversampling, "oversampling"), oversamplingAtDesignSize, "oversampling at " + size);
    }
}
