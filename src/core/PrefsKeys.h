// Every key of the saved progress, with its type and what it reads when absent. No other file
// spells a key: readers and writers name these constants.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/services/PrefsStore.h"

namespace haulroad {

struct PrefsKeys {
    struct Int {
        static constexpr PrefsType kType = PrefsType::Int;
        std::string_view name;
        std::int32_t absent = 0;  // what the key reads before anything wrote it
        constexpr operator std::string_view() const { return name; }
        std::int32_t read(const PrefsStore& store) const;
        void write(PrefsStore& store, std::int32_t value) const;
    };
    struct Float {
        static constexpr PrefsType kType = PrefsType::Float;
        std::string_view name;
        float absent = 0;
        constexpr operator std::string_view() const { return name; }
        float read(const PrefsStore& store) const;
        void write(PrefsStore& store, float value) const;
    };
    struct String {
        static constexpr PrefsType kType = PrefsType::String;
        std::string_view name;
        std::string_view absent;
        constexpr operator std::string_view() const { return name; }
        std::string read(const PrefsStore& store) const;
        void write(PrefsStore& store, std::string_view value) const;
    };

    // Levels: the 1-based level picked last per mode, and how many levels of the mode are open.
    static constexpr Int LevelNoSummer{"LevelNoSummer", 0};
    static constexpr Int LevelNoWinter{"LevelNoWinter", 0};
    static constexpr Int UnlockLevelsSummer{"UnlockLevelsSummer", 0};
    static constexpr Int UnlockLevelsWinter{"UnlockLevelsWinter", 0};

    // Score manager mirror. Its loads pass the in-memory value as the default instead.
    static constexpr Int Game_Coins{"Game_Coins", 0};
    static constexpr Int Game_TotalPoints{"Game_TotalPoints", 0};
    static constexpr Float SoundVolume{"SoundVolume", 1.0f};  // 0.0 to 1.0
    static constexpr Float Restart{"Restart", 1.0f};          // kept, no effect on play

    /// Music switch: 0 on, 1 off; any other value leaves the music as it is.
    static constexpr Int sound{"sound", 0};
    /// Track of the gameplay track changer; written as 0 when the changer finds it absent.
    static constexpr Int Index{"Index", 0};

    // Daily reward: "true" available, "false" taken; the day of the month of the last rollover
    // (tested for presence, hence no meaningful absent value).
    static constexpr String DailyReward{"DailyReward", ""};
    static constexpr Int currentdate{"currentdate", 0};
    /// The full local date of the last rollover as YYYYMMDD, so that the same day of the month in
    /// another month counts as a new day. "currentdate" keeps the day of the month for older saves.
    static constexpr Int RolloverDate{"RolloverDate", 0};

    // Written at fixed moments; nothing reads them for play.
    static constexpr Int toggle{"toggle", 0};
    static constexpr Int PP{"PP", 0};
    static constexpr Int VehicleNumber{"VehicleNumber", 0};
    /// Mission counter of the loading-screen ad; nothing writes it.
    static constexpr Int Mission{"Mission", 0};

    /// "Vehicle" then the garage list index in decimal: the price of that truck (0 = owned).
    /// A negative index keeps its minus sign ("Vehicle-1"), so a faulty index gets a key of its own
    /// and never shares one with a real truck.
    static std::string Vehicle(std::int32_t index);
    /// "_VehicleType" then the truck's ID in decimal: its price (0 = owned). The absent value is the
    /// truck record's own current price. Negative IDs keep their sign, as for Vehicle.
    static std::string VehicleType(std::int32_t id);

    /// A key the game reads or writes, and the one type it reads it as.
    struct Known {
        std::string_view name;
        PrefsType type;
    };
    /// Every fixed key above. A key added above belongs in this table too (PrefsKeys.cpp), or the
    /// prefs tool refuses it as unknown.
    static std::span<const Known> fixedKeys();
    /// The prefixes of the keys built at run time; a decimal number follows them.
    static constexpr std::string_view kBuiltPrefixes[] = {"Vehicle", "_VehicleType"};
    /// The type the game reads `key` as: a fixed key, or a built one (its prefix, then a decimal
    /// number as Vehicle() and VehicleType() write it). Empty for a key the game does not know.
    static std::optional<PrefsType> typeOf(std::string_view key);
};

}  // namespace haulroad
