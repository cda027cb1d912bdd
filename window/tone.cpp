#include "window/tone.h"

#include <unistd.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kurvolant {

void ToneSamples::SetPitch(std::optional<double> hertz) {
    if (!hertz || !(*hertz > 0.0)) {
        target_level_ = 0.0;
        return;
    }
    target_hz_ = *hertz;
    // A tone that starts from silence starts at its pitch: nothing to glide from.
    if (level_ == 0.0) hz_ = target_hz_;
    target_level_ = kLevel;
}

float ToneSamples::Next() {
    const double dt = 1.0 / rate_;
    // Gliding in octaves, so that a rise and a fall of the same interval take as long.
    if (hz_ > 0.0 && target_hz_ > 0.0)
        hz_ = std::exp2(std::log2(hz_) +
                        (std::log2(target_hz_) - std::log2(hz_)) * (1.0 - std::exp(-dt / kGlide)));
    level_ += (target_level_ - level_) * (1.0 - std::exp(-dt / kFade));
    if (target_level_ == 0.0 && level_ < 1e-5) level_ = 0.0;
    const double value = level_ * std::sin(2.0 * std::numbers::pi * phase_);
    phase_ += hz_ * dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

ToneDevice::ToneDevice(int rate, int channels, bool floats, QObject* parent)
    : QIODevice(parent), samples_(rate), channels_(std::max(1, channels)), floats_(floats) {}

qint64 ToneDevice::readData(char* data, qint64 max) {
    const qint64 frame = channels_ * (floats_ ? 4 : 2);
    const qint64 frames = max / frame;
    char* at = data;
    for (qint64 i = 0; i < frames; ++i) {
        const float v = samples_.Next();
        for (int c = 0; c < channels_; ++c) {
            if (floats_) {
                std::memcpy(at, &v, sizeof v);
                at += sizeof v;
            } else {
                const auto s = static_cast<qint16>(std::lround(v * 32767.0f));
                std::memcpy(at, &s, sizeof s);
                at += sizeof s;
            }
        }
    }
    return frames * frame;
}

namespace {

// Qt's audio on Linux talks to a PulseAudio server (PipeWire's included) and warns when there is
// none: asked only where one may listen.
bool AudioServerThere() {
    if (qEnvironmentVariableIsSet("PULSE_SERVER")) return true;
    const QString runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                                ? qEnvironmentVariable("XDG_RUNTIME_DIR")
                                : QStringLiteral("/run/user/%1").arg(getuid());
    for (const QString& socket :
         {runtime + QStringLiteral("/pulse/native"), QStringLiteral("/run/pulse/native"),
          QStringLiteral("/var/run/pulse/native")})
        if (QFileInfo::exists(socket)) return true;
    return false;
}

}  // namespace

Tone::Tone(QObject* parent) : QObject(parent) {}

void Tone::Open() {
    opened_ = true;
    if (!AudioServerThere()) return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) return;  // nowhere to play: silent
    QAudioFormat format = output.preferredFormat();
    if (format.sampleFormat() != QAudioFormat::Float) format.setSampleFormat(QAudioFormat::Int16);
    if (!output.isFormatSupported(format)) return;
    device_ = new ToneDevice(format.sampleRate(), format.channelCount(),
                             format.sampleFormat() == QAudioFormat::Float, this);
    device_->open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(output, format, this);
}

Tone::~Tone() {
    if (sink_) sink_->stop();
}

void Tone::Play(std::optional<double> hertz) {
    // The output is looked for once, when the tone is first wanted.
    if (hertz && !opened_) Open();
    if (!sink_) return;
    device_->Samples().SetPitch(hertz);
    // Started once and left running: a silent stream between uses, so that the next start
    // neither waits for the output nor clicks.
    if (hertz && !started_) {
        started_ = true;
        sink_->start(device_);
    }
}

}  // namespace kurvolant
