/*
 * Runs a kill shot's flight across frames on three flags: shoot marks it running, ckeckonetime the
 * near-impact slowdown as still to come, Onetime the impact as still to be staged. setbullet()
 * records the hit and launches only if the shot is long enough, time is running and a bullet
 * template exists. update() then moves the bullet copy and lateUpdate() places the view behind
 * whatever target names. stageImpact() schedules back(), which ends the show. The physics step and
 * the player-time hold are shared with the rest of the game, so both back() and onDestroy() must
 * return them.
 */
#include "game/hunting/ActionCamraControl.h"

#include "engine/core/Runtime.h"
#include "engine/core/TemplateStore.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/hunting/CharacterDamage.h"
#include "game/hunting/DestroyObject1.h"
#include "game/hunting/SlowMotionController.h"
#include "kits/actioncam/ActionCamBullet.h"
#include "kits/fpskit/PlayerTime.h"
#include "kits/uitween/UiTween.h"

#include <cstdio>
#include <exception>

namespace {
constexpr std::string_view HitPointText = " Hit Point";
constexpr std::string_view SwingText = "chla";
constexpr std::string_view MarkerName = "temptargrt";
constexpr float LaunchFollowDistance = 0.3f;
constexpr float LaunchFollowHeight = 0.03f;
constexpr float LongShotYaw = 80.0f;
constexpr float SwingStep = 20.0f;
constexpr float NearImpactYaw = 40.0f;

// Two decimals per axis; snprintf cuts a longer text to fit the 96 bytes, terminator included.
std::string vectorText(eng::Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text;
}

void holdPlayerTime(bool held) {
    kits::fpskit::PlayerTime::hold(held);
}

// Time scale 0: the pause dialog, the frozen start or an outcome dialog.
bool gameStopped() {
    return eng::Time::timeScale() <= 0.0f;
}
} // namespace

// back() leaves flying set, so shoot has to be tested as well to tell a running flight from a
// finished one.
bool ActionCamraControl::flightRunning() {
    const ActionCamraControl* camera = flying.get();
    return camera != nullptr && camera->shoot;
}

void ActionCamraControl::awake() {
    kits::fpskit::KillShot::set(this);
}

void ActionCamraControl::start() {
    if (!Maincam) {
        if (eng::GameObject* main = eng::GameObject::findWithTag(MainCameraTag)) {
            Maincam = main->getComponent<ViewCamera>();
        }
    }
    // Only the fallback camera is switched off here; an Actioncam set in the editor keeps the
    // state it was given.
    if (!Actioncam) {
        Actioncam = getComponent<ViewCamera>();
        if (ViewCamera* own = Actioncam.get()) {
            own->setEnabled(false);
        }
    }
    impactMarker();
    reportMissing();
}

void ActionCamraControl::reportMissing() const {
    if (!Actioncam) {
        eng::Debug::logError(location() + ": no Actioncam, and no ViewCamera on its object");
    }
    if (bulletTemplate() == nullptr) {
        eng::Debug::logError(location() + ": bullets[0] names no template; kills show no flight");
    }
    if (!headshot || !bodyshot) {
        eng::Debug::logError(location() + ": the headshot and bodyshot banners must both be set");
    }
}

// The bullet copied for a flight, or nullptr when there is none to copy.
const std::string* ActionCamraControl::bulletTemplate() const {
    eng::Runtime* engine = eng::Runtime::current();
    if (bullets.empty() || engine == nullptr || engine->templates().find(bullets[0]) == nullptr) {
        return nullptr;
    }
    // Points into the bullets vector, so it holds only while that vector is unchanged; the callers
    // here just test it for null.
    return &bullets[0];
}

// Creates the marker on demand, so one that has gone is replaced and callers can use the reference
// without a check.
eng::GameObject& ActionCamraControl::impactMarker() {
    if (!temptargrt) {
        temptargrt = &gameObject().scene().createObject(std::string(MarkerName));
    }
    return *temptargrt;
}

bool ActionCamraControl::killedByLastShot() const {
    return !CharacterDamage::alive;
}

// Copies the kit's hit into the engine's record. No bullet is passed on, because launch() makes
// its own copy.
void ActionCamraControl::startFlight(eng::Vec3 origin, const kits::fpskit::ShotHit& hit,
                                     eng::Vec3 direction, bool isHead) {
    eng::RaycastHit record;
    record.point = hit.point;
    record.normal = hit.normal;
    record.distance = hit.distance;
    record.collider = hit.collider;
    record.rigidbody = hit.body;
    setbullet(nullptr, origin, record, direction, isHead);
}

// alive is one flag shared by every creature: left false, it would make the next shot read as a
// kill too.
void ActionCamraControl::clearKill() {
    CharacterDamage::alive = true;
}

void ActionCamraControl::setbullet(eng::GameObject* /*bullet_clone*/, eng::Vec3 origin,
                                   const eng::RaycastHit& hit, eng::Vec3 directionArg,
                                   bool isHead) {
    Hit = hit;
    end = hit.point;
    Direction = directionArg;
    // Cleared before the early exits, so a kill that shows no flight leaves it false.
    CharacterDamage::actioncam = false;
    HeadShot = isHead;
    // A shot of exactly 8 units still flies. The limit lies above nearImpact (7), so a flight
    // always starts outside the near-impact zone.
    if (glm::distance(origin, end) < minFlight) {
        return;
    }
    if (gameStopped()) {
        return; // its slow motion would start time again under the pause
    }
    if (bulletTemplate() == nullptr) {
        eng::Debug::logError(location() + ": bullets[0] names no template; no flight");
        return;
    }
    launch(origin);
}

void ActionCamraControl::launch(eng::Vec3 origin) {
    slowTo(launchTimeScale);
    holdPlayerTime(true);
    clearFlightObjects(); // a flight started over leaves no bullet behind
    const eng::Quat facing = eng::math::fromEuler(Direction);
    bullet = &eng::instantiate(bullets[0], origin, facing);
    eng::GameObject& mark = impactMarker();
    mark.transform().setPosition(end);
    mark.transform().setRotation(facing);
    bullet->transform().lookAt(Hit.point);
    eng::Debug::log(std::string(HitPointText) + vectorText(Hit.point));
    temp1 = glm::distance(end, bullet->transform().position());
    target = &bullet->transform();
    distance = LaunchFollowDistance;
    height = LaunchFollowHeight;
    // followStep() eases the view's height from its current value, so the view must start at the
    // bullet rather than where the last flight left it.
    transform().setPosition(bullet->transform().position());
    if (ViewCamera* view = Actioncam.get()) {
        view->setEnabled(true);
    }
    Onetime = true;
    shoot = true;
    ckeckonetime = true;
    CharacterDamage::actioncam = true;
    flying = this;
    // At scale 0.00002, the normal step of 0.02 game seconds would last 1000 real seconds, hence
    // the far smaller one.
    eng::Time::setFixedDeltaTime(flightStep);
    X = temp1 > longShot ? LongShotYaw : 0.0f;
}

// Every time scale of the flight is set through here, so that heldByStop() knows which one to
// restore after a pause.
void ActionCamraControl::slowTo(float scale) {
    flightTimeScale = scale;
    eng::Time::setTimeScale(scale);
}

// Under the pause the flight holds where it is and writes no time scale;
// when Resume brings time back, the flight takes up its own speed again.
bool ActionCamraControl::heldByStop() {
    if (gameStopped()) {
        stoppedMidFlight = true;
        return true;
    }
    // Restores once per pause: paused at 0.0001 and resumed at 1, the flight writes 0.0001 back on
    // its next update.
    if (stoppedMidFlight) {
        stoppedMidFlight = false;
        eng::Time::setTimeScale(flightTimeScale);
    }
    return false;
}

void ActionCamraControl::update() {
    if (!shoot || heldByStop()) {
        return;
    }
    // Once the impact is staged, Onetime is false and back() is already scheduled, so a missing
    // bullet needs no action.
    if (!bullet) {
        // The bullet went before it arrived: nothing is left to show.
        if (Onetime) {
            eng::Debug::logWarning(location() + ": the bullet went before impact; flight ended");
            back();
        }
        return;
    }
    flightStepOnce();
}

void ActionCamraControl::flightStepOnce() {
    eng::Transform& shot = bullet->transform();
    if (target) {
        shot.lookAt(end);
        // The factor is per update, not per second: 0.00002 * 70 = 0.0014 of the remaining way at
        // launch, 0.007 at the slow scale. Steps shrink with the distance and never quite arrive,
        // which is why impact counts from 1 unit away.
        shot.setPosition(
            eng::math::lerp(shot.position(), end, eng::Time::timeScale() * bulletPace));
        temp = glm::distance(shot.position(), end);
    }
    // A 50-unit shot swings while 43 or more units remain. X drops 80, 60, 40, 20, 0, -20 in five
    // updates and then stays, being below zero. The scale set here is five times the launch scale,
    // so the bullet also speeds up.
    if (temp1 > longShot && temp >= temp1 - swingStretch) {
        eng::Debug::log(SwingText);
        slowTo(slowTimeScale);
        if (X >= 0.0f) {
            X -= SwingStep;
        }
    }
    const float left = glm::distance(shot.position(), end);
    // Runs once, between 7 and 1 units out. A long shot returns to straight behind the bullet; a
    // shorter one, which flew at yaw 0, turns 40 degrees aside.
    if (left >= impactReach && left <= nearImpact && ckeckonetime) {
        slowTo(slowTimeScale);
        ckeckonetime = false;
        X = temp1 > longShot ? 0.0f : NearImpactYaw;
    }
    if (left <= impactReach) {
        eng::GameObject& mark = impactMarker();
        mark.transform().lookAt(end);
        // From here the view follows the still marker instead of the bullet. This repeats each
        // update, while Onetime lets the staging run only once.
        target = &mark.transform();
        distance = impactView;
        if (Onetime) {
            stageImpact();
        }
    }
}

void ActionCamraControl::stageImpact() {
    if (eng::GameObject* banner = (HeadShot ? headshot : bodyshot).get()) {
        banner->setActive(true);
    }
    if (!Partical.empty()) {
        // A failed effect is only logged: an exception leaving here would skip the call that
        // schedules back(), and the flight would not end.
        try {
            effect = &eng::instantiate(Partical, Hit.point, eng::math::fromEuler(Direction));
        } catch (const std::exception& failure) {
            eng::Debug::logError(location() + ": cannot copy Partical '" + Partical +
                                 "': " + failure.what());
        }
    }
    if (auto* light = bullet->getComponent<kits::actioncam::ActionCamBullet>()) {
        light->switchOffLight();
    }
    DestroyObject1::Playcheck = true;
    slowTo(impactTimeScale);
    // 2 game seconds at scale 0.2 take 10 real seconds.
    invoke<&ActionCamraControl::back>(backDelay);
    Onetime = false;
}

// Follows whenever a target is set, flight or not, so CameraSwitch() works on its own.
void ActionCamraControl::lateUpdate() {
    if (target) {
        followStep();
    }
}

// Only yaw and height are eased; x and z are set directly. With yaw 0 and distance 6, the view
// stands 6 units down the z axis from the target, then turns to face it.
void ActionCamraControl::followStep() {
    const eng::Transform& followed = *target;
    const float step = eng::Time::deltaTime();
    const float wantedYaw = eng::math::yawOf(followed.rotation()) + X;
    const float wantedHeight = followed.position().y + height;
    eng::Transform& self = transform();
    const float yaw =
        eng::math::lerpAngle(eng::math::yawOf(self.rotation()), wantedYaw, rotationDamping * step);
    const float y = eng::math::lerp(self.position().y, wantedHeight, heightDamping * step);
    const eng::Vec3 behind = eng::math::fromEuler({0.0f, yaw, 0.0f}) * eng::Vec3(0, 0, 1);
    eng::Vec3 at = followed.position() - behind * distance;
    at.y = y;
    self.setPosition(at);
    self.lookAt(followed.position());
}

void ActionCamraControl::back() {
    shoot = false;
    closeBanner(headshot.get());
    closeBanner(bodyshot.get());
    if (ViewCamera* view = Actioncam.get()) {
        view->setEnabled(false);
    }
    eng::Time::setFixedDeltaTime(normalStep);
    clearFlightObjects();
    // While SlowMotionController is freezing, the hold stays on, so the player's ease-back does
    // not raise the time scale during it.
    if (!SlowMotionController::freezing()) {
        holdPlayerTime(false); // the player eases the time scale back to 1
    }
}

// Both tweens are enabled before the banner is hidden, so it is put away with them switched on.
void ActionCamraControl::closeBanner(eng::GameObject* banner) {
    if (banner == nullptr) {
        return;
    }
    if (auto* scale = banner->getComponent<kits::uitween::ScaleTween>()) {
        scale->setEnabled(true);
    }
    if (auto* slide = banner->getComponent<kits::uitween::TransformTween>()) {
        slide->setEnabled(true);
    }
    banner->setActive(false);
}

// The bullet copy and the impact effect go with the show that made them.
void ActionCamraControl::clearFlightObjects() {
    if (eng::GameObject* copy = bullet.get()) {
        eng::destroy(*copy);
    }
    bullet = nullptr;
    if (eng::GameObject* made = effect.get()) {
        eng::destroy(*made);
    }
    effect = nullptr;
}

// Taken away mid-flight (a scene change), it gives the time settings back.
void ActionCamraControl::onDestroy() {
    // A camera destroyed outside a flight must leave the time settings alone.
    if (shoot) {
        eng::Time::setFixedDeltaTime(normalStep);
        if (!SlowMotionController::freezing()) {
            holdPlayerTime(false);
        }
    }
}

// A null setcam stops the following; during a flight it also stops the bullet, which moves only
// while target is set.
void ActionCamraControl::CameraSwitch(eng::Transform* setcam, float setdistance, float setheight) {
    target = setcam;
    distance = setdistance;
    height = setheight;
}

const eng::Operations& ActionCamraControl::operations() const {
    static const eng::Operations table{
        eng::operation<&ActionCamraControl::back>(),
    };
    return table;
}
