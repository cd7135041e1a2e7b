#pragma once
// The excavator's boom and cab rig: a horizontal drag swings the cab (the
// rig's target) and the rig about the vertical axis, a vertical drag raises
// or lowers the boom (`Target2`) between the tilt limits, and both raise the
// cab and boom sound cues of GlobalScripts on the first frame of a drag and
// clear them on the first frame without one. The start of either drag also
// marks the bucket moved.
#include "engine/core/GameObject.h"
#include "game/machines/MachineRig.h"

#include <array>
#include <string_view>

class FreeLookCam : public eng::ComponentOf<FreeLookCam, MachineRig> {
public:
    static constexpr float k_LookDistance = 100.0f; // kept for the scenes; no behaviour
    bool m_LockCursor = false;                      // kept for the scenes; no behaviour

    // The on-screen controls' drag axes the rig reads, all listed in axesRead.
    static constexpr std::string_view DragX = "Mouse X";
    static constexpr std::string_view DragY = "Mouse Y";
    static constexpr std::array<std::string_view, 2> axesRead{DragX, DragY};

    void update() override;

    // The look angle from the heading of `obj` (check true) or of the
    // target; `yvalue` takes no part.
    void SetRotation(const eng::GameObject& obj, float yvalue, bool check);

private:
    void HandleRotationMovement();
    void tilt(float y);
    void cabCue(float x);
    void boomCues(float y);
    void boomEndStop();

    bool Onetimecheckx = true;
    bool Onetimechecky = true;
    bool BoomMaxAngle = false;
    [[maybe_unused]] bool BoomMinAngle = false; // no behaviour
};
