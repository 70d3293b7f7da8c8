/*
 * Mixes generated clips into memory and compares the samples with values worked out by hand, so no
 * sound device is needed. Sounds are added to a Mixer, Play starts voices, and Mix or Skip moves
 * them on until they end and free their place. The last test goes through the static Audio
 * interface, with no device and then with the silent one, and leaves it closed with its counts
 * reset.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

AudioClip Tone(float hz, float amplitude, float seconds) {
    AudioClip c;
    // The product is cut to whole samples. The clip holds one value per frame; the mixer writes it
    // to both channels.
    c.samples.resize(static_cast<size_t>(seconds * Mixer::SampleRate));
    for (size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                                            Mixer::SampleRate);
    return c;
}

// Interleaved stereo of `frames` frames, mixed in buffers of `buffer` frames.
std::vector<float> Render(Mixer& m, int frames, int buffer) {
    // Prefilled with 7, which no mix can give, so a frame that Mix leaves unwritten shows up, even
    // where silence is expected.
    std::vector<float> out(static_cast<size_t>(frames) * Mixer::Channels, 7.f);
    // The last buffer may be shorter: 2000 frames in buffers of 512 are three full ones and one of
    // 464.
    for (int at = 0; at < frames; at += buffer)
        m.Mix(out.data() + static_cast<size_t>(at) * Mixer::Channels, std::min(buffer, frames - at));
    return out;
}

TEST(Mixer, TwoTonesMixToTheirSumAndLoudOnesStopAtTheLimit) {
    struct Case {
        const char* name;
        float a, b; // amplitudes of 440 Hz and 660 Hz
    };
    for (const Case& c :
         {Case{"quiet: the exact sum", 0.3f, 0.4f}, Case{"loud: the sum, limited to ±1", 0.8f, 0.9f}}) {
        SCOPED_TRACE(c.name);
        Mixer m;
        const AudioClip a = Tone(440, c.a, 0.1f), b = Tone(660, c.b, 0.1f);
        ASSERT_TRUE(m.Play(m.AddSound("a", a, {}), 1, 1));
        ASSERT_TRUE(m.Play(m.AddSound("b", b, {}), 1, 1));
        const std::vector<float> out = Render(m, 2000, 512);
        float peak = 0;
        for (int i = 0; i < 2000; ++i) {
            // Quiet tones reach 0.7 at most, so the clamp changes nothing there; the loud ones
            // could reach 1.7.
            const float sum = std::clamp(a.samples[i] + b.samples[i], -1.f, 1.f);
            ASSERT_NEAR(out[2 * i], sum, 1e-5f) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "both channels, frame " << i;
            peak = std::max(peak, std::abs(out[2 * i]));
        }
        EXPECT_LE(peak, 1.f);
        // Only the loud pair must touch the limit, and then exactly, as a clamped value is 1 and
        // not merely near it.
        if (c.a + c.b > 1) {
            EXPECT_EQ(peak, 1.f);
        }
    }
}

TEST(Mixer, SoundVolumePlayVolumeMasterAndPitchScaleTheVoice) {
    Mixer m;
    AudioClip ramp;
    // Sample i is i / 1000, so the level of an output frame tells which sample was read.
    for (int i = 0; i < 1000; ++i)
        ramp.samples.push_back(static_cast<float>(i) / 1000);
    const int id = m.AddSound("ramp", ramp, {.volume = 0.5f, .maxVoices = 1});
    m.SetMasterVolume(0.5f);
    ASSERT_TRUE(m.Play(id, 0.8f, 2.f));
    const std::vector<float> out = Render(m, 600, 600);
    // 0.5 × 0.8 × 0.5 = 0.2 is the product of the three volumes, times sample 200, which is 0.2:
    // 0.04.
    EXPECT_NEAR(out[2 * 100], 0.5f * 0.8f * 0.5f * 0.2f, 1e-6f) << "twice as fast: sample 200 at frame 100";
    EXPECT_NEAR(out[2 * 333], 0.5f * 0.8f * 0.5f * 0.666f, 1e-6f);
    // 1000 samples at two per frame last 500 frames.
    EXPECT_EQ(out[2 * 500], 0.f) << "over after half the frames";
    EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, ASoundLongerThanABufferPlaysAcrossBuffersWithoutAGap) {
    Mixer m;
    AudioClip ramp;
    // Stays between −0.25 and 0.75, so the limit never alters a sample.
    for (int i = 0; i < 1500; ++i)
        ramp.samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.01f) + 0.25f);
    ASSERT_TRUE(m.Play(m.AddSound("long", ramp, {}), 1, 1));
    for (int buffer : {1, 64, 256, 333, 1024}) {
        SCOPED_TRACE(buffer);
        // Ends the voice of the previous round, or of the play above, which would otherwise be
        // added to the new one.
        m.StopAll();
        ASSERT_TRUE(m.Play(m.FindSound("long"), 1, 1));
        const std::vector<float> out = Render(m, 1600, buffer);
        // A voice is expected to give frames 0 to 1498. Frame 1499, at the clip's last sample, is
        // already silent.
        for (int i = 0; i < 1499; ++i)
            ASSERT_NEAR(out[2 * i], ramp.samples[i], 1e-6f) << "frame " << i;
        for (int i = 1499; i < 1600; ++i)
            ASSERT_EQ(out[2 * i], 0.f) << "frame " << i;
    }
}

TEST(Mixer, TheVoiceLimitPerSoundHoldsAndFreesWhenVoicesEnd) {
    Mixer m;
    const int plop = m.AddSound("plop", Tone(300, 0.2f, 0.01f), {.volume = 1, .maxVoices = 3});
    const int coin = m.AddSound("coin", Tone(900, 0.2f, 0.01f), {.volume = 1, .maxVoices = 2});
    int started = 0;
    // Nothing is mixed between the plays, so no voice can end: 3 start and 47 are dropped.
    for (int i = 0; i < 50; ++i)
        started += m.Play(plop) ? 1 : 0; // fifty pieces in one frame
    EXPECT_EQ(started, 3);
    EXPECT_EQ(m.ActiveVoices(plop), 3);
    EXPECT_EQ(m.PlayCount(plop), 3);
    EXPECT_EQ(m.DroppedCount(plop), 47);
    EXPECT_TRUE(m.Play(coin)) << "another sound has its own limit";
    Render(m, 480, 256); // 10 ms: every voice ends
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_TRUE(m.Play(plop));

    // Every voice busy: the next play is refused whatever its sound's limit.
    Mixer full;
    std::vector<int> ids;
    // One sound more than there are voices, each played once. No sound reaches its own limit, so
    // the last refusal can come only from the mixer's total.
    for (int i = 0; i < Mixer::MaxVoices + 1; ++i)
        ids.push_back(full.AddSound(std::to_string(i), Tone(200, 0.1f, 0.1f), {.volume = 1, .maxVoices = 1}));
    for (int i = 0; i < Mixer::MaxVoices; ++i)
        ASSERT_TRUE(full.Play(ids[i]));
    EXPECT_FALSE(full.Play(ids.back()));
}

TEST(Mixer, MutedOutputsSilenceAndStartsNothing) {
    Mixer m;
    // Half a second is far longer than the 100 frames mixed before muting, so the voice hasn't
    // ended by itself.
    const int id = m.AddSound("tone", Tone(440, 0.5f, 0.5f), {});
    ASSERT_TRUE(m.Play(id));
    Render(m, 100, 100);
    m.SetMuted(true);
    EXPECT_EQ(m.ActiveVoices(), 0) << "muting stops what plays";
    EXPECT_FALSE(m.Play(id));
    for (float x : Render(m, 1000, 256))
        ASSERT_EQ(x, 0.f);
    m.SetMuted(false);
    EXPECT_TRUE(m.Play(id));
    // The plays before and after muting; the one refused in between isn't counted.
    EXPECT_EQ(m.PlayCount(id), 2);
}

TEST(Mixer, SkippingEndsEveryVoiceInTheFrameMixingWould) {
    // Pitches whose steps don't add up exactly, and buffers that do and don't meet the chunks
    for (float pitch : {1.f, 0.7f, 1.37f, 2.f})
        for (int buffer : {1, 100, 256, 1000}) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << ", buffer " << buffer);
            Mixer mixed, skipped;
            // Both mixers get the same sounds in the same order, and the checks below rely on the
            // ids being 0 and 1.
            for (Mixer* m : {&mixed, &skipped}) {
                const int a = m->AddSound("a", Tone(300, 0.3f, 0.01f), {}),
                          b = m->AddSound("b", Tone(300, 0.3f, 0.02f), {});
                ASSERT_TRUE(m->Play(a, 1, pitch));
                // Longer and slower, so the two voices end in different frames. The slowest takes
                // 960 / (0.7 × 0.9) = 1524 frames, within the 2000 that are run.
                ASSERT_TRUE(m->Play(b, 1, pitch * 0.9f));
            }
            std::vector<float> out(static_cast<size_t>(buffer) * Mixer::Channels);
            for (int at = 0; at < 2000; at += buffer) {
                mixed.Mix(out.data(), buffer);
                skipped.Skip(buffer);
                // Compared after each buffer, so with buffers of one frame the end has to match to
                // the frame.
                ASSERT_EQ(skipped.ActiveVoices(0), mixed.ActiveVoices(0)) << "after frame " << at + buffer;
                ASSERT_EQ(skipped.ActiveVoices(1), mixed.ActiveVoices(1)) << "after frame " << at + buffer;
            }
            EXPECT_EQ(skipped.ActiveVoices(), 0);
        }
}

TEST(Audio, TheSilentDeviceEndsVoicesOnTimeAndWithoutADeviceOnlyCounts) {
    const Audio::SoundId id =
        Audio::Register("test.blip", Tone(500, 0.2f, 0.05f), {.volume = 1, .maxVoices = 1});
    EXPECT_EQ(Audio::Register("test.blip", AudioClip{}, {}), id) << "a name keeps its first clip";
    // Counts are shared by the whole process, so they start from zero here.
    Audio::ResetCounts();
    EXPECT_TRUE(Audio::Play(id));
    EXPECT_TRUE(Audio::Play(id)) << "no device: nothing holds a voice";
    EXPECT_EQ(Audio::PlayCount(id), 2);

    Audio::Open(std::make_unique<SilentAudioDevice>());
    EXPECT_STREQ(Audio::DeviceName(), "silent");
    EXPECT_TRUE(Audio::Play(id));
    EXPECT_FALSE(Audio::Play(id)) << "one voice of it at a time";
    // 30 ms of a 50 ms clip: its only voice is still busy.
    Audio::Advance(0.03f);
    EXPECT_FALSE(Audio::Play(id));
    Audio::Advance(0.03f); // 60 ms > 50 ms
    EXPECT_TRUE(Audio::Play(id));
    // Two without a device and two with it; the two refusals don't count.
    EXPECT_EQ(Audio::PlayCount(id), 4);
    Audio::Close();
    Audio::ResetCounts();
}

} // namespace
