#pragma once
// Reading and deciphering the privacy policy, UserContent.txt in this game's
// folder, for the policy screens. On a mobile platform the file is requested
// by address (a routine on the screen); elsewhere it is read at once.
//
// Without a pass phrase the screen gets PolicyUnavailable. A file that
// cannot be read prints "filenotfound" (requests only) and is an error; a
// text that does not decipher is a content fault naming the file. In both
// cases the screen gets nothing, so its texts keep their content.
#include "engine/core/Behaviour.h"

#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view PolicyUnavailable = "The privacy policy is unavailable.";

using PolicyDelivery = std::function<void(const std::string& policy)>;

// Loads the policy of `folder` (see StreamingFolder::gameFolder) for
// `screen` and hands the deciphered text to `deliver`, now or when the
// request completes. Returns the path or address the policy is read from.
std::string loadPolicy(eng::Behaviour& screen, const std::string& folder, PolicyDelivery deliver);
