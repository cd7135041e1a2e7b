#pragma once
// The shared count of bullets left, which the game keeps and shows: the
// kit's guns lower it by one for each shot they fire, whatever it holds, so
// a caller that must not fire at 0 looks at it first.
namespace kits::fpskit {

class AmmoCounter {
public:
    virtual ~AmmoCounter() = default;
    virtual int bulletsLeft() const = 0;
    virtual void spendBullet() = 0;

    // The counter the guns use; nullptr: guns fire without counting.
    static void set(AmmoCounter* counter);
    static AmmoCounter* current();
};

} // namespace kits::fpskit
