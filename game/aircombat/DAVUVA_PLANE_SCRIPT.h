#pragma once
// The player's plane in the air-combat mode. It flies by moving and turning
// its own transform (no forces), reads the game controller's named axes and
// buttons, feeds the plane's and both cannons' animators (control surfaces,
// yaw, exhaust, weapons door, cannons, wheels), sets the engine sound, orbits
// the camera rig with the right stick, and goes back to its start pose after
// any collision. Rates are per frame unless the frame time is named; while
// time stands still (a paused game) none of it runs.
//
// Speeds are local units per frame along the plane's local x axis; negative
// is forward, so a faster plane has a more negative speed.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class DAVUVA_PLANE_SCRIPT : public eng::BehaviourOf<DAVUVA_PLANE_SCRIPT> {
public:
    // The game controller's axes and buttons the plane reads, all listed in
    // axesRead and buttonsRead.
    static constexpr std::string_view HorizontalAxis = "Horizontal";
    static constexpr std::string_view VerticalAxis = "Vertical";
    static constexpr std::string_view HorizontalRightStick = "Horizontal right stick";
    static constexpr std::string_view VerticalRightStick = "Vertical right stick";
    static constexpr std::string_view DpadDownAxis = "Dpad down button";
    static constexpr std::string_view XButton = "xbox x button";
    static constexpr std::string_view YButton = "xbox y button";
    static constexpr std::string_view AButton = "xbox a button";
    static constexpr std::string_view LeftBumper = "xbox left bumper";
    static constexpr std::string_view RightBumper = "xbox right bumper";
    static constexpr std::array<std::string_view, 5> axesRead{
        HorizontalAxis, VerticalAxis, HorizontalRightStick, VerticalRightStick, DpadDownAxis};
    static constexpr std::array<std::string_view, 5> buttonsRead{YButton, AButton, XButton,
                                                                 LeftBumper, RightBumper};

    void start() override;
    void update() override;
    void onCollisionEnter(eng::Collision& collision) override;

    // Back on the ground at the start pose: not flying, no speed.
    void reset_plane();

    // The way the plane flies, in its own frame. Its guns and its camera
    // face the same way.
    static eng::Vec3 localForward() { return {-1.0f, 0.0f, 0.0f}; }

    // Read-outs for the HUD and tests.
    float forwardSpeed() const { return forward_speed; }
    float forwardConstant() const { return forward_constant; }
    bool isFlying() const { return is_flying; }
    bool isAccelerating() const { return is_accelerating; }

    const eng::Operations& operations() const override;

private:
    void findParts();
    void flightStep();
    void turn();
    void readStick();
    void feedAnimator();
    void weaponsToggle();
    void weaponsDoor();
    void yaw();
    void exhaust();
    void move();
    void throttle();
    void wheelsToggle();
    void engineSound();
    void cameraStep();

    float speedFloor() const;
    float axis(std::string_view name);
    void setBool(eng::Animator* animator, std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setCannons(bool open);
    void reportOnce(std::string_view what, const std::string& fault);

    eng::Ref<eng::GameObject> davuvacannon1;
    eng::Ref<eng::GameObject> davuvacannon2;
    eng::Ref<eng::GameObject> plane_camera_parent;
    eng::Ref<eng::Animator> davuvacannonanim1;
    eng::Ref<eng::Animator> davuvacannonanim2;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::AudioSource> plane_audio;

    bool dpad_down_ready = true;
    bool xbutton_ready = true;
    bool is_flying = false;
    bool is_accelerating = false;
    int xbutton_current = 0;
    int dpad_down_select = 0;
    float forward_speed = 0.0f;
    float stall_speed = -0.15f;
    float forward_constant = 0.0f;
    float dpad_down_current = 0.0f;
    float dpad_down_delaytime = 0.0f;
    float plane_enginesound_pitch = 1.0f;
    float plane_pitch_volume = 0.2f;
    float gyroX = 0.0f;
    float gyroY = 0.0f;
    float roll_speed = 0.0f;
    float pitch_speed = 0.0f;
    float yaw_speed = 0.0f;
    float gyrotiming = 0.0f;
    float exaustfloat = 0.0f;
    float delaytime_forcannonweapondoor = 0.0f;
    float verticalaxis_pos = 0.0f;
    float horizontalaxis_pos = 0.0f;
    float max_speed = -0.5f;
    eng::Vec3 temp{0, 0, 0};
    float plane_rot_X = 0.0f;
    float plane_rot_Y = 0.0f;
    float plane_rot_Z = 0.0f;
    float right_stick_horizontal = 0.0f;
    float right_stick_vertical = 0.0f;
    float camera_multiplier = 179.0f;

    std::vector<std::string> reported_; // faults already logged, once each
};
