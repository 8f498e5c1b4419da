#include "PreviewFit.h"

#include "Failure.h"

#include <gtest/gtest.h>

using namespace quill;

namespace {

// The window's initial preview box and outer size (client area 640 x 480
// plus a frame); the caption label is 33 pixels high.
constexpr PreviewBox initialBox{30, 63, 280, 357};
constexpr int32_t outerWidth = 646, outerHeight = 509, captionHeight = 33;

PreviewBox fit(PreviewBox box, int32_t w, int32_t h)
{
    return fitPreview(box, w, h, outerWidth, outerHeight, captionHeight);
}

} // namespace

TEST(PreviewFit, LandscapeRefitsTheHeightAndCentresVertically)
{
    const PreviewBox box = fit(initialBox, 800, 600);
    EXPECT_EQ(box, (PreviewBox{30, (509 + 33 - 210) / 2, 280, 210}));
}

TEST(PreviewFit, FitsTheGivenBoxAndTiesGoToEven)
{
    const PreviewBox landscape = fit(initialBox, 800, 600);
    ASSERT_EQ(landscape.height, 210);
    // 210 / 800 * 600 = 157.5, which rounds to the even 158.
    const PreviewBox portrait = fit(landscape, 600, 800);
    EXPECT_EQ(portrait, (PreviewBox{(646 - 300 - 158) / 2, landscape.top, 158, 210}));
    // 4.5 rounds down to 4: 9 / 2 * 1.
    EXPECT_EQ(fit(PreviewBox{0, 0, 5, 9}, 1, 2).width, 4);
    EXPECT_EQ(fit(PreviewBox{0, 0, 5, 11}, 1, 2).width, 6);
}

TEST(PreviewFit, SquareCoverTakesTheWidthBranchAndHalvesTowardZero)
{
    const PreviewBox box = fit(initialBox, 600, 600);
    EXPECT_EQ(box.width, 357);
    EXPECT_EQ(box.height, 357);
    EXPECT_EQ(box.top, 63);
    // (646 - 300 - 357) div 2 = -11 div 2 = -5, not -6.
    EXPECT_EQ(box.left, -5);
    // -225 div 2 = -112 in the vertical halving too.
    EXPECT_EQ(fitPreview(PreviewBox{0, 0, 250, 1}, 2, 1, 0, -100, 0).top, -112);
}

TEST(PreviewFit, ZeroSidesFitToZeroAndThenFail)
{
    // 800 x 0 is landscape: the height becomes 0.
    const PreviewBox flat = fit(initialBox, 800, 0);
    EXPECT_EQ(flat.height, 0);
    EXPECT_EQ(flat.width, 280);
    // A later landscape size refits the height from the unchanged width.
    EXPECT_EQ(fit(flat, 800, 600).height, 210);
    // A portrait size fitted while the height is 0 makes the width 0 too.
    const PreviewBox empty = fit(flat, 600, 800);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(fit(empty, 800, 600).height, 0);

    struct Case {
        PreviewBox box;
        const char* message;
    };
    const Case cases[] = {
        {initialBox, "Floating point division by zero"},
        {PreviewBox{30, 63, 280, 0}, "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            fit(c.box, 0, 0);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), QString::fromLatin1(c.message));
        }
    }
}
