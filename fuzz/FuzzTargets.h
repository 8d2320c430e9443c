#pragma once
// The fuzz targets. Each takes one input, returns 0, and aborts through
// FUZZ_CHECK when the code under test breaks one of its promises. The
// libFuzzer programs and the corpus replay test call the same functions.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using FuzzFunction = int (*)(const std::uint8_t* data, std::size_t size);

int FuzzHotspotLine(const std::uint8_t* data, std::size_t size);
int FuzzHotspotFile(const std::uint8_t* data, std::size_t size);
int FuzzRegistryText(const std::uint8_t* data, std::size_t size);
int FuzzMidiLength(const std::uint8_t* data, std::size_t size);
int FuzzJpeg(const std::uint8_t* data, std::size_t size);
int FuzzBitmap(const std::uint8_t* data, std::size_t size);
int FuzzIcon(const std::uint8_t* data, std::size_t size);
int FuzzTextFile(const std::uint8_t* data, std::size_t size);
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
int FuzzScoreLines(const std::uint8_t* data, std::size_t size);
int FuzzSplitTag(const std::uint8_t* data, std::size_t size);
int FuzzHTMLParse(const std::uint8_t* data, std::size_t size);
int FuzzMapArchive(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    std::string_view Name; // also the folder of its seeds: fuzz/corpus/<Name>
    FuzzFunction Run;
};

std::span<const FuzzTarget> FuzzTargets();
// Null when no target has that name.
const FuzzTarget* FindFuzzTarget(std::string_view name);
