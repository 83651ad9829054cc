/*
 * Checks a link or folder before handing it to the desktop: a link must start with an http, https
 * or mailto scheme and hold no control characters, and a folder must be an existing directory
 * given by an absolute path. On Linux and BSD the text goes to xdg-open as its one argument
 * through posix_spawnp, and a detached thread reaps the child; elsewhere JUCE's URL and File calls
 * open it.
 */
#include "platform/SystemLinkOpener.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <spawn.h>
 #include <sys/wait.h>
 #include <thread>
 extern char** environ;
#else
 #include <juce_core/juce_core.h>
#endif

namespace pellingworth::platform
{
namespace
{
constexpr const char* kOpenableSchemes[] = { "http://", "https://", "mailto:" };

bool hasControlCharacter (const juce::String& text)
{
    // Code points below 0x20 and DEL (0x7f) count, so a line break or tab makes the text refused.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return true;
    return false;
}

#if JUCE_LINUX || JUCE_BSD
// Starts the desktop's opener with the text as its single argument and reaps it once it exits. xdg-open
// returns as soon as the handler runs, so the waiting thread is short-lived.
bool spawnDesktopOpener (const juce::String& argument)
{
    const std::string text = argument.toStdString();
    std::string program = "xdg-open";
    char* const argv[] = { program.data(), const_cast<char*> (text.c_str()), nullptr };

    pid_t child = 0;
    if (posix_spawnp (&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;

    std::thread ([child] {
        int status = 0;
        // Retries only when a signal interrupts the wait.
        while (waitpid (child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}
#endif
} // namespace

bool SystemLinkOpener::isOpenableLink (const juce::String& link)
{
    if (link.isEmpty() || hasControlCharacter (link))
        return false;

    for (const auto* scheme : kOpenableSchemes)
        if (link.startsWithIgnoreCase (scheme) && link.length() > juce::String (scheme).length())
            return true;
    return false;
}

bool SystemLinkOpener::isOpenableFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    return juce::File::isAbsolutePath (path) && ! hasControlCharacter (path) && folder.isDirectory();
}

bool SystemLinkOpener::openLink (const juce::String& link)
{
    if (! isOpenableLink (link))
        return false;

#if JUCE_LINUX || JUCE_BSD
    return spawnDesktopOpener (link);
#else
    return juce::URL (link).launchInDefaultBrowser();
#endif
}

bool SystemLinkOpener::openFolder (const juce::File& folder)
{
    if (! isOpenableFolder (folder))
        return false;

#if JUCE_LINUX || JUCE_BSD
    return spawnDesktopOpener (folder.getFullPathName());
#else
    folder.revealToUser();
    // revealToUser reports nothing, so a folder that passed the checks counts as handed over.
    return true;
#endif
}
} // namespace pellingworth::platform
