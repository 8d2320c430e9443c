#pragma once
// Playing time of a Standard MIDI File, read from its tracks and tempo
// changes; SDL_mixer's FluidSynth player does not report it.

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// Milliseconds from the start to the last event of the longest track
// (end-of-track included), following every tempo change in any track, or
// the SMPTE time base when the header uses one. Also accepts the RIFF
// "RMID" wrapper. A damaged track counts up to its last complete event.
// Empty when the data is not a MIDI file (no header, no time base).
// Saturates at the largest int.
std::optional<int> MidiDurationMs(QByteArrayView data);
