/*
 * Drives the processor's save and restore path end to end: chunks are built directly as ValueTrees
 * and serialised, fed through setStateInformation, and judged by the bytes the processor saves
 * afterwards, its master seed, its parameter values and its undo history. The cases cover a full
 * round trip, what a fresh instance writes, refusal of malformed or wrong-version chunks without
 * side effects, how the seed property is decoded, legacy ids, non-finite and out-of-range values,
 * and restores racing automation or running off the message thread.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <random>
#include <thread>

using namespace pellingworth::quorvelle;

namespace
{
// Serialises with ValueTree's binary format, the same one readFromData parses in the checks below.
juce::MemoryBlock toBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    return block;
}

// Builds the parameter list in the layout a saved chunk carries, a "Parameters" node of PARAM
// children with id and value; values are vars so tests can store doubles, text or NaN.
juce::ValueTree parametersTree (std::initializer_list<std::pair<const char*, juce::var>> values)
{
    juce::ValueTree parameters ("Parameters");
    for (const auto& [id, value] : values)
        parameters.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", value } }), nullptr);
    return parameters;
}

// The version is a var so tests can store it as text or a real; an invalid child, such as a
// default ValueTree, is left out so a chunk can carry no parameter list.
juce::ValueTree stateTree (const juce::var& version, const juce::ValueTree& child)
{
    juce::ValueTree state ("QuorvelleState", { { "stateVersion", version }, { "masterSeed", juce::int64 (77) } });
    if (child.isValid())
        state.appendChild (child, nullptr);
    return state;
}

void load (QuorvelleAudioProcessor& processor, const juce::MemoryBlock& bytes)
{
    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
}

// Non-default plain values for all 29 parameters.
const std::pair<const char*, float> kNonDefaults[] {
    { "bypass", 1.0f },        { "character", 2.0f },     { "region", 1.0f },        { "humLevel1", -12.0f },
    { "humLevel2", -45.5f },   { "brightness1", 0.3f },   { "brightness2", -0.6f },  { "warmth1", 0.25f },
    { "warmth2", 0.75f },      { "driftAmount1", 0.5f },  { "driftAmount2", 0.9f },  { "rippleAmount1", 0.0f },
    { "rippleAmount2", 1.0f }, { "hashAmount1", 0.33f },  { "hashAmount2", 0.66f },  { "stereoSpread", 0.8f },
    { "mismatchAmount", 0.4f },{ "msMode", 1.0f },        { "laneEnable1", 0.0f },   { "laneEnable2", 0.0f },
    { "inGainLink", 0.0f },    { "inGain1", 6.0f },       { "inGain2", -3.5f },      { "outGainLink", 0.0f },
    { "outGain1", -12.0f },    { "outGain2", 11.9f },     { "inAutoGain", 1.0f },    { "outAutoGain", 1.0f },
    { "link", 0.0f },
};
} // namespace

TEST (StateChunk, RoundTripsIntoAFreshInstanceByteForByte)
{
    QuorvelleAudioProcessor original;
    // link is turned off before the loop, while kNonDefaults only sets it last, after the lane-2
    // values.
    ProcessorHarness::setPlain (original, "link", 0.0f);
    for (const auto& [id, value] : kNonDefaults)
        ProcessorHarness::setPlain (original, id, value);

    // A host restores a chunk that carries a scale step and a seed; both travel on.
    auto tree = original.getCore().getStateTree();
    // The seed is stored as a 64-bit integer and must come back below as the unsigned 32-bit
    // 0xfedcba98.
    tree.setProperty ("masterSeed", juce::int64 (0xfedcba98), nullptr);
    tree.setProperty ("editorScaleStep", 3, nullptr);
    // Loading the edited tree as a chunk is how the seed and scale step enter, as a host would
    // restore them.
    load (original, toBytes (tree));
    const auto saved = ProcessorHarness::saveState (original);

    QuorvelleAudioProcessor restored;
    load (restored, saved);

    for (const auto& [id, value] : kNonDefaults)
        EXPECT_NEAR (ProcessorHarness::getPlain (restored, id), value, 1e-5f) << id;

    EXPECT_EQ (restored.getCore().getMasterSeed(), 0xfedcba98u);
    // Saving the restored instance reproduces the same bytes, and the restore left nothing to
    // undo.
    EXPECT_EQ (ProcessorHarness::saveState (restored), saved);
    EXPECT_FALSE (restored.getUndoManager().canUndo());

    const auto reread = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    // Property types are pinned because the reader decides by type: SeedRules below shows a seed
    // stored as text or a real is ignored.
    EXPECT_TRUE (reread.getProperty ("stateVersion").isInt());
    EXPECT_TRUE (reread.getProperty ("masterSeed").isInt64());
    EXPECT_TRUE (reread.getProperty ("editorScaleStep").isInt());
    EXPECT_EQ (static_cast<int> (reread.getProperty ("editorScaleStep")), 3);
}

TEST (StateChunk, FreshInstanceWritesNoScaleStepAndItsOwnSeed)
{
    QuorvelleAudioProcessor first, second;
    const auto bytes = ProcessorHarness::saveState (first);
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());

    EXPECT_TRUE (tree.hasType ("QuorvelleState"));
    EXPECT_FALSE (tree.hasProperty ("editorScaleStep"));
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Parameters");
    // Two instances built one after the other get different seeds.
    EXPECT_NE (first.getCore().getMasterSeed(), second.getCore().getMasterSeed());
}

TEST (StateChunk, BadChunksChangeNothing)
{
    const auto valid = toBytes (stateTree (1, parametersTree ({ { "humLevel1", -3.0f } })));
    // Half of a well-formed chunk, cut mid-stream.
    const auto truncated = juce::MemoryBlock (valid.getData(), valid.getSize() / 2);

    juce::MemoryBlock hugeChildCount; // type "Q", no properties, then 0x7fffffff children
    {
        juce::MemoryOutputStream out (hugeChildCount, false);
        // Written by hand in ValueTree's binary layout: type name, property count, then child
        // count, so the claimed count far exceeds the bytes that follow.
        out.writeString ("QuorvelleState");
        out.writeCompressedInt (0);
        out.writeCompressedInt (0x7fffffff);
        out.writeString ("Parameters");
    }

    juce::MemoryBlock hugeBinary; // a property claiming two gigabytes of payload
    {
        juce::MemoryOutputStream out (hugeBinary, false);
        out.writeString ("QuorvelleState");
        out.writeCompressedInt (1);
        out.writeString ("stateVersion");
        out.writeCompressedInt (0x7ffffff0);
        out.writeByte (8);
        out.writeCompressedInt (0);
    }

    juce::MemoryBlock deepNesting;
    {
        juce::MemoryOutputStream out (deepNesting, false);
        // Each node has no properties and declares one child, opening 5000 levels that are never
        // closed.
        for (int i = 0; i < 5000; ++i)
        {
            out.writeString ("N");
            out.writeCompressedInt (0);
            out.writeCompressedInt (1);
        }
    }

    const unsigned char badCompressedInt[] { 'Q', 0, 0x7f, 1, 2, 3, 4, 5, 6, 7, 8 };
    const unsigned char invalidUtf8[] { 0xff, 0xfe, 0, 0, 0 };

    struct Row { const char* name; juce::MemoryBlock bytes; };
    // Besides malformed bytes, a root of another type and a stateVersion other than the integer 1
    // are refused, including 1 stored as text or as a real.
    const Row rows[] {
        { "wrong type", toBytes (juce::ValueTree ("SomethingElse", { { "stateVersion", 1 } })) },
        { "version 2", toBytes (stateTree (2, parametersTree ({ { "humLevel1", -3.0f } }))) },
        { "version as text", toBytes (stateTree ("1", parametersTree ({ { "humLevel1", -3.0f } }))) },
        { "version as real", toBytes (stateTree (1.0, parametersTree ({ { "humLevel1", -3.0f } }))) },
        { "truncated", truncated },
        { "huge child count", hugeChildCount },
        { "huge binary property", hugeBinary },
        { "deep nesting", deepNesting },
        { "bad compressed int", juce::MemoryBlock (badCompressedInt, sizeof (badCompressedInt)) },
        { "invalid utf-8", juce::MemoryBlock (invalidUtf8, sizeof (invalidUtf8)) },
        { "one zero byte", juce::MemoryBlock (1, true) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        auto& level = *processor.getValueTreeState().getParameter ("humLevel1");
        // One user edit per row gives a non-default value and an undo step, both of which a
        // refused load must leave in place.
        ProcessorHarness::setAsUser (level, level.convertTo0to1 (-7.0f));
        const auto seed = processor.getCore().getMasterSeed();
        const auto before = ProcessorHarness::saveState (processor);

        load (processor, row.bytes);

        EXPECT_EQ (ProcessorHarness::saveState (processor), before);
        EXPECT_EQ (processor.getCore().getMasterSeed(), seed);
        EXPECT_TRUE (processor.getUndoManager().canUndo()) << "a refused restore keeps the undo history";
    }

    QuorvelleAudioProcessor processor;
    const auto before = ProcessorHarness::saveState (processor);
    // A null pointer with a size and a real pointer with zero size both leave the saved state as
    // it was.
    processor.setStateInformation (nullptr, 10);
    processor.setStateInformation (valid.getData(), 0);
    EXPECT_EQ (ProcessorHarness::saveState (processor), before);
}

TEST (StateChunk, RefusedTreeStillCarriesItsScaleStep)
{
    QuorvelleAudioProcessor processor;
    // Version 2 makes the tree refused, yet its scale step 5 still appears in the next save.
    auto tree = stateTree (2, {});
    tree.setProperty ("editorScaleStep", 5, nullptr);
    load (processor, toBytes (tree));

    const auto saved = ProcessorHarness::saveState (processor);
    EXPECT_EQ (static_cast<int> (juce::ValueTree::readFromData (saved.getData(), saved.getSize()).getProperty ("editorScaleStep")), 5);
}

TEST (StateChunk, SeedRules)
{
    struct Row { const char* name; juce::var seed; bool kept; uint32_t expected; };
    // An int32 seed is taken as its unsigned bit pattern, so -1 becomes 4294967295; an int64 keeps
    // its low 32 bits, so 0x1'0000'0005 becomes 5; text and reals leave the instance's seed
    // unchanged. The seed is taken even though these trees carry no parameter list.
    const Row rows[] {
        { "int32 -1", -1, false, 4294967295u },
        { "int64", juce::int64 (0x1'0000'0005), false, 5u },
        { "text", "12345", true, 0u },
        { "real", 3.0, true, 0u },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        QuorvelleAudioProcessor processor;
        const auto seed = processor.getCore().getMasterSeed();
        auto tree = stateTree (1, {});
        tree.setProperty ("masterSeed", row.seed, nullptr);
        load (processor, toBytes (tree));
        EXPECT_EQ (processor.getCore().getMasterSeed(), row.kept ? seed : row.expected);
    }
}

TEST (StateChunk, LegacySingleLaneIdsDriveBothLanes)
{
    QuorvelleAudioProcessor processor;
    // The instance starts unlinked in mid/side mode so the restore visibly resets link and msMode.
    ProcessorHarness::setPlain (processor, "link", 0.0f);
    ProcessorHarness::setPlain (processor, "msMode", 1.0f);

    // The chunk mixes the legacy ids humLevel and outputTrim with a current humLevel1, a link of 0
    // and an unknown id.
    load (processor, toBytes (stateTree (1, parametersTree ({ { "humLevel", -20.0f },
                                                              { "humLevel1", -50.0f },
                                                              { "outputTrim", -3.0f },
                                                              { "link", 0.0f },
                                                              { "somethingElse", 4.0f } }))));

    // Each legacy value drives both lanes and beats humLevel1 from the same chunk; link reads 1
    // despite the chunk's 0, msMode drops back to 0, both lanes are enabled, and driftAmount1,
    // absent from the chunk, reads 0.15. The cache follows the new link.
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -20.0f) << "the legacy value wins";
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel2"), -20.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "outGain1"), -3.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "outGain2"), -3.0f);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "link"), 1.0f);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "msMode"), 0.0f);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "laneEnable1"), 1.0f);
    EXPECT_EQ (ProcessorHarness::getPlain (processor, "laneEnable2"), 1.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "driftAmount1"), 0.15f);
    EXPECT_TRUE (processor.getCore().getCache().getBool (ParamIndex::link));
}

TEST (StateChunk, NonFiniteStoredValuesKeepTheirDefaults)
{
    QuorvelleAudioProcessor processor;
    // A non-default value before the load shows that a bad stored value yields -30 rather than
    // keeping -5.
    ProcessorHarness::setPlain (processor, "humLevel1", -5.0f);

    // NaN, infinity and the text "nan" are all discarded while the finite 0.5 beside them loads,
    // and the cache sees the same -30.
    load (processor, toBytes (stateTree (1, parametersTree ({ { "humLevel1", std::numeric_limits<double>::quiet_NaN() },
                                                              { "inGain1", std::numeric_limits<double>::infinity() },
                                                              { "warmth1", "nan" },
                                                              { "hashAmount1", 0.5 } }))));

    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -30.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "inGain1"), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "warmth1"), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "hashAmount1"), 0.5f);
    EXPECT_FLOAT_EQ (processor.getCore().getCache().getFloat (ParamIndex::humLevel1), -30.0f);
}

// The container keeps a loaded value as it came until its parameter moves; the saved bytes must not
// depend on whether the value was already held before the load.
TEST (StateChunk, OutOfRangeAndUnroundedValuesSaveTheSameWhateverCameBefore)
{
    // The chunk holds out-of-range values (100, -1e9) and unrounded ones (1.7 for a choice, 0.1);
    // loading it twice into one instance must save the same bytes as loading it once.
    const auto chunk = toBytes (stateTree (1, parametersTree ({ { "humLevel1", 100.0 },
                                                                { "inGain1", -1.0e9 },
                                                                { "character", 1.7 },
                                                                { "warmth1", 0.1 } })));

    QuorvelleAudioProcessor fresh;
    load (fresh, chunk);
    const auto first = ProcessorHarness::saveState (fresh);
    load (fresh, chunk);
    EXPECT_EQ (ProcessorHarness::saveState (fresh), first);

    // This instance first holds values near the chunk's, character 2 for 1.7 and warmth1 exactly
    // 0.1, so the load changes less; its save must still match the fresh one.
    QuorvelleAudioProcessor holdingThemAlready;
    ProcessorHarness::setPlain (holdingThemAlready, "humLevel1", 0.0f);
    ProcessorHarness::setPlain (holdingThemAlready, "inGain1", -12.0f);
    ProcessorHarness::setPlain (holdingThemAlready, "character", 2.0f);
    ProcessorHarness::setPlain (holdingThemAlready, "warmth1", 0.1f);
    load (holdingThemAlready, chunk);
    EXPECT_EQ (ProcessorHarness::saveState (holdingThemAlready), first);
}

TEST (StateChunk, EveryRestoreLeavesEveryParameterReadingTheTreeValue)
{
    QuorvelleAudioProcessor processor;
    auto& parameters = processor.getParameters();
    const auto saved = ProcessorHarness::saveState (processor);
    const auto savedTree = processor.getValueTreeState().copyState();

    struct Restore
    {
        const char* name;
        std::function<void()> apply;
    };

    // Both restore paths are checked: setStateInformation from bytes, and replaceParameterTree
    // with a copy of the saved tree.
    const Restore restores[] {
        { "state", [&] { processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize())); } },
        { "preset, A/B or paste", [&] { processor.getCore().replaceParameterTree (savedTree.createCopy()); } },
    };

    // A fixed seed makes the random host values repeat from run to run.
    std::mt19937 random (1104);
    std::uniform_real_distribution<float> normalised (0.0f, 1.0f);

    for (const auto& restore : restores)
    {
        // Four rounds per path, each with fresh random values before the restore.
        for (int round = 0; round < 4; ++round)
        {
            SCOPED_TRACE (juce::String (restore.name) + " " + juce::String (round));

            // Fractional values as hosts send them; switches and choices read their snapped value at once.
            for (auto* parameter : parameters)
            {
                parameter->setValueNotifyingHost (normalised (random));

                if (parameter->isDiscrete())
                {
                    // A discrete parameter with n steps reads k/(n-1); for three steps the value
                    // must come out as 0, 0.5 or 1.
                    const auto steps = static_cast<float> (parameter->getNumSteps() - 1);
                    EXPECT_EQ (parameter->getValue() * steps, std::round (parameter->getValue() * steps))
                        << parameter->getName (100);
                }
            }

            restore.apply();

            for (auto* parameter : parameters)
            {
                auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                const auto child = savedTree.getChildWithProperty ("id", ranged->getParameterID());
                // The expected normalised value is the tree's plain value mapped through the
                // parameter's own range, compared exactly.
                const auto expected = ranged->convertTo0to1 (static_cast<float> (child.getProperty ("value")));
                EXPECT_EQ (parameter->getValue(), expected) << parameter->getName (100);
            }

            EXPECT_EQ (ProcessorHarness::saveState (processor), saved);
        }
    }
}

// A host's automation lands on the audio thread while a restore runs on the message thread. Whenever it lands,
// the sound follows the value the host and the window read afterwards: none is lost while the restore puts the
// core's listeners back.
TEST (StateChunk, AutomationDuringARestoreReachesTheSound)
{
    QuorvelleAudioProcessor processor;
    const auto saved = ProcessorHarness::saveState (processor);
    auto& level = *processor.getValueTreeState().getParameter ("humLevel1");
    const auto restore = [&] { processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize())); };

    // How long one restore takes here, so the automation can land anywhere inside one.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimedRestores = 20;
    for (int i = 0; i < kTimedRestores; ++i)
        restore();
    // Average duration of one restore over 20 runs.
    const auto restoreTime = (std::chrono::steady_clock::now() - start) / kTimedRestores;

    std::mt19937 random (2024);
    constexpr int kRounds = 400;
    int lost = 0;

    for (int round = 0; round < kRounds; ++round)
    {
        // Delays span 0 to 1.2 restore times, so the value lands at points throughout a restore
        // and sometimes after it ends.
        const auto delay = restoreTime * std::uniform_real_distribution<double> (0.0, 1.2) (random);
        // Values run from 0.01 to 0.97 and differ from the previous round's, including at the wrap
        // from 97 to 1.
        const auto value = static_cast<float> (round % 97 + 1) / 100.0f;
        std::atomic<bool> go { false };

        std::thread automation ([&]
        {
            while (! go.load()) {}
            const auto until = std::chrono::steady_clock::now() + delay;
            while (std::chrono::steady_clock::now() < until) {}
            level.setValueNotifyingHost (value); // as the VST3 wrapper applies a host value
        });

        go.store (true);
        restore();
        automation.join();

        // After both finish, the cache must hold exactly the plain value the parameter now
        // reports; any other value counts as lost.
        if (processor.getCore().getCache().getFloat (ParamIndex::humLevel1) != level.convertFrom0to1 (level.getValue()))
            ++lost;
    }

    EXPECT_EQ (lost, 0) << "of " << kRounds << " automated values, the sound kept an older one";
}

// A host restores on the message thread or on its own: nothing from before the restore can be undone or redone
// afterwards, not even through the history a control held on to, and the user's next edit is its only step.
TEST (StateChunk, ARestoreOnAnyThreadEndsTheUndoHistory)
{
    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE (onAnotherThread ? "restored on another thread" : "restored on the message thread");
        QuorvelleAudioProcessor processor;
        ProcessorHarness::setPlain (processor, "link", 0.0f);
        ProcessorHarness::setPlain (processor, "humLevel1", -45.0f);
        const auto restored = ProcessorHarness::saveState (processor);
        ProcessorHarness::setPlain (processor, "humLevel1", -30.0f);

        auto& level = *processor.getValueTreeState().getParameter ("humLevel1");
        // held is taken before the restore, as a control would keep it, and used again after it.
        auto& held = processor.getUndoManager();
        // User edits -7 and, in a new transaction, -20; undoing leaves -7 with one step to undo
        // and one to redo.
        ProcessorHarness::setAsUser (level, level.convertTo0to1 (-7.0f));
        held.beginNewTransaction();
        ProcessorHarness::setAsUser (level, level.convertTo0to1 (-20.0f));
        held.undo();
        ASSERT_TRUE (held.canUndo() && held.canRedo());

        const auto restore = [&] { load (processor, restored); };

        if (onAnotherThread)
            std::thread (restore).join();
        else
            restore();

        // Neither the held manager nor the processor's can reach steps from before the restore, so
        // the value stays at the restored -45.
        held.undo();
        held.redo();
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -45.0f);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
        EXPECT_FALSE (processor.getUndoManager().canRedo());

        // A new edit after the restore is the only step; undoing it returns to -45 and saves the
        // restored bytes again.
        ProcessorHarness::setAsUser (level, level.convertTo0to1 (-10.0f));
        processor.getUndoManager().undo();
        EXPECT_FLOAT_EQ (ProcessorHarness::getPlain (processor, "humLevel1"), -45.0f);
        EXPECT_FALSE (processor.getUndoManager().canUndo());
        EXPECT_EQ (ProcessorHarness::saveState (processor), restored);
    }
}
