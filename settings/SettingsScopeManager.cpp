#include "settings/SettingsScopeManager.h"

#include "platform/SafeFileWriter.h"
#include "platform/UserFolders.h"
#include "settings/PropertiesFileCheck.h"

namespace pellingworth::ui::settings
{
namespace
{
const char* const kScopeKey = "settings_scope";
const char* const kRootTag = "PROPERTIES"; // juce::PropertiesFile's root element
constexpr int kPerProductScope = 1;

/** Options deposited for the next instance to take; outlives every instance. */
struct DepositedOptions
{
    std::mutex lock;
    std::optional<juce::PropertiesFile::Options> options;
};

DepositedOptions& depositedOptions()
{
    static DepositedOptions deposited;
    return deposited;
}

/** Only an exact 1 selects the per-product scope; anything else another program left there reads as shared. */
int scopeFromStoredText (const juce::String& text)
{
    return text.trim() == juce::String (kPerProductScope) ? kPerProductScope : 0;
}
} // namespace

JUCE_IMPLEMENT_SINGLETON (SettingsScopeManager)

SettingsScopeManager::SettingsScopeManager()
{
    {
        auto& deposited = depositedOptions();
        const std::lock_guard<std::mutex> guard (deposited.lock);
        optionsOverride = deposited.options;
    }

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        readScope();
        lastModificationTime = scopeFileModificationTime();
    }

    startTimer (kPollTimerId, kPollIntervalMs);
}

SettingsScopeManager::~SettingsScopeManager()
{
    // A save scheduled less than 500 ms ago is dropped with the timers.
    stopTimer (kSaveTimerId);
    stopTimer (kPollTimerId);
    clearSingletonInstance();
}

void SettingsScopeManager::setOptionsOverride (const Options& options)
{
    if (getInstanceWithoutCreating() != nullptr)
        return;

    auto& deposited = depositedOptions();
    const std::lock_guard<std::mutex> guard (deposited.lock);
    deposited.options = options;
}

void SettingsScopeManager::clearOptionsOverride()
{
    auto& deposited = depositedOptions();
    const std::lock_guard<std::mutex> guard (deposited.lock);
    deposited.options.reset();
}

SettingsScopeManager::Options SettingsScopeManager::defaultOptions()
{
    Options options;
    options.applicationName = "Corvadyn";
    options.filenameSuffix = ".corvadyn-scope";
    options.folderName = ".corvadyn";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // the manager saves explicitly
    return options;
}

juce::File SettingsScopeManager::scopeFileFor (const Options& options)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would use the home folder here; the file belongs with the other roaming settings.
    const auto folder = platform::UserFolders::roamingApplicationData()
                            .getChildFile (options.folderName.isNotEmpty() ? options.folderName : options.applicationName);

    return options.filenameSuffix.startsWithChar ('.')
             ? folder.getChildFile (options.applicationName).withFileExtension (options.filenameSuffix)
             : folder.getChildFile (options.applicationName + "." + options.filenameSuffix);
   #else
    return options.getDefaultFile();
   #endif
}

void SettingsScopeManager::setOptions (const Options& options)
{
    const std::lock_guard<std::mutex> guard (stateLock);
    optionsOverride = options;
    reopenAndReadScope();
}

void SettingsScopeManager::clearOptions()
{
    const std::lock_guard<std::mutex> guard (stateLock);
    optionsOverride.reset();
    reopenAndReadScope();
}

void SettingsScopeManager::setProductName (const juce::String& name)
{
    {
        const std::lock_guard<std::mutex> guard (stateLock);

        if (name == productName)
            return;

        productName = name;
    }

    notifyListeners();
}

juce::String SettingsScopeManager::getProductName() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return productName;
}

void SettingsScopeManager::setScope (int newScope)
{
    {
        const std::lock_guard<std::mutex> guard (stateLock);

        if (newScope == scope)
            return;

        scope = newScope;
    }

    scheduleSave();
    notifyListeners();
}

int SettingsScopeManager::getScope() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return scope;
}

juce::File SettingsScopeManager::getScopeFile() const
{
    const std::lock_guard<std::mutex> guard (stateLock);
    return currentScopeFile();
}

juce::File SettingsScopeManager::currentScopeFile() const
{
    return scopeFileFor (optionsOverride.value_or (defaultOptions()));
}

uint32_t SettingsScopeManager::addListener (Listener listener)
{
    return listeners.add (std::move (listener));
}

void SettingsScopeManager::removeListener (uint32_t id)
{
    listeners.remove (id);
}

std::vector<SettingsScopeManager::Options> SettingsScopeManager::candidateOptions (const Options& base) const
{
    const std::lock_guard<std::mutex> guard (stateLock);

    if (productName.isEmpty() || (scope != 0 && scope != kPerProductScope))
        return { base };

    auto variant = base;
    variant.applicationName = base.applicationName + "-" + productName;

    if (scope == kPerProductScope)
        return { variant };

    return { base, variant };
}

SettingsScopeManager::Options SettingsScopeManager::resolveOptions (const Options& base) const
{
    return candidateOptions (base).front();
}

void SettingsScopeManager::reload()
{
    bool changed = false;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        const auto previous = scope;
        reopenAndReadScope();
        lastModificationTime = scopeFileModificationTime();
        changed = scope != previous;
    }

    if (changed)
        notifyListeners();
}

void SettingsScopeManager::save()
{
    const std::lock_guard<std::mutex> guard (stateLock);
    saveLocked();
}

void SettingsScopeManager::scheduleSave()
{
    startTimer (kSaveTimerId, kSaveDelayMs);
}

void SettingsScopeManager::timerCallback (int timerId)
{
    if (timerId == kSaveTimerId)
        save();
    else if (timerId == kPollTimerId)
        pollFile();
}

void SettingsScopeManager::saveLocked()
{
    stopTimer (kSaveTimerId);

    // Read afresh, so what other plug-ins wrote since the last read is saved along, not overwritten.
    openScopeFile (true);

    if (scopeFile == nullptr)
        return;

    scopeFile->setValue (kScopeKey, scope);

    // A copy that could not be saved is dropped unsaved: JUCE's destructor would save it again later,
    // over whatever other plug-ins have written by then.
    if (! saveScopeFile())
    {
        scopeFile->setNeedsToBeSaved (false);
        scopeFile.reset();
    }

    lastModificationTime = scopeFileModificationTime();
}

bool SettingsScopeManager::saveScopeFile()
{
    if (! scopeFile->needsToBeSaved())
        return true;

    if (optionsOverride.value_or (defaultOptions()).storageFormat != juce::PropertiesFile::storeAsXML)
        return scopeFile->save();

    // The XML form as juce::PropertiesFile writes it, through the safe writer: JUCE's own save takes a
    // write cut short by a full disk for success and puts the cut-off file in the old one's place.
    const auto file = scopeFile->getFile();

    if (! file.getParentDirectory().createDirectory()
        || ! platform::SafeFileWriter::replaceWithText (file, scopeFile->createXml (kRootTag)->toString()))
        return false;

    scopeFile->setNeedsToBeSaved (false);
    return true;
}

void SettingsScopeManager::pollFile()
{
    bool changed = false;

    {
        const std::lock_guard<std::mutex> guard (stateLock);
        const auto file = currentScopeFile();

        if (! file.existsAsFile())
            return;

        const auto modified = file.getLastModificationTime();

        if (modified == lastModificationTime)
            return;

        const auto previous = scope;
        reopenAndReadScope();
        lastModificationTime = modified;
        changed = scope != previous;
    }

    if (changed)
        notifyListeners();
}

void SettingsScopeManager::openScopeFile (bool create)
{
    const auto options = optionsOverride.value_or (defaultOptions());
    const auto file = scopeFileFor (options);
    scopeFile.reset();

    // A file JUCE's reader cannot take safely is never opened; a save replaces it with a fresh one.
    if (! PropertiesFileCheck::isSafeToRead (file) && ! (create && file.deleteFile()))
        return;

    // Reading never writes: a file that is not there stays absent until a save.
    if (create || file.existsAsFile())
        scopeFile = std::make_unique<juce::PropertiesFile> (file, options);
}

void SettingsScopeManager::readScope()
{
    if (scopeFile == nullptr)
        openScopeFile (false);

    if (scopeFile != nullptr)
        scope = scopeFromStoredText (scopeFile->getValue (kScopeKey));
    else if (currentScopeFile().existsAsFile())
        scope = 0; // there, but not safe to read: as good as garbled
}

void SettingsScopeManager::reopenAndReadScope()
{
    scopeFile.reset();
    readScope();
}

juce::Time SettingsScopeManager::scopeFileModificationTime() const
{
    const auto file = currentScopeFile();
    return file.existsAsFile() ? file.getLastModificationTime() : juce::Time();
}

void SettingsScopeManager::notifyListeners()
{
    listeners.notify ([] { return std::tuple<>(); });
}
} // namespace pellingworth::ui::settings
