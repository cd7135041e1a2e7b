/*
 * Checks that a static flag starts out true and that a statics reset sets it again after it was
 * cleared.
 */
#include "engine/core/Statics.h"
#include "kits/actioncam/ActionCamHit.h"

#include <gtest/gtest.h>

namespace {

TEST(ActionCamHit, StartsArmedAndIsArmedAgainByAStaticsReset) {
    eng::resetStatics();
    EXPECT_TRUE(kits::actioncam::ActionCamHit::rearm);
    kits::actioncam::ActionCamHit::rearm = false;
    eng::resetStatics();
    EXPECT_TRUE(kits::actioncam::ActionCamHit::rearm);
}

} // namespace
