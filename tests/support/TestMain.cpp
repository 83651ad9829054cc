#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// After JUCE and GoogleTest: Xlib's macros (None, Bool, Status...) would break their headers.
#include <X11/Xlib.h>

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

// All window suites share one X server, and JUCE asks about the window that has the focus, which may be
// another suite's and be gone by the time it asks. A host forgives that with an X error handler of its own;
// without one, Xlib ends the program. Every other X error still does.
static XErrorHandler xlibDefaultErrorHandler = nullptr;

static int forgiveVanishedWindows (Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;

    return xlibDefaultErrorHandler (display, error);
}

// Every processor reads the maker's shared settings files: no test may see or change the real user's.
// A suite that already moved HOME into the temporary folder (before main) keeps its own.
static std::filesystem::path useTemporaryHome()
{
    const auto temporary = std::filesystem::temp_directory_path().string();
    const char* current = std::getenv ("HOME");

    if (current != nullptr && std::string (current).rfind (temporary, 0) == 0)
        return {};

    std::string pattern = (std::filesystem::temp_directory_path() / "quorvelle-home-XXXXXX").string();

    if (mkdtemp (pattern.data()) == nullptr)
        return {};

    setenv ("HOME", pattern.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME");
    return pattern;
}

int main (int argc, char** argv)
{
    chooseDisplay();
    xlibDefaultErrorHandler = XSetErrorHandler (forgiveVanishedWindows);
    const auto home = useTemporaryHome();
    testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (! home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }
    return result;
}
