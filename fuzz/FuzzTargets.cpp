/*
 * A fixed table maps each target name to its function. FuzzTargets returns the whole table.
 * FindFuzzTarget searches it in order and returns a pointer into static storage.
 */
#include "FuzzTargets.h"

#include <array>

namespace {

// Raise 13 with each new entry: more initializers than the count do not compile.
constexpr std::array<FuzzTarget, 13> kTargets = {{
    {"hotspot_line", FuzzHotspotLine},
    {"hotspot_file", FuzzHotspotFile},
    {"registry_text", FuzzRegistryText},
    {"midi_length", FuzzMidiLength},
    {"jpeg", FuzzJpeg},
    {"bitmap", FuzzBitmap},
    {"icon", FuzzIcon},
    {"text_file", FuzzTextFile},
    {"command_line", FuzzCommandLine},
    {"score_lines", FuzzScoreLines},
    {"split_tag", FuzzSplitTag},
    {"html_parse", FuzzHTMLParse},
    {"map_archive", FuzzMapArchive},
}};

} // namespace

std::span<const FuzzTarget> FuzzTargets()
{
    return kTargets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name)
{
    // If two entries share a name, the first one wins.
    for (const FuzzTarget& target : kTargets)
        if (target.Name == name)
            return &target;
    return nullptr;
}
