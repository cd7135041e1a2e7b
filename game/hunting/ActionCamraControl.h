#pragma once
// The bullet-follow camera. A kill shot from 8 units or more cuts to this
// view: it rides behind a copy of the bullet with the game almost frozen,
// swings round it on a long shot, slows down again just before impact,
// watches the impact from 6 units away under a head-shot or body-shot banner,
// and hands back to the player's view 2 seconds of game time later. While it
// runs it holds the player's time-scale ease-back off; after back() the
// player eases the time scale from 0.2 to 1.
//
// It never starts time under the pause: a kill while the game is stopped
// (time scale 0) shows no flight, and a flight the player pauses holds where
// it is until Resume brings time back, then goes on at its own slow speed.
//
// It is the kit's kill-shot handler: after a shot's damage the kit asks
// whether the shot killed (CharacterDamage::alive went false), starts the
// flight and sets the flag back.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/hunting/ViewCamera.h"
#include "kits/fpskit/KillShot.h"

#include <string>
#include <string_view>
#include <vector>

class ActionCamraControl : public eng::BehaviourOf<ActionCamraControl>,
                           public kits::fpskit::KillShot {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";
    static constexpr float minFlight = 8.0f; // shorter kills show no flight
    static constexpr float launchTimeScale = 0.00002f;
    static constexpr float slowTimeScale = 0.0001f;
    static constexpr float impactTimeScale = 0.2f;
    static constexpr float flightStep = 0.0000001f; // physics step during a flight
    static constexpr float normalStep = 0.02f;
    static constexpr float bulletPace = 70.0f; // lerp factor per unit of time scale
    static constexpr float longShot = 40.0f;
    static constexpr float swingStretch = 7.0f; // the first units of a long shot
    static constexpr float nearImpact = 7.0f;
    static constexpr float impactReach = 1.0f;
    static constexpr float impactView = 6.0f;
    static constexpr float backDelay = 2.0f;

    eng::Ref<ViewCamera> Maincam;   // the camera of "MainCamera" when not set
    eng::Ref<ViewCamera> Actioncam; // own camera when not set (then switched off)
    eng::Ref<eng::GameObject> bullet;
    std::string Partical; // impact effect template
    eng::Ref<eng::GameObject> headshot;
    eng::Ref<eng::GameObject> bodyshot;
    std::vector<std::string> bullets; // [0] is copied for the flight
    bool shoot = false;

    eng::Ref<eng::Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float X = 0.0f; // yaw offset, degrees

    void setbullet(eng::GameObject* bullet_clone, eng::Vec3 origin, const eng::RaycastHit& hit,
                   eng::Vec3 directionArg, bool headshot);
    void back();
    void CameraSwitch(eng::Transform* setcam, float setdistance, float setheight);

    // The kit's kill-shot handler.
    bool killedByLastShot() const override;
    void startFlight(eng::Vec3 origin, const kits::fpskit::ShotHit& hit, eng::Vec3 direction,
                     bool headshot) override;
    void clearKill() override;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    const eng::Operations& operations() const override;

    // For tests and dumps.
    bool impactPending() const { return Onetime; }
    bool nearImpactPending() const { return ckeckonetime; }
    float flightLength() const { return temp1; }
    float remaining() const { return temp; }
    eng::Vec3 impactPoint() const { return end; }
    eng::GameObject* marker() const { return temptargrt.get(); }
    eng::GameObject* impactEffect() const { return effect.get(); }
    // Whether any bullet-follow camera is showing a flight now.
    static bool flightRunning();

private:
    const std::string* bulletTemplate() const;
    eng::GameObject& impactMarker();
    void launch(eng::Vec3 origin);
    void slowTo(float scale);
    bool heldByStop();
    void flightStepOnce();
    void stageImpact();
    void followStep();
    void closeBanner(eng::GameObject* banner);
    void clearFlightObjects();
    void reportMissing() const;

    eng::Vec3 end{0.0f};
    eng::Vec3 Direction{0.0f};
    eng::RaycastHit Hit;
    bool Onetime = false;
    bool ckeckonetime = false;
    bool HeadShot = false;
    float temp = 0.0f;
    float temp1 = 0.0f;
    float flightTimeScale = 0.0f; // the time scale the flight last set
    bool stoppedMidFlight = false;
    eng::Ref<eng::GameObject> temptargrt;
    eng::Ref<eng::GameObject> effect; // the last impact effect copy

    static inline eng::InstanceRef<ActionCamraControl> flying; // the one showing a flight
};
