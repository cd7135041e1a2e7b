#pragma once
// Loads the privacy policy for other screens and the splash picture of a
// loading screen: onloadprivacycontent() deciphers UserContent.txt of this
// game's folder into `privacy_Content` and loads UserSplash.jpg into the
// image of `G_loadingsplash`, as the consent screens load their pictures.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace eng {
class Sprite;
}

class PrivacyTextGetter : public eng::BehaviourOf<PrivacyTextGetter> {
public:
    static inline std::string privacy_Content; // the deciphered policy

    eng::Ref<eng::GameObject> G_loadingsplash; // its image receives the splash picture

    void onloadprivacycontent();

    const eng::Operations& operations() const override;

private:
    std::string filePath;
    std::string imagePath;
    std::shared_ptr<const eng::Sprite> tempaddsprite; // kept for the scene; nothing reads it
};
