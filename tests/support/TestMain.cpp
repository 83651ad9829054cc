#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Suites that draw into real windows are registered with QUORVELLE_WANTS_DISPLAY=1 and get the X server
// that scripts/test.sh started; every other suite runs with no display at all, as on a headless host.
static void chooseDisplay()
{
    const char* wanted = std::getenv ("QUORVELLE_WANTS_DISPLAY");
    const char* display = std::getenv ("QUORVELLE_TEST_DISPLAY");

    if (wanted != nullptr && std::string (wanted) == "1" && display != nullptr)
        setenv ("DISPLAY", display, 1);
    else if (wanted == nullptr || std::string (wanted) != "1")
        unsetenv ("DISPLAY");
}

int main (int argc, char** argv)
{
    chooseDisplay();
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
