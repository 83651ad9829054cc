/*
 * Pins the processor's parameter count at twenty-nine.
 */
#include "processor/QuorvelleAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, HasTwentyNineParameters)
{
    QuorvelleAudioProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 29);
}
