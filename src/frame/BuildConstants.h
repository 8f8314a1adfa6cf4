#pragma once

#include <QString>
#include <climits>
#include <cstdint>

namespace diurna {

// Fixed values of every build. The two scrambling keys must never change: existing
// configuration and language files are only readable with the keys they were written with.
namespace build {
inline constexpr const char* kExecutableName = "diurna";
inline constexpr const char* kBrandCode = "ORB";
inline constexpr std::uint8_t kConfigurationKey = 0xA5;
inline constexpr std::uint8_t kLanguageKey = 0x6B;
// Default of the [EXCHANGE] Password setting: the key every installation ciphers exchange
// files with, so a peer can read ours.
inline constexpr const char* kDefaultExchangePassword = "quarvelik";
inline constexpr int kHintFontPointSize = 16;
inline constexpr int kHintHidePause = INT_MAX;
} // namespace build

// The brand code chooses the pictures KEP<index> (background) and KEP<index + 1> (splash);
// an unknown brand has index 0.
int brandIndexFor(const QString& brandCode);

struct VersionInfo {
    QString fileVersion;
    QString fileDescription;
    QString internalName;
    QString releaseDate; // "yyyy.mm.dd", taken from the description
};

VersionInfo versionInfo();

// The release date as the about box shows it: "yyyy.mm.dd" for Hungarian, "dd.mm.yyyy" else.
QString releaseDateForLanguage(const QString& releaseDate, const QString& languageFile);

} // namespace diurna
