/*
 * Checks SystemLinkOpener against a fake xdg-open placed first on PATH, which records its
 * arguments as NUL-terminated records in one file per call. One test feeds links and folders the
 * opener must refuse and confirms no call file appears. The other feeds accepted links and a
 * folder named with shell syntax, and checks that each reaches the fake as exactly one argument,
 * that no child process is left afterwards, and that a canary file the shell syntax would create
 * never appears.
 */
#include "platform/SystemLinkOpener.h"
#include "support/ScopedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using pellingworth::platform::SystemLinkOpener;

namespace
{
// A stand-in `xdg-open` first on PATH: writes its arguments, one per NUL-terminated record, to a file of its own
// in the log folder, so a test sees exactly the argv the opener passed, and nothing is ever really opened.
class FakeDesktopOpener
{
public:
    // Builds the script and prepends its folder to PATH, keeping the previous PATH so the
    // destructor can put it back.
    FakeDesktopOpener()
    {
        const auto bin = root.getFile().getChildFile ("bin");
        bin.createDirectory();
        log.createDirectory();
        const auto script = bin.getChildFile ("xdg-open");
        // The script writes call.<pid>.tmp and then renames it, so the call.*[0-9] pattern matches
        // only finished records and a reader never sees a half-written one.
        script.replaceWithText ("#!/bin/sh\n"
                                "out=\"" + log.getFullPathName() + "/call.$$\"\n"
                                "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\n"
                                "mv \"$out.tmp\" \"$out\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        const char* path = std::getenv ("PATH");
        savedPath = path != nullptr ? path : "";
        // Overwrite flag 1 changes PATH for this whole process, and so for every child the opener
        // starts.
        setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    }

    ~FakeDesktopOpener() { setenv ("PATH", savedPath.toRawUTF8(), 1); }

    juce::Array<juce::File> calls() const { return log.findChildFiles (juce::File::findFiles, false, "call.*[0-9]"); }

    /** The argv of the only call, waiting for it to be written. */
    juce::StringArray waitForOnlyCall() const
    {
        // Polls up to 500 times at 10 ms, about five seconds, for the first finished call file.
        for (int i = 0; i < 500 && calls().isEmpty(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        const auto made = calls();
        // No call or more than one yields an empty list, which never equals the one-argument list
        // a test expects.
        if (made.size() != 1)
            return {};

        juce::MemoryBlock bytes;
        made.getFirst().loadFileAsData (bytes);
        juce::StringArray arguments;
        const auto* data = static_cast<const char*> (bytes.getData());
        // Splits at each NUL, dropping any bytes after the last one; the bytes a NUL b NUL give
        // the arguments a and b.
        for (size_t start = 0, i = 0; i < bytes.getSize(); ++i)
            if (data[i] == 0)
            {
                arguments.add (juce::String::fromUTF8 (data + start, static_cast<int> (i - start)));
                start = i + 1;
            }
        return arguments;
    }

    quorvelle_test::ScopedTemporaryFolder root { "quorvelle-opener" };
    juce::File log { root.getFile().getChildFile ("log") };

private:
    juce::String savedPath;
};

// No child of this process is left, running or unreaped (the check itself reaps nothing).
bool noChildrenRemain()
{
    for (int i = 0; i < 500; ++i)
    {
        siginfo_t info {};
        // WNOHANG returns at once and WNOWAIT leaves an exited child unreaped; only ECHILD,
        // meaning no children at all, counts as success, so an unreaped child keeps the loop
        // polling for about five seconds.
        if (waitid (P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return false;
}
} // namespace

TEST (SystemLinkOpener, RefusesWhatIsNotAWebOrMailLinkOrAFolder)
{
    FakeDesktopOpener desktop;
    SystemLinkOpener opener;
    const auto executable = desktop.root.getFile().getChildFile ("bin").getChildFile ("xdg-open");

    const juce::String refusedLinks[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript:alert(1)",
        "https:",
        "-https://example.com",
        "ftp://example.com/file",
        "/usr/bin/env",
        "https://example.com/\nsecond line",
        "example.com",
    };
    for (const auto& link : refusedLinks)
        EXPECT_FALSE (opener.openLink (link)) << link;

    const juce::File refusedFolders[] = {
        desktop.root.getFile().getChildFile ("does not exist"),
        executable,
        juce::File ("/bin/sh"),
        juce::File(),
    };
    for (const auto& folder : refusedFolders)
        EXPECT_FALSE (opener.openFolder (folder)) << folder.getFullPathName();

    // Gives any opener that was wrongly started time to finish its call file before the log is
    // read.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    EXPECT_TRUE (desktop.calls().isEmpty());
}

TEST (SystemLinkOpener, HandsTheTextOverAsOneArgumentWithoutAShellAndReapsTheChild)
{
    struct Case
    {
        const char* name;
        bool folder;
        juce::String text;
    };

    quorvelle_test::ScopedTemporaryFolder folders ("quorvelle-folders");
    const auto canary = folders.getFile().getChildFile ("pwned");
    const auto quotedFolder = folders.getFile().getChildFile ("it's \"quoted\" $(touch " + canary.getFullPathName() + ") `touch "
                                                               + canary.getFullPathName() + "`");
    ASSERT_TRUE (quotedFolder.createDirectory().wasOk());

    const Case cases[] = {
        { "plain https link", false, "https://quorvelle.example/manual" },
        { "link with shell syntax", false, "https://quorvelle.example/?q=$(touch " + canary.getFullPathName() + ")&r=`id`\"'" },
        { "mail link", false, "mailto:support@pellingworth.example?subject=Quorvelle support" },
        { "upper-case scheme", false, "HTTP://quorvelle.example" },
        { "folder with quotes and command syntax", true, quotedFolder.getFullPathName() },
    };

    for (const auto& c : cases)
    {
        // A fresh fake and opener for each case, so a case's log holds only its own call.
        FakeDesktopOpener desktop;
        SystemLinkOpener opener;
        const bool opened = c.folder ? opener.openFolder (juce::File (c.text)) : opener.openLink (c.text);
        EXPECT_TRUE (opened) << c.name;
        EXPECT_EQ (desktop.waitForOnlyCall(), juce::StringArray (c.text)) << c.name;
        // The opener must have waited for or reaped its child by the time it returns or shortly
        // after.
        EXPECT_TRUE (noChildrenRemain()) << c.name;
    }

    // The canary would exist only if some shell had run the command syntax in a link or folder
    // name.
    EXPECT_FALSE (canary.exists());
}
