#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace quorvelle_fuzz
{
/** A home folder of the run's own, so the settings files the plug-in reads and writes stay out of
    the user's; removed at exit. */
class PrivateHome
{
public:
    PrivateHome();
    ~PrivateHome();

    const juce::File& get() const noexcept { return folder; }

private:
    juce::File folder;
};

/** What a target keeps from one input to the next: a private home, JUCE's GUI subsystem and the
    target's own objects. While it runs, a failed JUCE assertion stops the run as a finding. A fuzzer
    has no end hook, so the session tears down when the process exits, before any exit handler or
    static destructor: JUCE's leak counters are statics made when an input first makes an object of
    their class, so they may come at any point of the run, and only what is still alive after the
    session released everything is a leak. */
class FuzzSession
{
public:
    static const juce::File& home();

    /** The one T of this run, made on first use after JUCE has started. */
    template <typename T>
    static T& keep()
    {
        static std::unique_ptr<T> object;
        if (object == nullptr)
        {
            start();
            object = std::make_unique<T>();
            releases().push_back ([] { object.reset(); });
        }
        return *object;
    }

private:
    static void start();
    static std::vector<std::function<void()>>& releases();
    static void shutDown();
};
} // namespace quorvelle_fuzz
