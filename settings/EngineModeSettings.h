#pragma once

#include "settings/EngineMode.h"
#include "settings/SettingsListenerList.h"
#include "settings/ShutdownSafeTimer.h"

#include <atomic>
#include <mutex>

namespace pellingworth::ui::settings
{
/** The maker-wide engine mode, shared by every instance of every one of the maker's plug-ins through
    a small JSON file in the user's home folder. Loads the file at creation, polls its modification
    time at 10 Hz, writes it on a local change and tells its listeners (on the thread that found the
    change). The process-wide instance is never destroyed and keeps polling across JUCE shutdowns.

    Every operation may be called from any thread: some hosts construct plug-ins on a thread other
    than the one that runs JUCE's timers. */
class EngineModeSettings
{
public:
    using Listener = SettingsListenerList<EngineMode>::Callback;

    static constexpr int kPollIntervalMs = 100;

    /** The process-wide instance, created on first use. */
    static EngineModeSettings& getInstance();

    /** ~/.corvadyn/corvadyn-enginemode.json (the profile folder on Windows). */
    static juce::File defaultFile();

    /** A store on the given file; the process-wide instance uses defaultFile(). */
    explicit EngineModeSettings (juce::File modeFile);
    ~EngineModeSettings();

    /** The global mode; a stored value outside 0..3 reads as Production. */
    EngineMode getMode() const;
    int getRevision() const noexcept;
    juce::File getFile() const { return file; }

    /** Stores the mode as given (readers clamp it), bumps the revision, writes the file and notifies. */
    void setMode (int newMode);

    /** Returns the listener's id, or 0 for an empty callback (which is not stored). */
    uint32_t addListener (Listener listener);
    void removeListener (uint32_t id);

    /** Reads the file now and notifies when its mode or revision changed. */
    void reload();

private:
    bool loadModeFile(); // needs stateLock
    void saveModeFile(); // needs stateLock
    void pollFile();
    void notifyListeners();

    mutable std::mutex stateLock; // guards the members up to the file; never held while notifying
    int mode = Production;
    std::atomic<int> revision { 0 };
    juce::Time lastModificationTime;
    int knownRevision = 0;
    const juce::File file;

    SettingsListenerList<EngineMode> listeners;
    ShutdownSafeTimer pollTimer;

    EngineModeSettings (const EngineModeSettings&) = delete;
    EngineModeSettings& operator= (const EngineModeSettings&) = delete;
};
} // namespace pellingworth::ui::settings
