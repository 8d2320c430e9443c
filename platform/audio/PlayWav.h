#pragma once
// Sound effects: one wave file at a time, played in the background.

#include <QString>

// Starts playing the wave file and returns at once; a sound still playing
// is cut off. The outcome is not examined: without an audio device, or when
// the file is missing or cannot be decoded, nothing is heard (and whatever
// was playing has still been cut off). Never throws.
void PlayWav(const QString& fileName) noexcept;
