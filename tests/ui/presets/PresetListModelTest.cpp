#include "processor/QuorvelleAudioProcessor.h"
#include "support/ProcessorHarness.h"
#include "support/StandInProcessor.h"
#include "ui/presets/JuceBase64.h"
#include "ui/presets/PresetListModel.h"

#include <gtest/gtest.h>

namespace
{
using pellingworth::ui::presets::JuceBase64;
using pellingworth::ui::presets::Preset;
using pellingworth::ui::presets::PresetListModel;

// Builds a Preset by aggregate initialisation in field order: name, description, kind, favourite,
// state. Some tests pass kind as a bare integer instead of a Preset constant.
Preset make (const char* name, const char* description, int kind, bool favourite = false, const char* state = "")
{
    return Preset { name, description, kind, favourite, state };
}

// Shared fixture with two factory presets and then two user presets; the second and fourth are
// favourites. One name and one description are Greek, so filtering and search also run on
// non-ASCII UTF-8 text.
std::vector<Preset> sampleList()
{
    return {
        make ("Init", "", Preset::kFactory),
        make ("PSU Buzz", "Switch-mode whine", Preset::kFactory, true),
        make ("Warm Bass", "Low hum under a bass line", Preset::kUser),
        make (u8"Ωμέγα", u8"Ελληνικά", Preset::kUser, true),
    };
}

// Collects the names of the current view in order, so a filtered and searched result can be
// compared with a plain list of strings.
std::vector<std::string> visibleNames (const PresetListModel& model)
{
    std::vector<std::string> names;

    for (const auto* preset : model.visiblePresets())
        names.push_back (preset->name);

    return names;
}

// The onChanged lambda captures this, so a copied or moved CountingModel would still count into
// the original object; each test builds one in place.
struct CountingModel
{
    PresetListModel model;
    int notifications = 0;

    CountingModel()
    {
        model.onChanged = [this] { ++notifications; };
    }
};

// Replacing an empty model with a non-empty list notifies once. A second replace notifies again
// only if the length or any field of any entry differs, so an equal list gives one notification in
// total and two empty lists give none.
TEST (PresetListModel, ReplacingNotifiesOnlyWhenTheListDiffers)
{
    struct Case
    {
        const char* what;
        std::vector<Preset> first;
        std::vector<Preset> second;
        int expectedNotifications;
    };

    // Each variant differs from the sample in a single field, which shows that both the favourite
    // flag and the state take part in the comparison.
    auto favouriteFlipped = sampleList();
    favouriteFlipped[2].favourite = true;
    auto stateChanged = sampleList();
    stateChanged[0].state = "1.A";

    const Case cases[] {
        { "two empty lists", {}, {}, 0 },
        { "an equal list", sampleList(), sampleList(), 1 },
        { "one favourite flag differs", sampleList(), favouriteFlipped, 2 },
        { "one state differs", sampleList(), stateChanged, 2 },
        { "a shorter list", sampleList(), { make ("Init", "", 1) }, 2 },
    };

    for (const auto& c : cases)
    {
        CountingModel counting;
        counting.model.replacePresets (c.first);
        counting.model.replacePresets (c.second);
        EXPECT_EQ (counting.notifications, c.expectedNotifications) << c.what;
        ASSERT_EQ (counting.model.getPresets().size(), c.second.size()) << c.what;

        // getPresets yields pointers. Dereferencing them compares each stored entry, field by
        // field, with the list that was passed in.
        for (size_t i = 0; i < c.second.size(); ++i)
            EXPECT_EQ (*counting.model.getPresets()[i], c.second[i]) << c.what;
    }
}

// Pointers from visiblePresets must stay valid across 64 additions, which would force a
// reallocation in a plain vector of values. The model therefore has to keep its entries at stable
// addresses.
TEST (PresetListModel, EntriesKeepTheirAddressWhileTheVectorGrows)
{
    QuorvelleAudioProcessor processor;
    PresetListModel model;
    model.replacePresets (sampleList());
    const auto* first = model.visiblePresets().front();

    for (int i = 0; i < 64; ++i)
        model.addPresetFromState ("Added " + juce::String (i), processor);

    EXPECT_EQ (model.visiblePresets().front(), first);
    EXPECT_EQ (first->name, "Init");
}

// Filter 0 shows all, 1 shows factory, 2 shows user and 3 shows favourites; out-of-range values
// such as 5 and -1 show everything. Search is case-insensitive and trimmed, and it matches against
// the name and description joined by one space. A phrase spanning both therefore matches, but a
// word glued across the join does not. Filter and search narrow the list together, so the user
// filter with "buzz" leaves nothing.
TEST (PresetListModel, FiltersAndSearchGiveTheExpectedView)
{
    struct Case
    {
        int filter;
        const char* search;
        std::vector<std::string> expected;
    };

    const Case cases[] {
        { 0, "", { "Init", "PSU Buzz", "Warm Bass", u8"Ωμέγα" } },
        { 1, "", { "Init", "PSU Buzz" } },
        { 2, "", { "Warm Bass", u8"Ωμέγα" } },
        { 3, "", { "PSU Buzz", u8"Ωμέγα" } },
        { 5, "", { "Init", "PSU Buzz", "Warm Bass", u8"Ωμέγα" } },
        { -1, "", { "Init", "PSU Buzz", "Warm Bass", u8"Ωμέγα" } },
        { 0, "BUZZ", { "PSU Buzz" } },
        { 0, "  warm  ", { "Warm Bass" } },
        { 0, "bass low", { "Warm Bass" } },           // last word of the name, one space, first of the description
        { 0, "buzzswitch", {} },                      // name and description are joined by a space
        { 0, "mode whine", { "PSU Buzz" } },
        { 2, "buzz", {} },
        { 3, "Ελλην", { u8"Ωμέγα" } },                // description
        { 0, "zzz", {} },
    };

    for (const auto& c : cases)
    {
        PresetListModel model;
        model.replacePresets (sampleList());
        model.setFilter (c.filter);
        // A juce::String built straight from a char pointer treats the bytes as ASCII. fromUTF8
        // keeps the Greek search text intact.
        model.setSearchText (juce::String::fromUTF8 (c.search));
        EXPECT_EQ (visibleNames (model), c.expected) << "filter " << c.filter << " search '" << c.search << "'";
    }
}

// The favourites filter shows only favourites even when none exist; it does not fall back to the
// full list.
TEST (PresetListModel, FavouritesFilterWithoutFavouritesIsEmpty)
{
    PresetListModel model;
    model.replacePresets ({ make ("Init", "", 1), make ("Mine", "", 2) });
    model.setFilter (PresetListModel::kFilterFavourites);
    EXPECT_TRUE (model.visiblePresets().empty());
}

// The search text is stored trimmed (tabs included) and lower-cased, so "HUM BUZZ" normalises to
// the stored "hum buzz" and sends nothing. A setter that leaves the stored value unchanged never
// notifies, and filter 0 is the starting filter.
TEST (PresetListModel, SearchTextIsStoredTrimmedInLowerCaseAndNotifiesOnlyOnChange)
{
    CountingModel counting;
    counting.model.setSearchText ("  Hum BUZZ \t");
    EXPECT_EQ (counting.model.getSearchText(), "hum buzz");
    EXPECT_EQ (counting.notifications, 1);

    counting.model.setSearchText ("HUM BUZZ");
    EXPECT_EQ (counting.notifications, 1);

    counting.model.setFilter (0);
    EXPECT_EQ (counting.notifications, 1);
    counting.model.setFilter (3);
    counting.model.setFilter (3);
    EXPECT_EQ (counting.notifications, 2);
    EXPECT_EQ (counting.model.getFilter(), 3);
}

// The model identifies its own entries by address. A null pointer and a value-equal copy are both
// refused, with no change and no notification.
TEST (PresetListModel, ToggleFavouriteWorksOnlyOnTheModelsOwnEntries)
{
    CountingModel counting;
    counting.model.replacePresets (sampleList());
    const auto notificationsBefore = counting.notifications;
    // Index 2 in the unfiltered view is Warm Bass, which starts out as a non-favourite.
    const auto* own = counting.model.visiblePresets()[2];
    const Preset copy = *own;

    EXPECT_FALSE (counting.model.toggleFavourite (nullptr));
    EXPECT_FALSE (counting.model.toggleFavourite (&copy));
    EXPECT_FALSE (own->favourite);
    EXPECT_EQ (counting.notifications, notificationsBefore);

    EXPECT_TRUE (counting.model.toggleFavourite (own));
    EXPECT_TRUE (own->favourite);
    EXPECT_EQ (counting.notifications, notificationsBefore + 1);
}

// The name is trimmed first. A name that is empty after trimming, or equal to an existing name, is
// refused. The comparison is case-sensitive, so "warm bass" is accepted. An added preset is a
// non-favourite user preset with no description and a non-empty captured state.
TEST (PresetListModel, AddingFromStateRefusesEmptyAndTakenNamesButNotOtherCase)
{
    struct Case
    {
        const char* name;
        bool added;
        const char* storedAs;
    };

    const Case cases[] {
        { "   ", false, "" },
        { "", false, "" },
        { "Warm Bass", false, "" },
        { "  Warm Bass ", false, "" },
        { "warm bass", true, "warm bass" },
        { "  New One  ", true, "New One" },
    };

    QuorvelleAudioProcessor processor;

    for (const auto& c : cases)
    {
        CountingModel counting;
        counting.model.replacePresets (sampleList());
        // replacePresets has already notified, so the counter is reset to count only the addition.
        counting.notifications = 0;
        counting.model.addPresetFromState (c.name, processor);

        const auto& presets = counting.model.getPresets();
        EXPECT_EQ (presets.size(), sampleList().size() + (c.added ? 1u : 0u)) << c.name;
        EXPECT_EQ (counting.notifications, c.added ? 1 : 0) << c.name;

        if (c.added)
        {
            const auto& added = *presets.back();
            EXPECT_EQ (added.name, c.storedAs);
            EXPECT_EQ (added.description, "");
            EXPECT_EQ (added.kind, Preset::kUser);
            EXPECT_FALSE (added.favourite);
            EXPECT_FALSE (added.state.empty());
        }
    }
}

// Round trip: parameters are set on one processor, captured into a preset and loaded into a fresh
// processor. The two processors must then save identical state.
TEST (PresetListModel, CapturedStateLoadsBackIntoAnotherProcessor)
{
    QuorvelleAudioProcessor source;
    ProcessorHarness::setPlain (source, "link", 0.0f);
    ProcessorHarness::setPlain (source, "humLevel1", -7.5f);
    ProcessorHarness::setPlain (source, "humLevel2", -30.0f);

    PresetListModel model;
    model.addPresetFromState ("Captured", source);
    ASSERT_EQ (model.getPresets().size(), 1u);

    QuorvelleAudioProcessor target;
    EXPECT_TRUE (model.loadPreset (*model.getPresets().front(), target));
    EXPECT_EQ (ProcessorHarness::saveState (target), ProcessorHarness::saveState (source));
}

/** A processor whose state is empty, as a plug-in without state would answer; it counts state loads. */
struct StatelessProcessor final : StandInProcessor
{
    // Counts setStateInformation calls, so a test can show that a refused load never reached the
    // processor.
    int stateLoads = 0;

    void setStateInformation (const void*, int) override { ++stateLoads; }
};

// A processor that saves nothing still produces a stored preset, with an empty state. Without a
// loadHandler, such a preset is refused and setStateInformation is never called.
TEST (PresetListModel, EmptyStateIsKeptAndCannotLoadWithoutHandler)
{
    StatelessProcessor processor;
    PresetListModel model;
    model.addPresetFromState ("Nothing", processor);
    ASSERT_EQ (model.getPresets().size(), 1u);
    EXPECT_TRUE (model.getPresets().front()->state.empty());
    EXPECT_FALSE (model.loadPreset (*model.getPresets().front(), processor));
    EXPECT_EQ (processor.stateLoads, 0);
}

// When loadHandler is set, it is called once per load, and its return value becomes loadPreset's
// result whether the state is empty or not.
TEST (PresetListModel, LoadHandlerDecidesEvenForAnEmptyState)
{
    QuorvelleAudioProcessor processor;
    PresetListModel model;
    const auto empty = make ("Empty", "", Preset::kUser);
    int calls = 0;

    model.loadHandler = [&calls] (const Preset&, juce::AudioProcessor&) { ++calls; return true; };
    EXPECT_TRUE (model.loadPreset (empty, processor));
    model.loadHandler = [&calls] (const Preset&, juce::AudioProcessor&) { ++calls; return false; };
    EXPECT_FALSE (model.loadPreset (make ("Full", "", 2, false, "1.A"), processor));
    EXPECT_EQ (calls, 2);
}

// State text is a decimal byte count, a dot and base64 text, as MemoryBlock::toBase64Encoding
// writes it. Each malformed variant must make loadPreset return false and leave the processor's
// saved state exactly as it was.
TEST (PresetListModel, BadStateTextLoadsNothing)
{
    QuorvelleAudioProcessor good;
    juce::MemoryBlock goodState;
    good.getStateInformation (goodState);
    // Slices and extensions of this valid encoding give inputs that are wrong by only one or a few
    // characters.
    const auto goodText = goodState.toBase64Encoding().toStdString();

    struct Case
    {
        const char* what;
        std::string state;
    };

    const Case cases[] {
        { "no dot", "12345" },
        { "letters before the dot", "x.y" },
        { "zero bytes", "0." },
        { "signed count", "-4.ABCD" },
        { "gigabytes asked for", "4000000000.AAAA" },
        { "more than the cap", "300000." + std::string (400000, 'A') },
        { "count with too many digits", "00000000000000000001.A" },
        { "truncated", goodText.substr (0, goodText.size() - 4) },
        { "one character too many", goodText + "A" },
        { "character outside the table", goodText.substr (0, goodText.size() - 1) + "/" },
        { "standard padding", goodText.substr (0, goodText.size() - 1) + "=" },
    };

    for (const auto& c : cases)
    {
        QuorvelleAudioProcessor processor;
        // The reference state is taken after this change, so any state written by a refused load
        // would show up in the comparison.
        ProcessorHarness::setPlain (processor, "humLevel1", -3.0f);
        const auto before = ProcessorHarness::saveState (processor);
        PresetListModel model;
        EXPECT_FALSE (model.loadPreset (make ("Bad", "", 2, false, c.state.c_str()), processor)) << c.what;
        EXPECT_EQ (ProcessorHarness::saveState (processor), before) << c.what;
    }
}

// Block lengths 1 to 7 cover every remainder modulo 3, and larger sizes follow. The fixed seed
// keeps the random bytes the same on every run.
TEST (JuceBase64, DecodesExactlyWhatJuceEncodes)
{
    juce::Random random (14);

    for (size_t size : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 100u, 4099u })
    {
        juce::MemoryBlock block (size);

        for (size_t i = 0; i < size; ++i)
            block[i] = static_cast<char> (random.nextInt (256));

        const auto decoded = JuceBase64::decode (block.toBase64Encoding());
        ASSERT_TRUE (decoded.has_value()) << size;
        EXPECT_EQ (*decoded, block) << size;
    }

    // A text declaring 5 bytes yields no value when the limit passed as the second argument is 4.
    EXPECT_FALSE (JuceBase64::decode ("5.AAAAAAA", 4).has_value());
}
} // namespace
