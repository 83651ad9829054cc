#include "FuzzBytes.h"
#include "FuzzJuce.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace quorvelle_fuzz
{
namespace
{
/** A debug build of JUCE reports a failed assertion on std::cerr and carries on; the fuzzer must stop
    there so that it keeps the input. Passes every character on to the stream it replaces. */
class AssertionTrap final : public std::streambuf
{
public:
    explicit AssertionTrap (std::streambuf* target) : original (target) {}

    std::streambuf* getOriginal() const noexcept { return original; }

protected:
    int overflow (int c) override
    {
        if (c == traits_type::eof())
            return original->pubsync() == 0 ? 0 : traits_type::eof();

        if (c == '\n')
        {
            const auto fired = line.find ("JUCE Assertion failure") != std::string::npos;
            line.clear();
            original->sputc ('\n');

            if (fired)
            {
                original->pubsync();
                propertyFailed ("no JUCE assertion fires");
            }

            return c;
        }

        line.push_back (static_cast<char> (c));
        return original->sputc (static_cast<char> (c));
    }

    std::streamsize xsputn (const char* text, std::streamsize count) override
    {
        for (std::streamsize i = 0; i < count; ++i)
            overflow (static_cast<unsigned char> (text[i]));

        return count;
    }

    int sync() override { return original->pubsync(); }

private:
    std::streambuf* original;
    std::string line;
};

std::unique_ptr<AssertionTrap>& trapHolder()
{
    static std::unique_ptr<AssertionTrap> trap;
    return trap;
}

std::unique_ptr<PrivateHome>& homeHolder()
{
    static std::unique_ptr<PrivateHome> home;
    return home;
}

std::unique_ptr<juce::ScopedJuceInitialiser_GUI>& juceHolder()
{
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    return juce;
}
} // namespace

PrivateHome::PrivateHome()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("quorvelle-fuzz-home", {}, false))
{
    folder.createDirectory();
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

PrivateHome::~PrivateHome()
{
    folder.deleteRecursively();
}

const juce::File& FuzzSession::home()
{
    start();
    return homeHolder()->get();
}

void FuzzSession::start()
{
    if (trapHolder() == nullptr)
    {
        // exit() destroys the calling thread's thread_local objects before it runs any exit handler or
        // static destructor. The thread that runs the inputs is the one that ends the process (libFuzzer's
        // main thread, the replay main), so this ends the session first.
        struct EndAtExit
        {
            ~EndAtExit() { shutDown(); }
        };
        thread_local const EndAtExit endAtExit;

        trapHolder() = std::make_unique<AssertionTrap> (std::cerr.rdbuf());
        std::cerr.rdbuf (trapHolder().get());
    }

    if (homeHolder() == nullptr)
        homeHolder() = std::make_unique<PrivateHome>();

    if (juceHolder() == nullptr)
        juceHolder() = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

std::vector<std::function<void()>>& FuzzSession::releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}

void FuzzSession::shutDown()
{
    auto& list = releases();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
    list.clear();

    juceHolder().reset();
    homeHolder().reset();

    // Leak reports come later, from static destructors: they go to the plain stream (scripts/fuzz.sh reads them).
    if (trapHolder() != nullptr)
        std::cerr.rdbuf (trapHolder()->getOriginal());
}
} // namespace quorvelle_fuzz
