/*
 * Checks that text is a single strict JSON value with a one-pass recursive-descent scan that
 * builds nothing and keeps no result. Checker holds a read pointer into the string. wholeText
 * skips whitespace, asks value for one value, and succeeds only if nothing but whitespace follows
 * it. value picks object, array, string, a literal or number from the next character; each of
 * these moves the pointer past what it accepts and returns false at the first character it cannot
 * take. object and array call value again one level deeper, up to maxDepth.
 */
#include "settings/StrictJson.h"

namespace pellingworth::ui::settings
{
namespace
{
// JUCE reads a whole number into 64 bits and an exponent into 32, digit by digit, without a check.
constexpr int kMaxIntegerDigits = 18;
// An 18-digit whole number is at most 999,999,999,999,999,999, which is below 2^63, so it cannot
// overflow a signed 64-bit sum.
constexpr int kMaxExponentDigits = 4;

// Single use: the pointer only moves forward, so each check needs its own Checker.
class Checker
{
public:
    Checker (const juce::String& text, int maxDepthToAllow) noexcept
        : p (text.getCharPointer()), maxDepth (maxDepthToAllow) {}

    bool wholeText()
    {
        skipWhitespace();

        // The top-level value is at depth 0, and each object or array adds one.
        if (! value (0))
            return false;

        skipWhitespace();
        // Anything after the value fails the check, so "1 2" or "{} x" is rejected even though
        // each part is valid.
        return p.isEmpty();
    }

private:
    juce::String::CharPointerType p;
    const int maxDepth;

    juce::juce_wchar peek() const noexcept { return *p; }

    bool match (juce::juce_wchar c) noexcept
    {
        if (*p != c)
            return false;

        ++p;
        return true;
    }

    bool matchWord (const char* word) noexcept
    {
        for (; *word != 0; ++word)
            if (! match (static_cast<juce::juce_wchar> (*word)))
                return false;

        return true;
    }

    void skipWhitespace() noexcept
    {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++p;
    }

    static bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    int digits() noexcept
    {
        int count = 0;

        for (; isDigit (peek()); ++p)
            ++count;

        return count;
    }

    bool value (int depth)
    {
        switch (peek())
        {
            // The check comes before the increment. With maxDepth 16, sixteen nested brackets pass
            // and a seventeenth fails, because value(16) refuses to open another container.
            case '{': return depth < maxDepth && object (depth + 1);
            case '[': return depth < maxDepth && array (depth + 1);
            case '"': return string (false);
            case 't': return matchWord ("true");
            case 'f': return matchWord ("false");
            case 'n': return matchWord ("null");
            // Any other first character goes to number, which fails unless it starts with '-' or a
            // digit. An empty text reaches here and fails too.
            default:  return number();
        }
    }

    bool object (int depth)
    {
        ++p;
        skipWhitespace();

        if (match ('}'))
            return true;

        for (;;)
        {
            if (! string (true))
                return false;

            skipWhitespace();

            if (! match (':'))
                return false;

            skipWhitespace();

            if (! value (depth))
                return false;

            skipWhitespace();

            if (match ('}'))
                return true;

            if (! match (','))
                return false;

            skipWhitespace();
        }
    }

    bool array (int depth)
    {
        ++p;
        skipWhitespace();

        if (match (']'))
            return true;

        for (;;)
        {
            if (! value (depth))
                return false;

            skipWhitespace();

            if (match (']'))
                return true;

            if (! match (','))
                return false;

            skipWhitespace();
        }
    }

    bool string (bool isPropertyName)
    {
        if (! match ('"'))
            return false;

        for (int length = 0;; ++length)
        {
            const auto c = p.getAndAdvance();

            // A property name needs at least one character, so {"":1} fails while "" as a value
            // passes.
            if (c == '"')
                return length > 0 || ! isPropertyName;

            // The text's terminating zero is below 0x20, so an unclosed string fails here instead
            // of reading past the end.
            if (c < 0x20) // the end of the text, or a control character that must be escaped
                return false;

            if (c == '\\' && ! escape())
                return false;
        }
    }

    bool escape()
    {
        const auto c = p.getAndAdvance();

        if (c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't')
            return true;

        if (c != 'u')
            return false;

        int code = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (p.getAndAdvance());

            if (digit < 0)
                return false;

            code = code * 16 + digit;
        }

        return code != 0 && (code < 0xd800 || code > 0xdfff);
    }

    bool number() noexcept
    {
        match ('-');

        // A leading zero stands alone.
        if (! match ('0') && (! isDigit (peek()) || digits() > kMaxIntegerDigits))
            return false;

        // "1." fails, while "1.5" passes; the fraction has no digit limit.
        if (match ('.') && digits() == 0)
            return false;

        if (match ('e') || match ('E'))
        {
            if (! match ('+'))
                match ('-');

            int leadingZeros = 0;

            while (match ('0'))
                ++leadingZeros;

            // JUCE adds up the exponent in an int; anything past four digits is out of a double's range anyway.
            const auto exponentDigits = digits();

            // Leading zeros do not count toward the four digits, so "1e00005" passes, "1e12345"
            // fails and "1e" or "1e+" fails.
            if (leadingZeros + exponentDigits == 0 || exponentDigits > kMaxExponentDigits)
                return false;
        }

        return true;
    }
};
} // namespace

bool StrictJson::isWellFormed (const juce::String& text, int maxDepth)
{
    // A fresh Checker for each call, so calls share no state.
    return Checker (text, maxDepth).wholeText();
}
} // namespace pellingworth::ui::settings
