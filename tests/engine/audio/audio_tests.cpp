/*
 * Checks sound from the file bytes to the mixed samples: WAV decoding, sources on nodes, the mixer
 * and the output device. Most tests run on the null device, where playback moves on with the
 * length of each world frame, so positions can be predicted exactly. Others call the mixer
 * directly and read the samples it writes, or open a real device through SDL's dummy driver. WAV
 * files are built in memory and written to a temporary resource root that belongs to the test. A
 * source hands changes of volume, pitch, mute and loop to its voices at the end of a frame, so
 * tests run a frame of zero seconds to apply them without moving time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {
// WAV numbers are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters without the terminating null, so the tag must be at least that
// long.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The defaults describe a valid 16-bit PCM mono file of 0.1 s. Each test overrides only what it
// needs, and designated initialisers must name the fields in this order.
struct WavShape {
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    int frames = 4800;
    float value = 0.5f;  // every sample
    // 1 is the WAV code for plain PCM.
    uint16_t format = 1;
    bool withData = true;
    int dataSizeDelta = 0;  // a data chunk that claims more than it holds
};

/// A RIFF WAVE file whose samples all hold `value`, with a LIST chunk before the data (as editors write).
std::vector<uint8_t> MakeWav(const WavShape& s) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < s.frames * s.channels; ++i) {
        // 8-bit WAV samples are unsigned around 128, so -0.5 becomes 65; 16-bit ones are signed,
        // so 0.5 becomes 16384. Other depths are filled with zero bytes, which is enough for a
        // file that must be rejected by its header.
        if (s.bits == 8)
            samples.push_back(static_cast<uint8_t>(std::lround(128 + s.value * 127)));
        else if (s.bits == 16)
            Put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s.value * 32767))));
        else
            for (int b = 0; b < s.bits / 8; ++b) samples.push_back(0);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // patched below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, s.format);
    Put16(out, static_cast<uint16_t>(s.channels));
    Put32(out, static_cast<uint32_t>(s.rate));
    // Bytes per second, then bytes per frame: 16-bit mono at 48000 Hz gives 96000 and 2.
    Put32(out, static_cast<uint32_t>(s.rate * s.channels * s.bits / 8));
    Put16(out, static_cast<uint16_t>(s.channels * s.bits / 8));
    Put16(out, static_cast<uint16_t>(s.bits));
    PutTag(out, "LIST");
    // RIFF pads odd chunks to an even length but does not count the pad byte in the size. A reader
    // that steps only 3 bytes on would land on the pad and miss the data chunk.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
    if (s.withData) {
        PutTag(out, "data");
        // Only the size field is changed by the delta; the bytes that follow stay as they are.
        Put32(out, static_cast<uint32_t>(samples.size() + s.dataSizeDelta));
        out.insert(out.end(), samples.begin(), samples.end());
    }
    // The RIFF size leaves out its own tag and size field, hence the 8. It is known only now, so
    // it is written over the placeholder at offset 4, low byte first.
    uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return out;
}

// A mono clip with one constant sample value, so a mixed sample shows the applied gain directly,
// wherever in the clip it is taken. 0.5 s gives 24,000 samples.
std::shared_ptr<AudioClip> Tone(float seconds, float value = 0.5f) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kSampleRate), value);
    return AudioClip::Create(samples, 1, AudioClip::kSampleRate);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and the test name keep tests that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("fling_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Sounds");
        Resources::Clear();
        Resources::SetRoot(root.string());
        RegisterAudioAssetLoaders();
        // The listener volume is static and some tests change it, so each test starts again from
        // full volume.
        AudioListener::SetVolume(1.0f);
    }
    void TearDown() override {
        Resources::Clear();
        std::filesystem::remove_all(root);
    }
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it. The folder must already exist; SetUp creates Sounds.
        std::ofstream(root / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    AudioSource* AddSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        Node* node = world.CreateNode("Speaker");
        // The node stays inactive while the source is filled in, so the source wakes with its clip
        // and settings in place and does not start by itself.
        node->SetActive(false);
        auto* source = node->AddComponent<AudioSource>();
        source->clip.Set(std::move(clip));
        source->loop = loop;
        source->playOnAwake = false;
        node->SetActive(true);
        return source;
    }

    std::filesystem::path root;
    World world;
};
}  // namespace

TEST_F(AudioTest, WavFilesLoadAtTheMixerRate) {
    struct Case {
        const char* what;
        WavShape wav;
        float length;
    };
    const Case cases[] = {
        {"16-bit stereo at the mixer rate",
         {.channels = 2, .rate = 48000, .bits = 16, .frames = 24000},
         0.5f},
        {"16-bit mono at 22050 Hz", {.channels = 1, .rate = 22050, .bits = 16, .frames = 22050}, 1.0f},
        {"8-bit mono at 8000 Hz",
         {.channels = 1, .rate = 8000, .bits = 8, .frames = 2000, .value = -0.5f},
         0.25f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own path, so no case can be handed a clip already loaded for another.
        std::string path = "Sounds/Clip" + std::to_string(index++);
        WriteFile(path + ".wav", MakeWav(c.wav));
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), c.wav.channels);
        EXPECT_EQ(clip->Frequency(), 48000);
        EXPECT_NEAR(clip->Length(), c.length, 1e-3f);
        // Samples() counts frames per channel while the data is interleaved, so the stereo case
        // holds 24,000 * 2 values.
        EXPECT_EQ(clip->Data().size(), static_cast<size_t>(clip->Samples() * c.wav.channels));
        // A sample from the middle is clear of any resampling effects at the ends. The tolerance
        // leaves room for 8-bit rounding.
        EXPECT_NEAR(clip->Data()[clip->Data().size() / 2], c.wav.value, 0.01f);
    }
}

TEST_F(AudioTest, BadWavFilesAreRejectedWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> junk{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const Case cases[] = {
        {"not RIFF", junk, "not a WAV file"},
        {"24-bit", MakeWav({.bits = 24}), "24-bit"},
        {"three channels", MakeWav({.channels = 3}), "3 channels"},
        {"compressed", MakeWav({.format = 2}), "not PCM"},
        {"no samples", MakeWav({.withData = false}), "no data chunk"},
        // Resampled to the mixer rate, these would ask for gigabytes.
        {"8 Hz", MakeWav({.rate = 8}), "8 Hz is out of range (expected 4000 to 384000 Hz)"},
        {"1 Hz", MakeWav({.rate = 1}), "1 Hz is out of range"},
        {"an hour at 8 kHz", MakeWav({.rate = 8000, .bits = 8, .frames = 8000 * 3600}),
         "longer than the 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "x.wav", &error), nullptr);
        // Only the telling part of each message is compared, so its remaining wording may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }

    // Through the resource loader the error names the file.
    std::string logged;
    // The callback writes to a local string, so it is unsubscribed once the load has been tried.
    int id = Log::Subscribe(
        [&](std::string_view m, std::string_view, LogLevel) { logged += std::string(m) + "\n"; });
    WriteFile("Sounds/Broken.wav", junk);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Broken"), nullptr);
    Log::Unsubscribe(id);
    EXPECT_NE(logged.find("Broken.wav"), std::string::npos) << logged;
}

TEST_F(AudioTest, ACutShortDataChunkPlaysWhatIsThere) {
    std::string error;
    // 4,800 mono frames take 9,600 bytes while the header claims 109,600. The loader must stop at
    // the end of the file and keep the frames it has.
    auto clip = AudioClip::FromWav(MakeWav({.frames = 4800, .dataSizeDelta = 100000}), "short.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Samples(), 4800);
}

TEST_F(AudioTest, PlaybackTimeRunsOnTheNullDeviceAndAOneShotClipStopsAtItsEnd) {
    // The exact times below rely on the null device; a real one would run on its own clock.
    ASSERT_EQ(world.System<AudioSystem>().Output(), AudioOutput::Null);
    AudioSource* source = AddSource(Tone(0.5f));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    for (int frame = 1; frame <= 4; ++frame) {
        world.Frame(0.1);
        EXPECT_NEAR(source->PlaybackTime(), 0.1f * frame, 1e-4f);
        EXPECT_TRUE(source->IsPlaying());
    }
    // The fifth frame reaches 0.5 s, the length of the clip, so the source stops and its time
    // returns to 0.
    world.Frame(0.1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioTest, NullDeviceKeepsRealTimeWhateverTheTimeScale) {
    AudioSource* source = AddSource(Tone(2.0f));
    source->Play();
    Time::SetTimeScale(0.1f);
    world.Frame(0.25);
    // Scaled time would give only 0.025 s here.
    EXPECT_NEAR(source->PlaybackTime(), 0.25f, 1e-4f);
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioTest, LoopPitchPauseAndSeek) {
    AudioSource* source = AddSource(Tone(0.5f), true);
    source->Play();
    for (int i = 0; i < 7; ++i) world.Frame(0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 1e-4f);  // 0.7 s into a 0.5 s loop

    source->pitch = 2.0f;
    world.Frame(0.0);  // the new pitch reaches the voice at the end of the frame
    world.Frame(0.1);
    // 0.1 s at double pitch moves the clip by 0.2 s, from 0.2 to 0.4.
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 1e-4f);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    world.Frame(0.1);
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    source->SetPlaybackTime(0.1f);
    EXPECT_NEAR(source->PlaybackTime(), 0.1f, 1e-4f);
    source->loop = false;
    // Hands the cleared loop flag to the voice before time moves on; otherwise the next frame
    // could still wrap.
    world.Frame(0.0);
    world.Frame(0.3);  // 0.1 + 0.6 at double speed passes the end
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, OneShotsPlayOnTopAndStopEndsEverything) {
    AudioSource* source = AddSource(Tone(1.0f));
    source->PlayOneShot(Tone(0.2f));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);  // the source's own clip does not play
    // Longer than the 0.2 s one-shot, which was the only sound keeping the source busy.
    world.Frame(0.3);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->PlayOneShot(Tone(5.0f));
    // 1.5 s lies between the end of the 1 s clip and that of the 5 s one-shot, so what still plays
    // is the one-shot.
    world.Frame(1.5);
    EXPECT_TRUE(source->IsPlaying());  // the clip has ended, the one-shot has not
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
    Node* node = world.CreateNode("Music");
    node->SetActive(false);
    auto* source = node->AddComponent<AudioSource>();
    source->clip.Set(Tone(1.0f));
    // playOnAwake keeps its default here, so activating the node starts the clip without a call to
    // Play.
    node->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();  // a disabled source cannot play (logged)
    EXPECT_FALSE(source->IsPlaying());
}

// The null device skips instead of mixing: the voices must end and wrap on the same frame.
TEST_F(AudioTest, SkippingAdvancesVoicesAsMixingDoes) {
    struct Case {
        float pitch;
        bool loop;
    };
    // Eight chunks of 700 frames cover both ends and wraps. At pitch 1 the voice ends in the
    // fourth chunk (2,800 frames), at 1.5 in the third (3,150). Looping at 0.75 it wraps once in
    // 4,200 frames, at 2 four times in 11,200.
    const auto clip = Tone(0.05f);  // 2,400 frames
    for (Case c : {Case{1.0f, false}, Case{1.5f, false}, Case{0.75f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop);
        AudioMixer mixed, skipped;
        const auto a = mixed.Start(clip, 1, true, 1, 1, c.pitch, c.loop);
        const auto b = skipped.Start(clip, 1, true, 1, 1, c.pitch, c.loop);
        // Room for 700 stereo frames, two floats each.
        std::vector<float> out(2 * 700);
        for (int chunk = 0; chunk < 8; ++chunk) {
            mixed.Mix(out.data(), 700);
            skipped.Skip(700);
            EXPECT_EQ(skipped.IsOwnerPlaying(1), mixed.IsOwnerPlaying(1)) << chunk;
            EXPECT_NEAR(skipped.Position(b), mixed.Position(a), 1e-6) << chunk;
        }
    }
}

TEST_F(AudioTest, MixerAppliesVolumeMuteAndListenerVolume) {
    AudioSource* source = AddSource(Tone(1.0f, 0.8f));
    source->volume = 0.5f;
    source->Play();
    AudioMixer& mixer = world.System<AudioSystem>().Mixer();
    float out[2 * 16];
    mixer.Mix(out, 16);
    // The tone of 0.8 at half volume.
    EXPECT_NEAR(out[0], 0.4f, 1e-5f);
    EXPECT_NEAR(out[1], 0.4f, 1e-5f);  // mono reaches both sides

    AudioListener::SetVolume(0.5f);
    source->mute = true;
    // Passes the new volume and mute on to the voice, which would otherwise keep its old gain in
    // the direct call to Mix.
    world.Frame(0.0);
    mixer.Mix(out, 16);
    EXPECT_EQ(out[0], 0.0f);
    source->mute = false;
    world.Frame(0.0);
    mixer.Mix(out, 16);
    // The source and the listener volume multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(out[0], 0.2f, 1e-5f);

    // Loud voices add up and clip at full scale.
    AudioListener::SetVolume(1.0f);
    source->volume = 1.0f;
    world.Frame(0.0);
    source->PlayOneShot(Tone(1.0f, 0.8f));
    mixer.Mix(out, 16);
    // Two voices of 0.8 add up to 1.6, which is cut to 1.
    EXPECT_EQ(out[0], 1.0f);
}

// A voice started at a passing volume takes the frame's final one, even when that equals the last
// one the source handed on.
TEST_F(AudioTest, VoicesStartedMidFrameTakeTheVolumeTheFrameEndsWith) {
    AudioSource* source = AddSource(Tone(1.0f, 0.8f));
    source->volume = 0.5f;
    source->Play();
    world.Frame(0.0);
    // The one-shot starts at full volume, and then the source returns to the 0.5 it last handed
    // on. If the source compared only those two values it would see no change, and the one-shot
    // would stay loud: 0.4 + 0.8 instead of 0.4 + 0.4.
    source->volume = 1.0f;
    source->PlayOneShot(Tone(1.0f, 0.8f));
    source->volume = 0.5f;
    world.Frame(0.0);
    float out[2 * 16];
    world.System<AudioSystem>().Mixer().Mix(out, 16);
    EXPECT_NEAR(out[0], 0.8f, 1e-5f) << "both voices at half volume";
}

TEST_F(AudioTest, SettingsResetReopensTheOutputAndPlaybackGoesOn) {
    AudioSource* source = AddSource(Tone(1.0f));
    source->Play();
    world.Frame(0.2);
    AudioConfiguration config = AudioSettings::GetConfiguration();
    EXPECT_EQ(config.sampleRate, 48000);
    EXPECT_TRUE(AudioSettings::Reset(config));
    EXPECT_TRUE(source->IsPlaying());
    world.Frame(0.2);
    // 0.2 s before the reset and 0.2 s after it: the voice keeps its position while the output is
    // reopened.
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 1e-4f);
}

TEST_F(AudioTest, SdlDeviceOpensWithTheDummyDriverAndPlays) {
    // The final 0 keeps a driver that the environment has already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioSystem& audio = world.System<AudioSystem>();
    audio.Start(AudioOutput::Device, {.dspBufferSize = 512});
    ASSERT_EQ(audio.Output(), AudioOutput::Device);
    EXPECT_EQ(audio.Configuration().dspBufferSize, 512);
    // The tone must outlast the wait below, which gives the device thread up to 200 * 10 ms = 2 s
    // to pull its first buffer.
    AudioSource* source = AddSource(Tone(10.0f));
    source->Play();
    // The dummy driver pulls buffers in real time on its own thread.
    for (int i = 0; i < 200 && source->PlaybackTime() == 0.0f; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(source->PlaybackTime(), 0.0f);

    EXPECT_TRUE(audio.Reset(audio.Configuration()));
    EXPECT_EQ(audio.Output(), AudioOutput::Device);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, ASourceFromATemplatePlaysItsClipOnAwake) {
    // 12,000 frames at 24,000 Hz last 0.5 s, and the length must survive resampling to the mixer
    // rate.
    WriteFile("Sounds/Loop.wav", MakeWav({.rate = 24000, .frames = 12000}));
    RegisterAudioComponents(ComponentRegistry::Get());
    std::string error;
    auto tmpl = Template::Parse(R"({ "name": "Jukebox", "components": [
        { "type": "AudioSource", "clip": "Sounds/Loop", "loop": true, "volume": 0.25 },
        { "type": "AudioListener" } ] })",
                                "Jukebox.json", &error);
    ASSERT_TRUE(tmpl) << error;
    Node* node = tmpl->Instantiate(world);
    auto* source = node->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_NEAR(source->clip->Length(), 0.5f, 1e-3f);
    EXPECT_TRUE(source->IsPlaying());
    // 0.7 s is past the end of the clip, so the source still plays only if the template's loop
    // flag was applied.
    world.Frame(0.7);
    EXPECT_TRUE(source->IsPlaying());
}
