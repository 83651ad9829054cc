#include "settings/EngineModeSettings.h"

#include "platform/SafeFileWriter.h"
#include "platform/UntrustedInput.h"
#include "platform/UserFolders.h"
#include "settings/StrictJson.h"

#include <cmath>
#include <limits>
#include <optional>

namespace pellingworth::ui::settings
{
namespace
{
const juce::Identifier kModeKey { "engineMode" };
const juce::Identifier kRevisionKey { "revision" };
constexpr std::size_t kMaxModeFileBytes = 64 * 1024; // the real file is a few dozen bytes
constexpr int kMaxJsonDecimalPlaces = 15;

struct ModeFileContents
{
    int mode = Live;
    int revision = 0;
};

/** A JSON integer, or a number without a fraction (7.0, 1e2), within 32 bits; text and fractions are not. */
std::optional<int> readInteger (const juce::var& value)
{
    if (value.isInt())
        return static_cast<int> (value);

    if (value.isInt64())
    {
        const auto wide = static_cast<juce::int64> (value);

        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;

        return static_cast<int> (wide);
    }

    if (! value.isDouble())
        return std::nullopt;

    const auto number = static_cast<double> (value);

    if (! (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) || std::trunc (number) != number)
        return std::nullopt;

    return static_cast<int> (number);
}

/** What another program wrote; anything that is not a JSON object with a text "engineMode" and an
    integer "revision" (either may be absent) is no answer, so bad input never moves the mode. */
std::optional<ModeFileContents> readModeFile (const juce::File& file)
{
    // Only a small regular file is read: a FIFO or device in its place would block or never end.
    const auto bytes = platform::UntrustedInput::readBoundedFile (file, kMaxModeFileBytes);

    if (! bytes.has_value()
        || ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes->getData()), static_cast<int> (bytes->getSize())))
        return std::nullopt;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes->getData()), static_cast<int> (bytes->getSize()));

    if (! StrictJson::isWellFormed (text))
        return std::nullopt;

    juce::var parsed;

    if (juce::JSON::parse (text, parsed).failed() || parsed.getDynamicObject() == nullptr)
        return std::nullopt;

    const auto& properties = parsed.getDynamicObject()->getProperties();
    ModeFileContents contents;

    if (const auto* token = properties.getVarPointer (kModeKey))
    {
        if (! token->isString())
            return std::nullopt;

        contents.mode = engineModeFromToken (token->toString());
    }

    if (const auto* revision = properties.getVarPointer (kRevisionKey))
    {
        const auto integer = readInteger (*revision);

        if (! integer.has_value())
            return std::nullopt;

        contents.revision = *integer;
    }

    return contents;
}
} // namespace

EngineModeSettings& EngineModeSettings::getInstance()
{
    // Never destroyed before the module unloads; its poll timer outlives each JUCE session.
    static EngineModeSettings instance { defaultFile() };

    // After JUCE has shut down and come back, the first new plug-in instance gets the poll going again.
    instance.pollTimer.ensureRunning (kPollIntervalMs);
    return instance;
}

juce::File EngineModeSettings::defaultFile()
{
    return platform::UserFolders::userHome().getChildFile (".corvadyn").getChildFile ("corvadyn-enginemode.json");
}

EngineModeSettings::EngineModeSettings (juce::File modeFile)
    : file (std::move (modeFile)),
      pollTimer ([this] { pollFile(); })
{
    {
        const std::lock_guard<std::mutex> guard (stateLock);
        loadModeFile();
    }

    pollTimer.start (kPollIntervalMs);
}

EngineModeSettings::~EngineModeSettings() = default;

EngineMode EngineModeSettings::getMode() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return clampEngineMode (mode);
}

int EngineModeSettings::getRevision() const noexcept
{
    return revision.load (std::memory_order_relaxed);
}

void EngineModeSettings::setMode (int newMode)
{
    {
        const std::lock_guard<std::mutex> guard (stateLock);

        if (newMode == mode)
            return;

        mode = newMode;
        knownRevision = revision.fetch_add (1, std::memory_order_relaxed) + 1;
        saveModeFile();

        // Our own write is not a change from outside.
        lastModificationTime = file.getLastModificationTime();
    }

    notifyListeners();
}

uint32_t EngineModeSettings::addListener (Listener listener)
{
    return listeners.add (std::move (listener));
}

void EngineModeSettings::removeListener (uint32_t id)
{
    listeners.remove (id);
}

void EngineModeSettings::reload()
{
    bool changed = false;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        changed = loadModeFile();
    }

    if (changed)
        notifyListeners();
}

bool EngineModeSettings::loadModeFile()
{
    const auto contents = readModeFile (file);

    if (! contents.has_value() || (contents->mode == mode && contents->revision == knownRevision))
        return false;

    mode = contents->mode;
    revision.store (contents->revision, std::memory_order_relaxed);
    knownRevision = contents->revision;
    return true;
}

void EngineModeSettings::saveModeFile()
{
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty (kModeKey, engineModeToToken (clampEngineMode (mode)));
    object->setProperty (kRevisionKey, revision.load (std::memory_order_relaxed));
    const auto text = juce::JSON::toString (juce::var (object.get()), false, kMaxJsonDecimalPlaces);

    // Other plug-ins read this file at any moment: they must see the old text or the new, never half of it
    // and never no file. A write that fails keeps the old text; the mode in memory stands either way.
    platform::SafeFileWriter::replaceWithText (file, text);
}

void EngineModeSettings::pollFile()
{
    bool changed = false;

    {
        const std::lock_guard<std::mutex> guard (stateLock);

        if (! file.exists())
            return;

        const auto modified = file.getLastModificationTime();

        if (modified == lastModificationTime)
            return;

        lastModificationTime = modified;
        changed = loadModeFile();
    }

    if (changed)
        notifyListeners();
}

void EngineModeSettings::notifyListeners()
{
    listeners.notify ([this] { return std::make_tuple (getMode()); });
}
} // namespace pellingworth::ui::settings
