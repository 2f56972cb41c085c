/*
 * Checks which clips the cache keeps once it holds more than 32, and when a clip no longer in use
 * is let go. Two tests go through the sound manager, whose update trims the cache; the last one
 * drives a cache of its own, calling Load, Update and TryUnload by hand.
 */
#include "foundation/sound/sound_clip_manager.h"

#include <string>
#include <vector>

#include "sound_fixture.h"

using Zenlo::SoundManager;

namespace {
class SoundCacheTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Two clips more than the cache keeps, so a test can overfill it by one or by two.
        for (int i = 0; i < 34; ++i) WriteClip(Name(i), 1.0);
        Start();
    }
    static std::string Name(int i) { return "clip" + std::to_string(i); }
    // Looks the name up in the ranked list and makes no request, since a request would change the
    // order under test.
    bool Cached(int i) const {
        for (const Zenlo::SoundClip* clip : sound->GetClipManager()->RankedClips())
            if (clip->Name() == Name(i)) return true;
        return false;
    }
    const Zenlo::SoundClipManager& Cache() const { return *sound->GetClipManager(); }
};
}  // namespace

TEST_F(SoundCacheTest, ThirtyThirdClipEvictsTheLeastRecentlyRequested) {
    for (int i = 0; i < 32; ++i) sound->Preload(Name(i));
    Frame(0.01f);
    sound->Preload(Name(0));  // now the most recent: clip1 is the oldest
    EXPECT_EQ(Cache().Count(), 32u);

    sound->Preload(Name(32));
    // The limit is applied in the update, not on request, so the cache stands at 33 until the next
    // frame.
    EXPECT_EQ(Cache().Count(), 33u);
    Frame(0.01f);
    EXPECT_EQ(Cache().Count(), 32u);
    EXPECT_FALSE(Cached(1));
    EXPECT_TRUE(Cached(0));
    EXPECT_TRUE(Cached(32));
}

TEST_F(SoundCacheTest, ClipsInUseAreNotEvicted) {
    for (int i = 0; i < 32; ++i) sound->Preload(Name(i));
    Frame(0.01f);
    sound->PlaySe(Name(0), 0, true);
    sound->PlaySe(Name(1), 0, true);
    for (int i = 2; i < 32; ++i) sound->Preload(Name(i));  // clips 0 and 1, in use, are now the oldest
    sound->Preload(Name(32));
    sound->Preload(Name(33));
    Frame(0.01f);
    // 34 clips are two too many. Clips 0 and 1 are oldest but playing, so the next oldest, 2 and
    // 3, go in their place.
    EXPECT_EQ(Cache().Count(), 32u);
    EXPECT_TRUE(Cached(0));
    EXPECT_TRUE(Cached(1));
    EXPECT_FALSE(Cached(2));
    EXPECT_FALSE(Cached(3));
    EXPECT_TRUE(Cached(4));

    sound->UnloadUnused();
    EXPECT_EQ(Cache().Count(), 2u);
    // Stopping the loops gives up their hold on clips 0 and 1, so the next unload can take them
    // too.
    sound->StopAllLoopSe();
    sound->UnloadUnused();
    EXPECT_EQ(Cache().Count(), 0u);
}

TEST_F(SoundCacheTest, TryUnloadDropsAClipWhenItsLastUserGoes) {
    Zenlo::SoundClipManager cache(std::string(kFolder) + "/", 32);
    auto clip = cache.Load(Name(0), false);
    EXPECT_TRUE(cache.IsClipLoading(Name(0)));
    cache.TryUnload(Name(0));  // loading: kept
    EXPECT_EQ(cache.Count(), 1u);
    cache.Update();
    EXPECT_NEAR(cache.GetClipLength(Name(0)), 1.0f, 1e-3f);

    // Stands in for two users. Each TryUnload takes one away: 2 to 1 keeps the entry, 1 to 0
    // removes it.
    clip->referenceCount = 2;
    cache.TryUnload(Name(0));
    EXPECT_EQ(cache.Count(), 1u);
    cache.TryUnload(Name(0));
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(clip->AudioClip(), nullptr);  // the asset is let go even while a holder keeps the entry
    EXPECT_EQ(cache.GetClipLength(Name(0)), 0.0f);
}
