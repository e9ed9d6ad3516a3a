// The caption overlay: off by default; when asked for, one label per sprite naming its
// picture, over the drawn part of the picture, in front of everything, apart from each other.

#include "EngineFixture.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

#include <stb_image_write.h>

#include <vector>

namespace {

class CaptionOverlay : public enginetest::EngineFixture {
  protected:
    // A w x h picture drawn only in its right half: a girl part on a full-size canvas.
    void writeHalfPicture(const std::string& name, int w, int h) {
        std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x) px[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 255;
        ASSERT_TRUE(stbi_write_png((assetsDir_ / name).c_str(), w, h, 4, px.data(), w * 4));
    }
    std::vector<const eng::DrawQuad*> captionQuads(const eng::DrawList& list) {
        std::vector<const eng::DrawQuad*> out;
        for (const auto& q : list.quads)
            if (q.bitmap && !q.caption && q.bitmap->width > 40) out.push_back(&q);
        return out;
    }
};

TEST_F(CaptionOverlay, NamesEverySpriteOnlyWhenAskedAndKeepsLabelsApart) {
    writeHalfPicture("sd_chr_eyes_open.png", 100, 60);
    writeHalfPicture("sd_lips.png", 100, 60);
    auto* scene = runScene();
    eng::addSprite(scene, "sd_chr_eyes_open.png", {300, 500}, 1);
    eng::addSprite(scene, "sd_lips.png", {300, 500}, 2);
    scene->addChild(eng::Label::create("7", "", 20), 3)->setPosition({100, 100});
    frames(1);

    eng::DrawList off;
    director().buildDrawList(off);
    ASSERT_EQ(off.quads.size(), 3u);
    EXPECT_TRUE(captionQuads(off).empty());

    director().setCaptionsShown(true);
    eng::DrawList on;
    director().buildDrawList(on);
    ASSERT_EQ(on.quads.size(), 5u) << "one caption per sprite, none for the label";
    auto captions = captionQuads(on);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], &on.quads[3]) << "captions come after (in front of) the scene";
    // Over the drawn right half (screen x 300..350), not the picture's centre.
    for (const auto* c : captions) {
        const float cx = c->transform.tx + c->size.width / 2;
        EXPECT_NEAR(cx, 325, 2);
    }
    EXPECT_GT(captions[0]->size.width, captions[1]->size.width) << "the longer name makes the wider label";
    const float top0 = captions[0]->transform.ty, top1 = captions[1]->transform.ty;
    EXPECT_GE(std::abs(top0 - top1), captions[0]->size.height) << "labels of one spot overlap";

    director().setCaptionsShown(false);
    eng::DrawList again;
    director().buildDrawList(again);
    EXPECT_EQ(again.quads.size(), 3u);
}

} // namespace
