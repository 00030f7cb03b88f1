// A clip's length learnt from its file without decoding it: the mixer decodes a clip whole, and
// a recorded voice that is minutes (or hours) long must be turned away before that, not found
// out by running out of memory inside the decoder.
#pragma once

#include <string>

namespace bs {

// Seconds of the WAV, Ogg Vorbis or Ogg Opus file that `head` begins and `tail` ends (both
// `head` and `tail` may be the whole file); `fileBytes` is the whole file's size. 0 when the
// length can't be told from them.
float WavSeconds(const std::string& head, unsigned long long fileBytes);
float OggSeconds(const std::string& head, const std::string& tail);

}  // namespace bs
