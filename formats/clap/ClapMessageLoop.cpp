#include "formats/clap/ClapMessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
// Defined with JUCE's Linux messaging; dispatches what is ready on the message queue and the display.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace pellingworth::clap_wrapper
{
namespace
{
    // Enough to drain a burst of posted messages without holding the host's thread for long.
    constexpr int kMaxMessagesPerPump = 64;

    /** The module's own message thread, for hosts that cannot drive JUCE's loop. */
    class OwnMessageThread final : private juce::Thread
    {
    public:
        OwnMessageThread() : juce::Thread ("Quorvelle CLAP message thread")
        {
            startThread (juce::Thread::Priority::normal);
            started.wait (-1);
        }

        ~OwnMessageThread() override
        {
            signalThreadShouldExit();
            juce::MessageManager::callAsync ([] {}); // wakes the loop's wait on the queue
            stopThread (-1);
        }

    private:
        void run() override
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            started.signal();

            while (! threadShouldExit())
                juce::dispatchNextMessageOnSystemQueue (false);
        }

        juce::WaitableEvent started;
    };

    class FdListenerBridge final : private juce::LinuxEventLoopInternal::Listener
    {
    public:
        FdListenerBridge()  { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
        ~FdListenerBridge() override { juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this); }

        juce::ListenerList<ClapMessageLoop::FdListener> listeners;

    private:
        void fdCallbacksChanged() override
        {
            listeners.call ([] (ClapMessageLoop::FdListener& l) { l.juceFdsChanged(); });
        }
    };

    /** Lives while any instance does; touched on the host's main thread only. */
    struct SharedState
    {
        SharedState() : fdListeners (std::make_unique<FdListenerBridge>()) {}

        ~SharedState()
        {
            fdListeners.reset();

            // JUCE shuts down on the thread that started it, which must be its message thread again.
            if (ownThread != nullptr)
            {
                ownThread.reset();
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            }
        }

        const juce::ScopedJuceInitialiser_GUI juce; // first in, last out
        std::unique_ptr<FdListenerBridge> fdListeners;
        std::unique_ptr<OwnMessageThread> ownThread;
    };

    int useCount = 0;
    std::unique_ptr<SharedState> shared;
} // namespace

ClapMessageLoop::Use::Use()
{
    if (useCount++ == 0)
        shared = std::make_unique<SharedState>();
}

ClapMessageLoop::Use::~Use()
{
    if (--useCount == 0)
        shared.reset();
}

void ClapMessageLoop::pumpPendingMessages()
{
    if (shared == nullptr || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    for (int i = 0; i < kMaxMessagesPerPump; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return;
}

void ClapMessageLoop::dispatchFd (int fd)
{
    if (shared != nullptr && juce::MessageManager::existsAndIsCurrentThread())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

std::vector<int> ClapMessageLoop::getFds()
{
    return juce::LinuxEventLoopInternal::getRegisteredFds();
}

void ClapMessageLoop::startOwnMessageThread()
{
    if (shared != nullptr && shared->ownThread == nullptr)
        shared->ownThread = std::make_unique<OwnMessageThread>();
}

bool ClapMessageLoop::hasOwnMessageThread() noexcept
{
    return shared != nullptr && shared->ownThread != nullptr;
}

void ClapMessageLoop::runOnMessageThread (const std::function<void()>& function)
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr || manager->isThisTheMessageThread())
    {
        function();
        return;
    }

    manager->callFunctionOnMessageThread ([] (void* f) -> void*
                                          {
                                              (*static_cast<const std::function<void()>*> (f))();
                                              return nullptr;
                                          },
                                          const_cast<std::function<void()>*> (&function));
}

void ClapMessageLoop::addFdListener (FdListener& listener)
{
    if (shared != nullptr)
        shared->fdListeners->listeners.add (&listener);
}

void ClapMessageLoop::removeFdListener (FdListener& listener)
{
    if (shared != nullptr)
        shared->fdListeners->listeners.remove (&listener);
}
} // namespace pellingworth::clap_wrapper
