/*
 * Pins how ParameterText turns values into display text and back: decibels with one decimal,
 * percents with and without a forced sign, and parsers that read a leading number and ignore
 * whatever unit follows it.
 */
#include "engine/core/ParameterText.h"

#include <gtest/gtest.h>

using pellingworth::quorvelle::ParameterText;

TEST (ParameterText, DecibelTexts)
{
    struct Row { float value; const char* text; };
    // Whole values keep ".0", and -12.34 drops to -12.3.
    constexpr Row rows[] { { -30.0f, "-30.0 dB" }, { 0.0f, "0.0 dB" }, { 2.5f, "2.5 dB" },
                           { 12.0f, "12.0 dB" }, { -60.0f, "-60.0 dB" }, { -12.34f, "-12.3 dB" } };

    for (const auto& row : rows)
        EXPECT_EQ (ParameterText::decibels (row.value), row.text) << row.value;
}

TEST (ParameterText, PercentTextsRoundInSinglePrecisionHalfToEven)
{
    struct Row { float value; const char* signedPercent; const char* percent; };
    // The value is scaled by 100 and rounded to a whole percent; exact halves go to the even
    // neighbour, and anything that rounds to zero prints with a plus in the signed form.
    constexpr Row rows[] {
        { 0.0f,    "+0%",   "0%" },
        { 0.5f,    "+50%",  "50%" },
        { -0.07f,  "-7%",   "-7%" },
        { -0.004f, "+0%",   "0%" },   // p rounds to zero, which takes the plus sign
        { 0.015f,  "+2%",   "2%" },   // 1.5 goes to the even neighbour
        { 0.125f,  "+12%",  "12%" },  // 12.5 goes to the even neighbour
        { 0.285f,  "+28%",  "28%" },
        { 0.15f,   "+15%",  "15%" },
        { 1.0f,    "+100%", "100%" },
        { -1.0f,   "-100%", "-100%" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        EXPECT_EQ (ParameterText::signedPercent (row.value), row.signedPercent);
        EXPECT_EQ (ParameterText::percent (row.value), row.percent);
    }
}

TEST (ParameterText, Parsers)
{
    struct Row { const char* text; float decibels; float percent; };
    // Surrounding spaces and a trailing unit in any case are skipped, but text that does not begin
    // with a number parses as 0; parsePercent divides the same number by 100, so "-6 dB" gives
    // -0.06.
    constexpr Row rows[] {
        { "-6 dB", -6.0f, -0.06f },
        { "-6dB", -6.0f, -0.06f },
        { "-6 DB", -6.0f, -0.06f },
        { "-6", -6.0f, -0.06f },
        { "3db", 3.0f, 0.03f },
        { "db3", 0.0f, 0.0f },
        { "50%", 50.0f, 0.5f },
        { "50 %", 50.0f, 0.5f },
        { "+12%", 12.0f, 0.12f },
        { "15 %", 15.0f, 0.15f },
        { "%15", 0.0f, 0.0f },
        { "abc", 0.0f, 0.0f },
        { "  2.5  ", 2.5f, 0.025f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        EXPECT_FLOAT_EQ (ParameterText::parseDecibels (row.text), row.decibels);
        EXPECT_FLOAT_EQ (ParameterText::parsePercent (row.text), row.percent);
    }
}
