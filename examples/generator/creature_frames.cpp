#include "examples/generator/creature_frames.h"

#include "examples/generator/example_palette.h"
#include "examples/generator/raster.h"

#include <array>

namespace spritel::examples {

namespace {

constexpr int kGround = 92;

// Where the parts of the figure are in one frame.
struct Pose {
    int shift = 0;     // the whole figure, to the right
    int bob = 0;       // body and head, down
    int stride = 0;    // legs apart (walk)
    int lift = 0;      // the front leg off the ground
    int leftHandX = 28, leftHandY = 72;
    int rightHandX = 82, rightHandY = 72;
    int squash = 0;    // 0 upright .. 3 fallen
    bool wideEyes = false;
};

Pose poseOf(Animation animation, int frame)
{
    Pose p;
    switch (animation) {
    case Animation::Walk: {
        constexpr std::array stride{-5, 0, 5, 0};
        p.stride = stride[frame % 4];
        p.lift = frame % 2 == 0 ? 3 : 0;
        p.bob = frame % 2 == 0 ? 0 : 1;
        p.leftHandX += p.stride;
        p.rightHandX -= p.stride;
        break;
    }
    case Animation::Stand:
        p.bob = frame % 2;
        break;
    case Animation::Hit:
        p.shift = -3 - 2 * frame;
        p.wideEyes = true;
        p.leftHandY = p.rightHandY = 60;
        break;
    case Animation::Attack: {
        constexpr std::array handX{84, 102, 88};
        constexpr std::array handY{38, 52, 66};
        p.shift = frame == 1 ? 4 : 0;
        p.rightHandX = handX[frame % 3];
        p.rightHandY = handY[frame % 3];
        break;
    }
    case Animation::Death:
        p.squash = frame + 1;
        p.leftHandY = p.rightHandY = 80 + 3 * frame;
        p.leftHandX -= 4 * frame;
        p.rightHandX += 4 * frame;
        break;
    }
    return p;
}

void drawFallen(Bitmap& picture, int squash)
{
    // Rubble: the body sinks into a mound, the head rolls aside.
    const int height = 16 - 3 * squash;
    fillEllipse(picture, 55, kGround - height / 2, 30 + 2 * squash, height / 2 + 2, ramp::kMoss, ramp::kLength);
    fillEllipse(picture, 82 + 2 * squash, kGround - 6, 9, 7, ramp::kStone, ramp::kLength);
}

} // namespace

Bitmap creatureFrame(Animation animation, int frame)
{
    Bitmap picture(kCreatureWidth, kCreatureHeight, 0);
    picture.palette = examplePalette();
    const Pose p = poseOf(animation, frame);
    const int cx = 55 + p.shift;

    if (p.squash >= 3) {
        drawFallen(picture, p.squash - 2);
        return picture;
    }

    const int sink = p.squash * 9; // dying: everything above the legs sinks
    // Legs, then arms behind the body, then body and head.
    fillRect(picture, cx - 14 - p.stride, 76 + sink / 2, 8, kGround - 76 - sink / 2, ramp::kStone + 2);
    fillRect(picture, cx + 6 + p.stride, 76 + sink / 2, 8, kGround - 76 - sink / 2 - p.lift, ramp::kStone + 3);
    drawLine(picture, cx - 20, 54 + p.bob + sink, p.leftHandX + p.shift, p.leftHandY, 5, ramp::kStone + 3);
    drawLine(picture, cx + 20, 54 + p.bob + sink, p.rightHandX + p.shift, p.rightHandY, 5, ramp::kStone + 5);
    fillEllipse(picture, cx, 62 + p.bob + sink, 24 + p.squash * 3, 20 - p.squash * 3, ramp::kMoss, ramp::kLength);
    const int headY = 33 + p.bob + sink + p.squash * 2;
    fillEllipse(picture, cx + p.squash * 4, headY, 13, 12, ramp::kStone, ramp::kLength);
    const int eye = p.wideEyes ? 4 : 3;
    fillRect(picture, cx - 7 + p.squash * 4, headY - 2, eye, eye - 1, ramp::kEye + 7);
    fillRect(picture, cx + 4 + p.squash * 4, headY - 2, eye, eye - 1, ramp::kEye + 7);

    // Moss tufts on the body, the same on every frame of a pose.
    for (int y = 45; y < 80; ++y)
        for (int x = cx - 22; x < cx + 22; ++x)
            if (picture.pixelOr0(x, y + p.bob + sink) >= ramp::kMoss && picture.pixelOr0(x, y + p.bob + sink) < ramp::kMoss + 8
                && noise(x - p.shift, y, 7) < 24)
                plot(picture, x, y + p.bob + sink, ramp::kMoss + 7);
    return picture;
}

} // namespace spritel::examples
