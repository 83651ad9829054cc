/*
 * Tests StateCommands, which copies the full parameter state to a clipboard as XML, pastes it back
 * and switches between two A/B slots. Every test builds processors with setStart, so each
 * parameter sits away from its default inside an undo step named "Start". Before and after each
 * action it compares plainValues vectors. Paste is checked for exact values, for the document
 * shapes it accepts, and for text it rejects without touching values, undo history, redo step or
 * clipboard.
 */
#include "StateTestKit.h"

#include "editor/StateCommands.h"
#include "engine/core/ParameterIds.h"
#include "support/InMemoryClipboard.h"
#include "support/ProcessorHarness.h"
#include "ui/presets/PresetLimits.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace pellingworth::quorvelle;
using pellingworth::ui_pro::controls::slotA;
using pellingworth::ui_pro::controls::slotB;
using quorvelle_test::InMemoryClipboard;
using namespace quorvelle_state_test;

// Returns the text a fresh processor copies after setStart with these arguments, so another
// instance can be handed it.
juce::String copiedText (bool link, bool midSide, float offset)
{
    QuorvelleAudioProcessor source;
    setStart (source, link, midSide, offset);
    InMemoryClipboard clipboard;
    StateCommands (source.getCore(), clipboard, source.getWindowMemory()).copyStateToClipboard();
    return clipboard.text;
}

TEST (StateCommands, CopiedTextIsTheParametersElement)
{
    QuorvelleAudioProcessor processor;
    InMemoryClipboard clipboard;
    StateCommands commands (processor.getCore(), clipboard, processor.getWindowMemory());

    ASSERT_TRUE (commands.copyStateToClipboard());
    EXPECT_EQ (clipboard.copies, 1);
    // The start is checked byte for byte: the XML declaration, a blank line with CRLF endings,
    // then the Parameters tag, so any change in the writer's formatting shows here.
    EXPECT_TRUE (clipboard.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters>\r\n")) << clipboard.text;

    const auto xml = juce::parseXML (clipboard.text);
    ASSERT_NE (xml, nullptr);
    // There are as many children as parameter ids, and every id finds its element by attribute, so
    // the copy holds each parameter once.
    EXPECT_EQ (xml->getNumChildElements(), static_cast<int> (kParameterIds.size()));
    for (const auto* id : kParameterIds)
        EXPECT_NE (xml->getChildByAttribute ("id", id), nullptr) << id;
}

// Copy from one instance, paste into another that starts in the other routing: every value arrives exactly, as
// stored, and nothing is left to undo. Link on with lanes that differ must arrive unmirrored too.
TEST (StateCommands, PasteReproducesEveryValueExactly)
{
    // unequalLanesLinked edits the copied text to turn link on while the source's lanes still
    // differ, which setStart with link on would not produce because it mirrors them.
    struct Case
    {
        const char* what;
        bool link;
        bool midSide;
        bool unequalLanesLinked;
    };
    const Case cases[] {
        { "linked", true, false, false },
        { "left/right", false, false, false },
        { "mid/side", false, true, false },
        { "link on with lanes and gains that differ", false, false, true },
    };

    for (const auto& c : cases)
    {
        QuorvelleAudioProcessor source;
        setStart (source, c.link, c.midSide, 0.0f);
        InMemoryClipboard clipboard;
        ASSERT_TRUE (StateCommands (source.getCore(), clipboard, source.getWindowMemory()).copyStateToClipboard());

        auto expected = plainValues (source);
        if (c.unequalLanesLinked)
        {
            clipboard.text = withValue (clipboard.text, "link", "1.0");
            // Only the expected link value changes; the lane values stay as copied, so a paste
            // that mirrored one lane onto the other would fail the comparison.
            expected[static_cast<size_t> (ParamIndex::link)] = 1.0f;
        }

        QuorvelleAudioProcessor target;
        // The target starts in the opposite routing with offset 0.37, so its values differ from
        // the source's and a partial paste shows as a mismatch.
        setStart (target, ! c.link, ! c.midSide, 0.37f);
        StateCommands commands (target.getCore(), clipboard, target.getWindowMemory());
        ASSERT_TRUE (commands.pasteStateFromClipboard()) << c.what;

        EXPECT_EQ (plainValues (target), expected) << c.what;
        EXPECT_FALSE (target.getUndoManager().canUndo()) << c.what;
        EXPECT_FALSE (target.getUndoManager().canRedo()) << c.what;

        // Nothing the replacement left pending turns into an undo step later.
        [[maybe_unused]] const auto flushed = target.getValueTreeState().copyState();
        EXPECT_FALSE (target.getUndoManager().canUndo()) << c.what;
        EXPECT_EQ (plainValues (target), expected) << c.what;
    }
}

TEST (StateCommands, PasteAcceptsPresetsStatesLegacyIdsAndReadsBadValuesAsDefaults)
{
    const auto copied = copiedText (false, true, 0.2f);
    // body is the copied document after its XML declaration, ready to wrap in a preset or state
    // root element.
    const auto body = copied.fromFirstOccurrenceOf ("?>", false, false);
    QuorvelleAudioProcessor reference;
    setStart (reference, false, true, 0.2f);
    const auto copiedValues = plainValues (reference);

    QuorvelleAudioProcessor defaults;
    // The two corrupted values are expected back as their parameters' defaults, and every other
    // value as copied.
    auto withHumDefault = copiedValues;
    withHumDefault[static_cast<size_t> (ParamIndex::humLevel1)] = defaultValue (defaults, "humLevel1");
    withHumDefault[static_cast<size_t> (ParamIndex::brightness2)] = defaultValue (defaults, "brightness2");

    // The legacy expectation is all defaults except both hum lanes, which take -20 from the single
    // old humLevel id.
    auto legacy = plainValues (defaults);
    for (const auto index : { ParamIndex::humLevel1, ParamIndex::humLevel2 })
        legacy[static_cast<size_t> (index)] = -20.0f;

    struct Case
    {
        const char* what;
        juce::String text;
        std::vector<float> expected;
    };
    // Preset and state roots carry the same Parameters element as the copy, so both must paste the
    // copied values unchanged.
    const Case cases[] {
        { "preset document", "<QuorvellePreset name=\"x\" description=\"\">" + body + "</QuorvellePreset>", copiedValues },
        { "state document", "<QuorvelleState stateVersion=\"1\">" + body + "</QuorvelleState>", copiedValues },
        { "not-a-number and infinite values", withValue (withValue (copied, "humLevel1", "nan"), "brightness2", "-inf"), withHumDefault },
        { "only a legacy id", "<Parameters><PARAM id=\"humLevel\" value=\"-20\"/></Parameters>", legacy },
    };

    for (const auto& c : cases)
    {
        QuorvelleAudioProcessor target;
        // Each target starts linked at offset 0.5, so any value the paste did not set would show
        // as a mismatch.
        setStart (target, true, false, 0.5f);
        InMemoryClipboard clipboard;
        clipboard.text = c.text;

        ASSERT_TRUE (StateCommands (target.getCore(), clipboard, target.getWindowMemory()).pasteStateFromClipboard()) << c.what;
        EXPECT_EQ (plainValues (target), c.expected) << c.what;
        EXPECT_FALSE (target.getUndoManager().canUndo()) << c.what;
    }
}

// Text that is not ours changes nothing: not the parameters, not the undo history, not the redo step.
TEST (StateCommands, BadPasteChangesNothing)
{
    const auto good = copiedText (false, false, 0.2f);
    // The inserted comment alone is kMaxPresetBytes characters long, so the whole text is over the
    // size limit by the rest of the document.
    const auto huge = good.replace ("<Parameters>", "<Parameters><!--" + juce::String::repeatedString ("x", static_cast<int> (pellingworth::ui::presets::kMaxPresetBytes)) + "-->");

    struct Case
    {
        const char* what;
        juce::String text;
    };
    // HUMLEVEL1 counts as unknown, so ids match case-sensitively; a document whose known values
    // are all non-finite is rejected outright, unlike the mixed case above where such values
    // become defaults.
    const Case cases[] {
        { "empty clipboard", {} },
        { "plain text", "hum level -20 dB, link on" },
        { "an SVG image", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect width=\"5\"/></svg>" },
        { "XML without a parameters element", "<QuorvellePreset name=\"x\"><Notes/></QuorvellePreset>" },
        { "a state without a parameters element", "<QuorvelleState stateVersion=\"1\"/>" },
        { "an empty parameters element", "<Parameters/>" },
        { "only unknown ids", "<Parameters><PARAM id=\"volume\" value=\"1\"/><PARAM id=\"HUMLEVEL1\" value=\"-3\"/></Parameters>" },
        { "only values that are not finite", "<Parameters><PARAM id=\"humLevel1\" value=\"nan\"/><PARAM id=\"link\" value=\"inf\"/></Parameters>" },
        { "a huge text", huge },
        { "a DOCTYPE", good.replace ("<Parameters>", "<!DOCTYPE Parameters [<!ENTITY x \"0\">]>\r\n<Parameters>") },
        { "nesting beyond a preset's", good.replace ("</Parameters>", juce::String::repeatedString ("<a>", 64) + juce::String::repeatedString ("</a>", 64) + "</Parameters>") },
        { "truncated copied text", good.substring (0, good.length() / 2) },
    };

    for (const auto& c : cases)
    {
        QuorvelleAudioProcessor target;
        setStart (target, false, true, 0.4f);
        auto& undo = target.getUndoManager();
        // A second transaction is recorded and undone, so the history has "Start" to undo and
        // "Second" to redo; a paste that touched the undo manager would change one of the
        // descriptions.
        undo.beginNewTransaction ("Second");
        ProcessorHarness::setAsUser (*target.getValueTreeState().getParameter ("warmth1"), 0.9f);
        ASSERT_TRUE (undo.undo());
        const auto before = plainValues (target);

        InMemoryClipboard clipboard;
        clipboard.text = c.text;
        EXPECT_FALSE (StateCommands (target.getCore(), clipboard, target.getWindowMemory()).pasteStateFromClipboard()) << c.what;

        EXPECT_EQ (plainValues (target), before) << c.what;
        EXPECT_EQ (undo.getUndoDescription(), "Start") << c.what;
        EXPECT_EQ (undo.getRedoDescription(), "Second") << c.what;
        EXPECT_EQ (clipboard.copies, 0) << c.what;
    }
}

// Slot B holds another routing with other lane and gain values; every switch recalls a slot's state exactly.
TEST (StateCommands, SwitchingSlotsRecallsBothStatesExactly)
{
    QuorvelleAudioProcessor processor;
    setStart (processor, true, false, 0.0f);
    const auto stateA = plainValues (processor);

    InMemoryClipboard clipboard;
    StateCommands commands (processor.getCore(), clipboard, processor.getWindowMemory());
    EXPECT_EQ (commands.getActiveSlot(), slotA);

    // The first switch to B leaves the values as they were; the edits made next, while B is
    // active, are what B recalls later.
    ASSERT_TRUE (commands.switchABSlot (slotB));
    EXPECT_EQ (plainValues (processor), stateA) << "B starts as the state at opening";

    setStart (processor, false, false, 0.3f);
    const auto stateB = plainValues (processor);
    // The lane and gain pairs must differ, so a recall that mirrored one lane onto the other would
    // be caught.
    ASSERT_NE (stateB[static_cast<size_t> (ParamIndex::inGain1)], stateB[static_cast<size_t> (ParamIndex::inGain2)]);
    ASSERT_NE (stateB[static_cast<size_t> (ParamIndex::brightness1)], stateB[static_cast<size_t> (ParamIndex::brightness2)]);

    // Two full round trips; switching away from a slot keeps the live state for that slot, and no
    // switch may leave an undo step.
    for (const auto& [slot, expected] : { std::pair { slotA, stateA }, std::pair { slotB, stateB },
                                          std::pair { slotA, stateA }, std::pair { slotB, stateB } })
    {
        ASSERT_TRUE (commands.switchABSlot (slot));
        EXPECT_EQ (commands.getActiveSlot(), slot);
        EXPECT_EQ (plainValues (processor), expected) << "slot " << slot;
        EXPECT_FALSE (processor.getUndoManager().canUndo()) << "slot " << slot;
    }

    // A switch to the slot already active and one to an out-of-range slot value both return false
    // and leave slot and values unchanged.
    EXPECT_FALSE (commands.switchABSlot (slotB)) << "the active slot";
    EXPECT_FALSE (commands.switchABSlot (static_cast<StateCommands::ABSlot> (2)));
    EXPECT_EQ (commands.getActiveSlot(), slotB);
    EXPECT_EQ (plainValues (processor), stateB);
}
} // namespace
