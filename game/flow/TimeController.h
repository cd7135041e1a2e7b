#pragma once
// The level's time limit: counted down in scaled time and shown as minutes and
// seconds; when it runs out, a caption and the failure dialog five seconds later.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

class TimeController : public eng::BehaviourOf<TimeController> {
public:
    static constexpr std::string_view TimeUpCaption = "Time's Up You Are Late ";

    static inline bool isTimeOver = false;
    static inline bool isGamePaused = false;
    static inline bool isAttackMode = false;

    eng::Ref<eng::Text> timecounterText;
    eng::Ref<eng::Text> TimeUptext;        // its parent object is the caption panel
    std::vector<int> timeToCompleteLevels; // whole seconds per level index

    void start() override;
    void update() override;

    // Grants a fresh 10 s after a time-out; running out again times out again.
    void starton_failtime();

    const eng::Operations& operations() const override;

private:
    // "01:15": a "0" before the minutes always, before the seconds below 10.
    static std::string display(float secondsLeft);
    static void clearFlags();
    bool readLimit();
    void countDown();
    void timeOut();
    void showCaption();
    void requestFailure();

    float timeToCompleteLevel = 0.0f;
    int remainder = 0;
    bool checkIt = false;
    int limit = 0;      // the entry of timeToCompleteLevels in use
    bool timed = false; // false when the level has no usable limit
};
