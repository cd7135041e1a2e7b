#pragma once
// The timed recycler on corpses and effects: `timetodistroy` seconds after
// each enable it hands its object back to the object pool at index `ID`
// (and sets `ID` back to 0), or, with `ID` 0, destroys the object 2 seconds
// later. The bullet-follow camera raises the static `Playcheck` to ask for a
// sound; the first recycler to update afterwards enables its audio source
// and clears the request.
#include "engine/core/Behaviour.h"

#include <string_view>

class DestroyObject1 : public eng::BehaviourOf<DestroyObject1> {
public:
    static constexpr std::string_view enabledText = "Enabled";
    static constexpr std::string_view recycledText = "Recycled   ";
    static constexpr float destroyDelay = 2.0f;

    // One-shot request to play a sound; reset through eng::Statics.
    static inline bool Playcheck = false;

    int ID = 0;                 // pool index to return to; 0: not pooled
    float timetodistroy = 6.0f; // seconds from enable to recycle

    void onEnable() override;
    void update() override;

    void Recycle();
    void playaudio();

    const eng::Operations& operations() const override;
};
