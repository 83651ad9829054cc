#include "FuzzJuce.h"

#include <cstdlib>

namespace quorvelle_fuzz
{
namespace
{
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

void FuzzSession::inputDone()
{
    static const bool registered = std::atexit (shutDown) == 0;
    juce::ignoreUnused (registered);
}

void FuzzSession::shutDown()
{
    auto& list = releases();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
    list.clear();

    juceHolder().reset();
    homeHolder().reset();
}
} // namespace quorvelle_fuzz
