#pragma once

#include <QString>
#include <optional>
#include <span>

namespace diurna {

enum class ConfigType { Text, Integer };

struct ConfigKey {
    const char* section;
    const char* key;
    ConfigType type;
    const char* defaultValue;
};

// Every key the program reads, with its type and default. The brand section is named by the
// build's brand code.
std::span<const ConfigKey> configKeys();

std::optional<ConfigKey> findConfigKey(const QString& section, const QString& key);

} // namespace diurna
