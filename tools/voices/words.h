// Words of a text as ICU's word break iterator finds them: for scripts written without spaces
// (Thai, Chinese, Japanese) it splits by dictionary.
#pragma once

#include <string>

namespace brainsprouts::voices {

// The text with a space between every two words that touch: espeak-ng reads a run of Thai
// letters without spaces letter by letter, and word by word once the words stand apart.
// Punctuation and existing spaces stay as they are. The text unchanged if ICU fails.
std::string WithSpacesBetweenWords(const std::string& utf8, const std::string& locale);

// How many words (letters, numbers, kana or ideographs) the text holds, punctuation not counted.
int CountWords(const std::string& utf8, const std::string& locale);

}  // namespace brainsprouts::voices
