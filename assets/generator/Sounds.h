// The program's sounds as 16-bit PCM mono WAV files at 22050 Hz.
#pragma once

#include <QByteArray>

namespace gen {

inline constexpr int kSampleRate = 22050;

QByteArray WarningChime();    // WAVE 1017: two falling tones
QByteArray ForecastPing();    // WAVE 1018: a gentle rising ping
QByteArray CustomAlertTone(); // WAVE 1417: one soft bell tone

} // namespace gen
