#pragma once
// Screens play their clicks and jingles as one-shots on the audio source of
// their own object.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// Plays `clip` once on the audio source beside `who`; a missing source is
// reported as a warning and the screen goes on without the sound.
void playOnOwnSource(const eng::Component& who, const eng::AudioClip& clip);
