// The weapon icon carousels: one icon shown, stepped by the arrow buttons,
// wrapping round at either end.
#include "tests/game/hunting/HuntingInputFixture.h"

#include "engine/ui/Button.h"
#include "game/hunting/weapontoggler.h"
#include "game/hunting/weapontoggler1.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace hunting_tests {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// "Carousel" with its icons "Carousel/Icon0".., all shown at first, and the
// arrow buttons "Forward" and "Back" wired by name. `unset` leaves that icon
// out of the list.
template <class Toggler> void buildCarousel(eng::Scene& s, int startIndex, int unset) {
    eng::GameObject& carousel = s.createObject("Carousel");
    auto& toggler = carousel.addComponent<Toggler>();
    // The start index is written while the scene is being built; the first test shows that it
    // steers the next step and not which icon is shown at the start.
    toggler.i = startIndex;
    for (int k = 0; k < Toggler::IconCount; ++k) {
        eng::GameObject& icon = s.createObject("Icon" + std::to_string(k), &carousel);
        // An unset icon keeps its slot as a null entry, so the later icons still sit at the index
        // in their names. Its object exists all the same and stays shown.
        toggler.icons.emplace_back(k == unset ? nullptr : &icon);
    }
    s.createObject("Forward").addComponent<eng::Button>().bind(toggler, "arrowforward");
    s.createObject("Back").addComponent<eng::Button>().bind(toggler, "arrowbackward");
}

template <class Toggler> class WeaponTogglerTest : public HuntingInputTest {
protected:
    static constexpr int Count = Toggler::IconCount;

    void openCarousel(int startIndex = 0, int unset = -1) {
        open([=](eng::Scene& s) { buildCarousel<Toggler>(s, startIndex, unset); });
    }
    Toggler& toggler() { return *object("Carousel").template getComponent<Toggler>(); }
    // The icons shown, by index.
    std::vector<int> shown() {
        // Filled in ascending index order, so an ElementsAre match also proves that no other icon
        // is shown.
        std::vector<int> out;
        for (int k = 0; k < Count; ++k) {
            if (active("Carousel/Icon" + std::to_string(k))) {
                out.push_back(k);
            }
        }
        return out;
    }
};

using Togglers = ::testing::Types<weapontoggler, weapontoggler1>;
// Each test below runs once per listed class, so both must offer IconCount, i, icons and the two
// arrow methods.
TYPED_TEST_SUITE(WeaponTogglerTest, Togglers);

TYPED_TEST(WeaponTogglerTest, ItStartsOnTheFirstIconWhateverItsIndex) {
    for (int start : {0, 1}) {
        this->openCarousel(start);
        EXPECT_THAT(this->shown(), ::testing::ElementsAre(0)) << start;
        EXPECT_EQ(this->toggler().i, start);
    }
    // The last carousel opened has i at 1, so one step lands on 2 although icon 0 was the one on
    // show.
    this->click("Forward");
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(2)) << "the first step goes from i";
    EXPECT_THAT(this->errors(), IsEmpty());
}

TYPED_TEST(WeaponTogglerTest, ForwardGoesRoundAndLogsEachIndex) {
    this->openCarousel();
    std::vector<std::string> logged;
    // One press more than there are icons: press Count gives index 0 and press Count + 1 gives 1,
    // so the stepping is seen to go on after the wrap.
    for (int press = 1; press <= this->Count + 1; ++press) {
        this->click("Forward");
        const int expected = press % this->Count;
        EXPECT_THAT(this->shown(), ::testing::ElementsAre(expected)) << press;
        logged.push_back("i = " + std::to_string(expected));
    }
    std::vector<std::string> indexLines;
    for (const std::string& line : this->log().texts()) {
        // Lines of other kinds are left out; the comparison then checks the order and that each
        // press logs exactly one index.
        if (line.starts_with("i = ")) {
            indexLines.push_back(line);
        }
    }
    EXPECT_EQ(indexLines, logged);
}

TYPED_TEST(WeaponTogglerTest, BackwardFromTheFirstIconWrapsToTheLast) {
    this->openCarousel();
    this->click("Back");
    const int last = this->Count - 1;
    EXPECT_EQ(this->toggler().i, last);
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(last));
    EXPECT_TRUE(this->log().contains("i = " + std::to_string(last)));
    this->click("Back");
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(last - 1));
}

TYPED_TEST(WeaponTogglerTest, ForwardFromTheLastIconWrapsToTheFirst) {
    this->openCarousel(this->Count - 1);
    this->click("Forward");
    // Icon 0 is on show before the click too, so it is the index that proves the step.
    EXPECT_EQ(this->toggler().i, 0);
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(0));
}

TYPED_TEST(WeaponTogglerTest, AnUnsetIconIsReportedAndSteppingOntoItShowsNone) {
    this->openCarousel(0, 1);
    EXPECT_THAT(this->errors(), Contains(HasSubstr("icons are set")));
    // Icon 0 is hidden and slot 1 is empty, so what is left on show is the Icon1 object, which
    // nothing in the list refers to. The next step still counts on to 2.
    this->click("Forward");
    EXPECT_THAT(this->errors(), Contains(HasSubstr("no icon 1")));
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(1)) << "the unlisted icon is left alone";
    this->click("Forward");
    EXPECT_THAT(this->shown(), ::testing::ElementsAre(1, 2));
}

} // namespace
} // namespace hunting_tests
