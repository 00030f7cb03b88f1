/*
 * Cuts UTF-8 text at ICU's word boundaries and passes each piece to a callback, which either
 * rebuilds the text with spaces added or counts the words. Both public functions share this one
 * walk and keep nothing between calls.
 */
#include "words.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace brainsprouts::voices {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Calls `each(start, end, isWord)` for every segment between two word boundaries; false when ICU
// cannot segment the text.
template <class Each>
bool ForEachSegment(const std::string& utf8, const std::string& locale, Each each) {
    // One status runs through both opens: ICU calls do nothing once it holds a failure, so a
    // single check after them is enough.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, TextCloser> text(
        utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status));
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> it(ubrk_open(UBRK_WORD, locale.c_str(), nullptr, 0, &status));
    if (U_FAILURE(status) || !text || !it) return false;
    ubrk_setUText(it.get(), text.get(), &status);
    if (U_FAILURE(status)) return false;
    // Boundaries are native UText indices, which for UTF-8 are byte offsets, so they can slice the
    // string directly.
    int32_t start = ubrk_first(it.get());
    for (int32_t end = ubrk_next(it.get()); end != UBRK_DONE; start = end, end = ubrk_next(it.get()))
        each(static_cast<std::size_t>(start), static_cast<std::size_t>(end), ubrk_getRuleStatus(it.get()) != UBRK_WORD_NONE);
    return true;
}

}  // namespace

std::string WithSpacesBetweenWords(const std::string& utf8, const std::string& locale) {
    std::string out;
    bool lastWasWord = false;
    const bool segmented = ForEachSegment(utf8, locale, [&](std::size_t start, std::size_t end, bool isWord) {
        // A space or punctuation segment clears the flag: "ab cd" keeps its one space, and "ab,cd"
        // gains none.
        if (isWord && lastWasWord) out += ' ';
        out.append(utf8, start, end - start);
        lastWasWord = isWord;
    });
    return segmented ? out : utf8;
}

int CountWords(const std::string& utf8, const std::string& locale) {
    int words = 0;
    // On failure the callback has not run, so the count is 0, as for empty text.
    ForEachSegment(utf8, locale, [&](std::size_t, std::size_t, bool isWord) { words += isWord; });
    return words;
}

}  // namespace brainsprouts::voices
