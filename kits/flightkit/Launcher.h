#pragma once
// One weapon of a plane: a magazine of rounds, fired one shot at a time with
// a pause between shots, reloaded over `reloadTime` scaled seconds once
// empty. A launcher with infinite ammunition never uses a round up and so
// never reloads.
//
// reloadProgress() is the fraction of the reload still to run: 1 as it
// starts, falling toward 0, and exactly 0 whenever it is not reloading.
// When it runs out the magazine is full again.
namespace kits::flightkit {

class Launcher {
public:
    int rounds = 30;   // rounds left in the magazine
    int capacity = 30; // rounds a reload brings back
    bool infiniteAmmo = false;
    float reloadTime = 2.0f;    // scaled seconds; 0 reloads at once
    float fireInterval = 0.1f;  // scaled seconds between two shots
    int damage = 10;            // hit points a shot takes
    float range = 1000.0f;      // how far a shot reaches
    float spreadDegrees = 0.0f; // a shot leaves up to this far off the aim, at random

    bool reloading() const { return reloadLeft_ > 0.0f; }
    float reloadProgress() const;
    // Can a shot leave now: not between shots, not reloading, a round left.
    bool ready() const;

    // Uses a round (none with infinite ammunition) and starts the pause
    // before the next shot; an emptied magazine starts reloading. False, and
    // nothing changes, when it is not ready.
    bool takeShot();
    // Starts reloading unless it already is, the magazine is full or the
    // ammunition is infinite.
    void reload();
    // Runs the pause and the reload on by `dt` scaled seconds.
    void tick(float dt);

private:
    void finishReload();
    float reloadLeft_ = 0.0f;
    float cooldown_ = 0.0f;
};

} // namespace kits::flightkit
