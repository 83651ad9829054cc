#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace pellingworth::clap_wrapper
{
/** JUCE's message loop inside a CLAP host, shared by every instance of the module.

    The first instance initialises JUCE on the host's main thread, which thereby becomes JUCE's message
    thread; the last one shuts JUCE down again. Instances whose host offers timer-support or
    posix-fd-support pump the loop from those callbacks. An instance whose host offers neither asks for
    a message thread of the module's own; from then on JUCE work that the host starts on its main thread
    is handed to that thread and waited for. */
class ClapMessageLoop
{
public:
    /** One per plug-in instance; construct and destroy it on the host's main thread. */
    class Use
    {
    public:
        Use();
        ~Use();
        Use (const Use&) = delete;
        Use& operator= (const Use&) = delete;
    };

    /** Dispatches the messages that are ready now, a bounded number so the host's thread stays responsive. */
    static void pumpPendingMessages();

    /** Runs JUCE's callback for one of its file descriptors that became readable. */
    static void dispatchFd (int fd);

    /** The descriptors JUCE currently waits on (its message queue and the X display connection). */
    static std::vector<int> getFds();

    /** Starts the module's own message thread unless it runs already; JUCE must be initialised. */
    static void startOwnMessageThread();
    static bool hasOwnMessageThread() noexcept;

    /** Runs the function on JUCE's message thread: at once when called there, else handed over and waited for. */
    static void runOnMessageThread (const std::function<void()>& function);

    /** Told whenever JUCE's set of descriptors changes; called on the thread that changed it. */
    class FdListener
    {
    public:
        virtual ~FdListener() = default;
        virtual void juceFdsChanged() = 0;
    };

    static void addFdListener (FdListener& listener);
    static void removeFdListener (FdListener& listener);
};
} // namespace pellingworth::clap_wrapper
