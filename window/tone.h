#pragma once
// The tone that follows P's height: a sine at the session's pitch, played through the default
// audio output. The pitch glides to each new value and the sound fades in and out, so that no
// change clicks. Without an audio output it stays silent, without an error.

#include <QIODevice>
#include <QObject>
#include <optional>

class QAudioSink;

namespace kurvolant {

// The samples themselves, one at a time, in -1 .. 1.
class ToneSamples {
public:
    explicit ToneSamples(int rate) : rate_(rate) {}
    // The pitch to glide to; none fades out to silence.
    void SetPitch(std::optional<double> hertz);
    float Next();
    int Rate() const { return rate_; }
    // The loudness it fades to: quiet beside speech.
    static constexpr double kLevel = 0.2;
    // How fast pitch and loudness follow, as time constants in seconds.
    static constexpr double kGlide = 0.015;
    static constexpr double kFade = 0.005;

private:
    int rate_;
    double target_hz_ = 0.0;
    double hz_ = 0.0;  // 0 until the first pitch
    double level_ = 0.0;
    double target_level_ = 0.0;
    double phase_ = 0.0;  // in turns
};

// The samples as a stream an audio sink reads: 16-bit integers or floats, mono or repeated over
// every channel.
class ToneDevice : public QIODevice {
public:
    ToneDevice(int rate, int channels, bool floats, QObject* parent = nullptr);
    ToneSamples& Samples() { return samples_; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* data, qint64 max) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    ToneSamples samples_;
    int channels_;
    bool floats_;
};

class Tone : public QObject {
public:
    explicit Tone(QObject* parent = nullptr);
    ~Tone() override;
    // The pitch to play; none: silent.
    void Play(std::optional<double> hertz);
    // Whether an audio output is there to play on (looked for at the first pitch).
    bool Audible() const { return sink_ != nullptr; }
    // What it plays into; null without an audio output.
    ToneDevice* Device() const { return device_; }

private:
    void Open();

    bool opened_ = false;
    QAudioSink* sink_ = nullptr;
    ToneDevice* device_ = nullptr;
    bool started_ = false;
};

}  // namespace kurvolant
