#pragma once
// Splitting the text of a start tag into its name and attribute strings.

#include "hierarchyParams.h"

#include <limits>
#include <string>
#include <string_view>

// s: the tag's text with or without its angle brackets. The first item
// becomes name (empty when there is none), every further one is appended
// to params ("name=value", quotes dropped). Items end at a blank, TAB, CR
// or LF outside quotes; blanks and line breaks after an unquoted "=" are
// skipped. Once maxParams items have been appended the rest of s is not
// read: a tag of " x" repeated over megabytes would make millions.
void SplitTag(std::string_view s, TParamList& params, std::string& name, int maxParams = std::numeric_limits<int>::max());
