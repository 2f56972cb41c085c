/*
 * Checks the sound manager through its public calls: choice of channel, levels and fades, changes
 * of music, delays and loading. A play call picks its channel at once, but loads, fades and delays
 * move on in the manager's update. So the tests make a request, check what holds straight away,
 * then run frames and check again. Levels are in decibels, with -80 as silence, and the levels of
 * one sound add up.
 */
#include "foundation/sound/sound_manager.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "foundation/sound/audio_source_extension.h"
#include "foundation/sound/decibel.h"
#include "sound_fixture.h"

using Zenlo::SoundManager;

namespace {
class SoundManagerTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Five clips, one more than there are effect channels, and long enough not to run out
        // during these tests.
        for (const char* name : {"a", "b", "c", "d", "e"}) WriteClip(name, 10.0);
        Start();
    }
    /// Loads the clips now, so plays start at once and their lengths are known.
    void Preloaded(std::initializer_list<const char*> names) {
        for (const char* name : names) sound->Preload(name);
        Frame(0.01f);
    }
};
}  // namespace

TEST(Decibel, ConvertsBetweenLevelAndGain) {
    EXPECT_FLOAT_EQ(Zenlo::FromDecibel(0), 1.0f);
    // Gain is 10 to the power of level / 20: -20 gives 0.1, and back the other way 0.01 gives 20 *
    // -2 = -40.
    EXPECT_FLOAT_EQ(Zenlo::FromDecibel(-20), 0.1f);
    EXPECT_NEAR(Zenlo::FromDecibel(-80), 1e-4f, 1e-9f);
    EXPECT_FLOAT_EQ(Zenlo::ToDecibel(0.01f), -40.0f);
    // Zero and negative gains have no logarithm, so they give the lowest float instead of an
    // infinity or NaN.
    EXPECT_EQ(Zenlo::ToDecibel(0), std::numeric_limits<float>::lowest());
    EXPECT_EQ(Zenlo::ToDecibel(-1), std::numeric_limits<float>::lowest());
}

TEST_F(SoundManagerTest, StartMakesNamedChannelsAndBecomesTheInstance) {
    EXPECT_EQ(SoundManager::Instance(), sound);
    ASSERT_EQ(sound->SeChannels().size(), 4u);
    ASSERT_EQ(sound->BgmChannels().size(), 2u);
    Node* root = sound->node();
    ASSERT_EQ(root->ChildCount(), 6u);
    EXPECT_EQ(root->Child(0)->Name(), "BgmChannel0");
    EXPECT_EQ(root->Child(1)->Name(), "BgmChannel1");
    EXPECT_EQ(root->Child(2)->Name(), "SeChannel0");
    EXPECT_EQ(root->Child(5)->Name(), "SeChannel3");

    world.Destroy(root);
    // No frame runs here, so the pending destroy is carried out by hand.
    world.FlushDestroyed();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, BusyChannelsGiveWayToTheEarliestEnd) {
    WriteClip("long4", 4.0);
    WriteClip("long2", 2.0);
    WriteClip("long3", 3.0);
    WriteClip("long5", 5.0);
    Preloaded({"long4", "long2", "long3", "long5", "a"});
    EXPECT_EQ(sound->PlaySe("long4"), 0);
    EXPECT_EQ(sound->PlaySe("long2"), 1);
    EXPECT_EQ(sound->PlaySe("long3"), 2);
    EXPECT_EQ(sound->PlaySe("long5"), 3);
    // With no channel idle, the one that would end first gives way: 4, 2, 3 and 5 seconds are
    // left, so channel 1 is taken.
    EXPECT_EQ(sound->PlaySe("a"), 1);
    EXPECT_EQ(Se(1).ClipName(), "a");
    EXPECT_TRUE(Se(1).Playing());
}

TEST_F(SoundManagerTest, FourLoopsLeaveNoChannel) {
    Preloaded({"a", "b", "c", "d", "e"});
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_GE(sound->PlaySe(name, 0, true), 0);
    // A loop has no end to wait for, so none of the four gives way and the request is refused.
    EXPECT_EQ(sound->PlaySe("e"), SoundManager::NotPlayed);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Se(i).Playing()) << i;

    sound->StopAllLoopSe();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Se(i).Busy()) << i;
}

TEST_F(SoundManagerTest, SameNameRestartsOnItsOwnChannel) {
    Preloaded({"a", "b", "c"});
    sound->PlaySe("a");
    sound->PlaySe("b");
    sound->PlaySe("c");
    sound->StopSe(0);
    ASSERT_FALSE(Se(0).Busy());
    EXPECT_EQ(sound->PlaySe("c"), 2);  // even though channel 0 is idle
    // The restart gives up the old hold on the clip before it takes a new one, or the count would
    // be 2.
    EXPECT_EQ(Se(2).Clip()->referenceCount, 1);
    // Channel 2 is now left playing and the first idle channel is used, so two channels hold the
    // clip.
    EXPECT_EQ(sound->PlaySe("c", 0, false, /*stopSame=*/false), 0);
    EXPECT_EQ(Se(2).Clip()->referenceCount, 2);
}

TEST_F(SoundManagerTest, RequestsAtOrBelowSilenceAreDropped) {
    Preloaded({"a"});
    sound->SetMasterVolume(-30);
    sound->SetSeVolume(-30);
    // The three levels add up: -30 - 30 - 20 = -80 is silence and is dropped, while -19 gives -79
    // and still plays.
    EXPECT_EQ(sound->PlaySe("a", -20), SoundManager::NotPlayed);
    EXPECT_FALSE(Se(0).Busy());
    EXPECT_EQ(sound->PlaySe("a", -19), 0);
    Frame(0.01f);
    EXPECT_FLOAT_EQ(Se(0).Volume(), -79.0f);
    EXPECT_NEAR(Se(0).Source()->volume, Zenlo::FromDecibel(-79), 1e-9f);

    sound->SetMuted(true);
    EXPECT_EQ(sound->PlaySe("b"), SoundManager::NotPlayed);
    sound->PlayBgm("b");
    EXPECT_FALSE(sound->BgmPlaying());
    EXPECT_TRUE(Se(0).Playing());  // muting stops nothing
}

TEST_F(SoundManagerTest, FadeInRisesFromSilenceToTheLevelAskedFor) {
    Preloaded({"a", "b"});
    sound->PlayBgm("a", 0, true, 0.5f, /*fadeIn=*/2.0f);
    ASSERT_TRUE(Bgm(0).Playing());
    EXPECT_FLOAT_EQ(Bgm(0).Volume(), -80.0f);
    for (int i = 1; i <= 8; ++i) {
        // The rise covers 80 dB in 2 seconds, 40 dB a second, so each quarter second adds 10.
        Frame(0.25f);
        EXPECT_FLOAT_EQ(Bgm(0).Volume(), -80.0f + 10.0f * i) << i;
    }
    // The eighth step has reached 0; one more must not push the level above it.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(Bgm(0).Volume(), 0.0f);

    // A quieter level is where the rise ends.
    sound->PlayBgm("b", -20, true, 0, /*fadeIn=*/1.0f);
    // Two seconds of frames for a one-second fade, so the level must also stay at -20 once there.
    for (int i = 0; i < 8; ++i) Frame(0.25f);
    EXPECT_FLOAT_EQ(Bgm(1).Volume(), -20.0f);
}

TEST_F(SoundManagerTest, FadeOutStopsTheChannelWhenItReachesSilence) {
    Preloaded({"a"});
    const int channel = sound->PlaySe("a", 0, true);
    sound->StopSe(channel, 0.5f);
    Frame(0.25f);
    EXPECT_TRUE(Se(channel).Playing());
    // Half of the 0.5 second fade has passed, so half of the 80 dB is gone.
    EXPECT_FLOAT_EQ(Se(channel).Volume(), -40.0f);
    Frame(0.25f);
    EXPECT_FALSE(Se(channel).Busy());
    EXPECT_FALSE(Se(channel).Source()->IsPlaying());
    // Reaching silence also lets go of the clip, which leaves the cache free to unload it.
    EXPECT_EQ(Se(channel).Clip(), nullptr);
}

TEST_F(SoundManagerTest, CrossFadeStartsTheNewMusicBeforeTheOldHasFaded) {
    Preloaded({"a", "b"});
    sound->PlayBgm("a");
    ASSERT_TRUE(Bgm(0).Playing());
    EXPECT_EQ(sound->BgmName(), "a");
    sound->PlayBgm("a");  // the same music again: nothing changes
    EXPECT_TRUE(Bgm(0).Playing());
    EXPECT_FALSE(Bgm(1).Busy());

    // The new music waits for the fade-out less the overlap: 1.0 - 0.4 = 0.6 seconds.
    sound->PlayBgm("b", 0, true, /*fadeOut=*/1.0f, 0, /*overlap=*/0.4f);
    // The name changes with the request, while the new music is still waiting to start.
    EXPECT_EQ(sound->BgmName(), "b");
    // -1 means not seen yet, so each time is recorded once, at the first step where it holds.
    float startedAt = -1, oldStoppedAt = -1;
    for (int step = 1; step <= 30; ++step) {
        Frame(0.05f);
        const float t = 0.05f * step;
        if (startedAt < 0 && Bgm(1).Playing()) startedAt = t;
        if (oldStoppedAt < 0 && !Bgm(0).Busy()) oldStoppedAt = t;
    }
    // Each starts or stops at the first update after its time has run out.
    EXPECT_GE(startedAt, 0.6f);
    // The small extra margins take up float rounding in the step times.
    EXPECT_LE(startedAt, 0.7f + 1e-4f);
    EXPECT_GE(oldStoppedAt, 1.0f - 1e-4f);
    EXPECT_LE(oldStoppedAt, 1.05f + 1e-4f);
    EXPECT_TRUE(sound->BgmPlaying());
    EXPECT_TRUE(sound->BgmLooping());
}

TEST_F(SoundManagerTest, ReservedMusicFollowsTheJingle) {
    WriteClip("jingle", 0.5);
    Preloaded({"jingle", "a"});
    sound->PlayBgm("jingle", 0, /*loop=*/false);
    sound->ReserveBgm("a");
    ASSERT_TRUE(Bgm(0).Playing());
    // The reserved music holds the second channel from now on, though it does not sound until the
    // jingle is over.
    ASSERT_TRUE(Bgm(1).Busy());
    int jingleEnded = -1, musicStarted = -1;
    for (int update = 1; update <= 20; ++update) {
        Frame(0.05f);
        if (jingleEnded < 0 && !Bgm(0).Busy()) jingleEnded = update;
        if (musicStarted < 0 && Bgm(1).Playing()) musicStarted = update;
    }
    EXPECT_GE(jingleEnded, 10);  // 0.5 s of 0.05 s frames
    EXPECT_LE(jingleEnded, 11);
    // The update that finds the jingle over frees its channel; the reserved music follows one
    // update later.
    EXPECT_EQ(musicStarted, jingleEnded + 1);
    EXPECT_TRUE(sound->BgmLooping());
}

TEST_F(SoundManagerTest, DelayedStartOnTheFifthUpdate) {
    Preloaded({"a"});
    const int channel = sound->PlaySe("a", 0, false, true, 1, /*delay=*/0.5f);
    EXPECT_TRUE(Se(channel).Busy());
    // Four steps of 0.125 use up the 0.5 second delay exactly, as both are exact in binary. The
    // start comes at the update after that.
    for (int update = 1; update <= 4; ++update) {
        Frame(0.125f);
        EXPECT_FALSE(Se(channel).Playing()) << update;
    }
    Frame(0.125f);
    EXPECT_TRUE(Se(channel).Playing());
}

TEST_F(SoundManagerTest, UncachedClipStartsOnceLoaded) {
    const int channel = sound->PlaySe("a");
    EXPECT_TRUE(sound->IsClipLoading("a"));
    EXPECT_FALSE(Se(channel).Playing());
    // One frame both finishes the load and starts the channel that was waiting for it.
    Frame(0.01f);
    EXPECT_FALSE(sound->IsClipLoading("a"));
    EXPECT_TRUE(Se(channel).Playing());
    EXPECT_NEAR(sound->GetClipManager()->GetClipLength("a"), 10.0f, 1e-3f);
}

TEST_F(SoundManagerTest, MissingClipIsReportedOnceAndNeverPlays) {
    const int channel = sound->PlaySe("missing");
    EXPECT_EQ(channel, 0);  // the channel was given before the load failed
    Frame(0.01f);
    EXPECT_FALSE(Se(channel).Busy());
    EXPECT_EQ(Se(channel).Clip(), nullptr);
    sound->PlaySe("missing");
    Frame(0.01f);
    // The list holds every error since SetUp, so this also shows that the second request added
    // none.
    EXPECT_EQ(errors, (std::vector<std::string>{"can't load asset name=missing"}));
    EXPECT_FALSE(sound->IsClipLoading("missing"));
}

TEST_F(SoundManagerTest, StopAllSilencesMusicAndEffects) {
    Preloaded({"a", "b", "c"});
    sound->PlayBgm("a");
    sound->PlaySe("b", 0, true);
    sound->PlaySe("c");
    sound->StopAll(/*immediately=*/true);
    EXPECT_FALSE(sound->BgmPlaying());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Se(i).Busy()) << i;

    sound->PlayBgm("a");
    sound->StopAll();  // music fades out over half a second
    EXPECT_TRUE(sound->BgmPlaying());
    // Nine frames make 0.45 seconds, just short of the half-second fade; two more bring it to
    // 0.55.
    for (int i = 0; i < 9; ++i) Frame(0.05f);
    EXPECT_TRUE(sound->BgmPlaying());
    for (int i = 0; i < 2; ++i) Frame(0.05f);
    EXPECT_FALSE(sound->BgmPlaying());
}

TEST_F(SoundManagerTest, ChannelSettersIgnoreIndicesOutsideTheEffects) {
    Preloaded({"a"});
    const int channel = sound->PlaySe("a");
    sound->SetSePitch(channel, 1.5f);
    sound->SetSeVolume(channel, -6);
    // Checked after a frame, since the manager's update carries channel settings to the source.
    Frame(0.01f);
    EXPECT_FLOAT_EQ(Se(channel).Source()->pitch, 1.5f);
    EXPECT_FLOAT_EQ(Se(channel).Volume(), -6.0f);
    // The effect channels are 0 to 3, so -1 and 4 lie just outside. NotPlayed is what a refused
    // PlaySe returns, so a caller may pass that result on without checking it.
    for (int index : {-1, 4, SoundManager::NotPlayed}) {
        sound->SetSePitch(index, 2);
        sound->SetSeVolume(index, -50);
        sound->StopSe(index);
    }
    Frame(0.01f);
    EXPECT_FLOAT_EQ(Se(channel).Volume(), -6.0f);
    EXPECT_TRUE(Se(channel).Playing());
}

TEST_F(SoundManagerTest, PlaySeClipPlaysTheSourcesClipAtASlightlyRandomPitch) {
    auto* source = world.CreateNode("Gimmick")->AddComponent<AudioSource>();
    // Loaded by its full resource path, past the manager's own cache and folder setting.
    source->clip.Set(Resources::Load<AudioClip>("Sounds/a"));
    // The pitch is drawn afresh on each call, so the range is checked over twenty draws.
    for (int i = 0; i < 20; ++i) {
        Zenlo::AudioSourceExtension::PlaySeClip(*source);
        EXPECT_GE(source->pitch, 1.0f);
        EXPECT_LE(source->pitch, 1.05f);
    }
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundManagerTest, InactiveManagerPlaysNothingAndKeepsNoClip) {
    Preloaded({"a"});
    sound->node()->SetActive(false);
    const int channel = sound->PlaySe("a");
    // A channel number still comes back, so the number alone does not tell that a sound plays.
    ASSERT_GE(channel, 0);
    EXPECT_FALSE(Se(channel).Busy());
    EXPECT_EQ(Se(channel).Clip(), nullptr);
    sound->PlayBgm("a");
    EXPECT_FALSE(sound->BgmPlaying());
}
