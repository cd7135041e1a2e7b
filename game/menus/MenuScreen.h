#pragma once
// What the menu screens share: the click played on the screen's own audio
// source, scene loads by name or by build position that report a scene the
// build order lacks, and the unlocking of the first level cards.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

using SceneObjects = std::vector<eng::Ref<eng::GameObject>>;

// Plays `clip` once on the audio source of the screen's own object. A screen
// without one is misconfigured: an error names its object, and it goes on.
void playClick(const eng::Behaviour& screen, const eng::AudioClip& clip);

// Loads the scene `step` build positions away from the loaded one (+1 the
// next, -1 the previous). Past either end of the build order nothing loads and
// an error names the screen.
void loadSceneBeside(const eng::Behaviour& screen, int step);
// Loads a scene by name; one the build order lacks is reported the same way.
void loadSceneNamed(const eng::Behaviour& screen, std::string_view name);

// Makes the first `count` cards playable: their button interactable and their
// first child (the lock overlay) hidden. Cards without either are skipped
// here; reportBadCards names them once.
void unlockCards(const SceneObjects& cards, int count);
// Makes the buttons of the first `count` entries interactable.
void enableButtons(const SceneObjects& entries, int count);
// Logs an error for every entry that is unset, has no button, or (when
// `withLock`) has no lock overlay; and one when there are no entries at all.
void reportBadCards(const eng::Behaviour& screen, const SceneObjects& cards, bool withLock);

// Logs `problem` as an error of `screen`: "Class on 'Object/Path': problem".
void reportScreenError(const eng::Behaviour& screen, std::string_view problem);
