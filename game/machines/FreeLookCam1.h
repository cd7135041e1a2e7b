#pragma once
// The arm, bucket and truck bed rig of the operating modes. The joystick's
// x turns the rig and the machine's swing (look angle), its y tilts the
// pivot and `Target2` (the excavator arm, the truck bed or the loader arm),
// and "Horizontal" curls the bucket (the target's own tilt). The machine
// rules chosen by the three switches turn those angles into the loading
// flags and sound cues of GlobalScripts, each written only on entering and
// leaving its band; the truck rules also set the hydraulic ram `rode`. On
// the excavator the start of any of its drags also marks the bucket moved.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/machines/MachineRig.h"

#include <array>
#include <string_view>

class FreeLookCam1 : public eng::ComponentOf<FreeLookCam1, MachineRig> {
public:
    float TurnSpeed1 = 1.5f; // degrees per frame per unit of input, bucket
    float TiltMax1 = 75.0f;  // bucket limits: -TiltMin1 .. TiltMax1
    float TiltMin1 = 45.0f;
    bool checkforExcavatoronly = false;
    bool checkfortruckonly = false;
    bool checkforWheelLoaderonly = false;
    eng::Ref<eng::GameObject> rode; // the truck's hydraulic ram

    // The truck bed tips its load (TruckEmptyAngle) once raised past this
    // many degrees, so a bed rig must rise further.
    static constexpr float TruckTippingAngle = 35.0f;

    // The on-screen controls' axes the rig reads, all listed in axesRead.
    static constexpr std::string_view LookAxis = "Joystick Move X";
    static constexpr std::string_view TiltAxis = "Joystick Move Y";
    static constexpr std::string_view BucketAxis = "Horizontal";
    static constexpr std::array<std::string_view, 3> axesRead{LookAxis, TiltAxis, BucketAxis};

    void awake() override;
    void start() override;
    void update() override;

    // The look angle from the heading of `obj` (check true) or of Target2.
    void SetTruckRotation(const eng::GameObject& obj, bool check);

    float bucketAngle() const { return TiltAngle1; }

private:
    void tilt(float y, float h);
    void loaderRules();
    void truckRules();
    void fireRamSteps();
    void setRam(float length, float pitch);
    void excavatorRules();
    void tiltCues(float y);
    void bucketCues(float h);
    void clearTruckBedCues();
    void applyAngles();
    // Loader and truck: the bucket never exceeds the arm.
    void keepBucketWithinArm();

    float TiltAngle1 = 0.0f;

    bool checkfill = true;
    bool checkempty = false;
    bool OnetimecheckBucketMinAngle = false;
    bool OnetimecheckBucketMaxAngle = false;
    bool OnetimecheckArmMinAngle = false;
    bool OnetimecheckArmMaxAngle = false;
    bool Loadercheckfill = true;
    bool Loadercheckempty = false;
    bool OnetimecheckLoaderBucketMinAngle = false;
    bool OnetimecheckLoaderBucketMaxAngle = false;
    bool OnetimecheckLoaderArmMinAngle = false;
    bool OnetimecheckLoaderArmMaxAngle = false;
    bool onetimecheckforrode = true;  // ram step A
    bool onetimecheckforrode1 = true; // ram step B
    bool onetimecheckforrode2 = true; // ram step C
    bool checkemptytruck = false;
    bool checkfilltruck = true;
    bool OnetimecheckTruckMaxAngle = false;
    bool Onetimechecky = true;
    bool Onetimechecky1 = true;

    bool rodeReported_ = false;
};
