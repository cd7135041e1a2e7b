#pragma once
// The store-page buttons' shared wiring: the button on a screen's own object
// gets a click listener that asks the ad facade for one request.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "game/ads/PelmoraAds.h"

#include <string_view>

using AdsRequest = void (PelmoraAds::*)();

// Adds a listener to the button on `screen`'s object that calls `request` on
// the facade found by PelmoraAds::Instance() at each click; with no facade
// then, the click asks for nothing. Returns the button, or nullptr (with an
// error naming the screen's object) when its object has none.
eng::Button* listenForAds(const eng::Behaviour& screen, AdsRequest request,
                          std::string_view requestName);
