#pragma once
// The objective tracker: each level is a list of objectives. It shows the
// scene objects of the current one, counts the missions' reports, fades an
// overlay between objectives and asks for success after the last one.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Objectives.h"
#include "game/state/LevelParts.h"

#include <string>
#include <vector>

class ObjectiveHandler : public eng::BehaviourOf<ObjectiveHandler>, public ObjectiveReports {
public:
    static inline eng::InstanceRef<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;       // one entry per level index
    eng::Ref<eng::Image> toFade;            // the overlay faded in and out between objectives
    int Progress = 0;                       // the current objective of the level
    int Enemies = 0;                        // reports still needed by the current Kill objective
    eng::Ref<eng::Text> lastcheckpointtext; // its parent object is the hint panel
    eng::Ref<eng::Text> enemytext;
    eng::Ref<eng::GameObject> malestretcher;

    void awake() override;
    void start() override;
    void update() override;

    void InitObjeiveMech();
    // One report of a mission: an arrival, a load delivered, a kill.
    void EnemyKilled() override;
    // Finishes the current objective whatever its kind.
    void Progressed();
    void settextontext();
    void settextontext(std::string settext);
    void on_highlightedtext();
    void off_highlightedtext();
    void setcheck();

    const eng::Operations& operations() const override;

private:
    void checklastobjective(const std::string& text);
    // The objectives of the level in play, or nullptr (reported) when the
    // table has none for it.
    const std::vector<Objective>* levelObjectives() const;
    const Objective* currentObjective() const;
    int objectiveCount() const;
    void finishObjective();
    void startTransition();
    void fadeInStep(eng::Image& overlay);
    void fadeOutStep(eng::Image& overlay);
    void switchWithoutOverlay();
    void switchObjectives();
    void showObjects(const Objective& objective) const;
    static void hideFinishedObjects(const Objective& objective);
    void countKillTargets(const Objective& objective);
    void requestSuccess() const;
    void scheduleHint(const std::string& text, float showAfter, float hideAfter);
    void setHintPanelActive(bool active) const;
    std::string where() const;

    int currentLevel = 0; // the level in play, read as the tracker starts
    bool Started = false;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
};
