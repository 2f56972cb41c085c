// The generated assets load through the engine's loaders: the sounds (tools/make_sounds.py) are
// audible, and every hand of the collection has its picture (tools/hand_images).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/core/resources.h"
#include "engine/render/render_registration.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_components.h"
#include "game/progress/master_data.h"

// The root is set, the cache emptied and the loaders registered before the first load. The table
// then gives each sound a permitted range of seconds, and its samples are scanned for the loudest
// one.
TEST(SoundAssets, EveryGameSoundLoadsAndIsAudible) {
    Resources::SetRoot(FLING_ASSET_DIR);
    Resources::Clear();
    RegisterAudioAssetLoaders();
    struct Case {
        const char* path;
        float minSeconds, maxSeconds;
    };
    // Most ranges are wide because only the rough length matters. The music is held to within a
    // tenth of a second of 16 seconds.
    const Case cases[] = {
        {"Sounds/Punch", 0.05f, 0.5f},     {"Sounds/Break", 0.2f, 1.0f},
        {"Sounds/Impact", 0.2f, 1.0f},     {"Sounds/DeadVoice1", 0.2f, 0.8f},
        {"Sounds/DeadVoice2", 0.2f, 0.8f}, {"Sounds/DeadVoice3", 0.2f, 0.8f},
        {"Sounds/DeadVoice4", 0.2f, 0.8f}, {"Sounds/LevelComplete", 1.0f, 3.0f},
        {"Sounds/Click", 0.02f, 0.1f},     {"Sounds/Bgm", 15.9f, 16.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        // The peak is the largest absolute sample, so a negative swing counts as much as a
        // positive one. It must exceed 0.3, which a silent or nearly silent clip fails, and stay
        // within the full scale of 1.0.
        float peak = 0;
        for (float s : clip->Data()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f) << "audible";
        EXPECT_LE(peak, 1.0f);
    }
    // The music loops without a click: the last samples lead smoothly into the first.
    std::shared_ptr<AudioClip> bgm = Resources::Load<AudioClip>("Sounds/Bgm");
    // No null check is needed here: the loop above has loaded this same path, and its assertion
    // would have left the test.
    const std::vector<float>& d = bgm->Data();
    EXPECT_LT(std::abs(d.back() - d.front()), 0.1f);
    Resources::Clear();
}

// The hand's name in the table is also the file name of its picture, so adding or renaming a hand
// requires a picture of exactly that name.
TEST(HandPictures, EveryHandOfTheCollectionHasItsPicture) {
    Resources::SetRoot(FLING_ASSET_DIR);
    Resources::Clear();
    RegisterRenderAssetLoaders();
    RegisterUiAssetLoaders();
    const MasterData collection("v024_On_02_Oct");
    ASSERT_EQ(collection.hands.size(), 12u);
    for (const HandMaster& hand : collection.hands) {
        SCOPED_TRACE(hand.name);
        std::shared_ptr<Sprite> picture = Resources::Load<Sprite>("HandImages/Big/" + hand.name);
        ASSERT_NE(picture, nullptr);
        // Checked apart from the sprite, because a sprite that loaded says nothing about whether
        // its texture did.
        ASSERT_NE(picture->texture, nullptr);
        EXPECT_GE(picture->rect.width, 128.0f);
        EXPECT_EQ(picture->rect.width, picture->rect.height) << "square, for the square item frames";
    }
    Resources::Clear();
}
