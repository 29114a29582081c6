// Loads and checks the deployment settings. Each key is declared once below with its table, its
// field and its form; the checks are strict so that a typo fails at start-up, not at an ad call.
#include "platform/services/Settings.h"
#include "platform/services/TomlText.h"

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "platform/services/InputFile.h"
#include "platform/services/NumberText.h"

namespace haulroad {
namespace {

// Turns TOML text into a checked Settings, or throws a SettingsError that names the file, line and
// key. One table of fields drives both passes of the parser: the first rejects whatever the table
// does not list, the second fetches each listed value and runs its form check. A last step
// compares the three game ids with each other. Loading from disk only reads the text and hands it
// to the same parser, while the built-in defaults bypass the checks.
bool allOf(const std::string& s, std::size_t length, int (*pred)(int)) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [pred](char c) {
               return pred(static_cast<unsigned char>(c)) != 0;
           });
}

int isDigit(int c) {
    return std::isdigit(c);
}
int isLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
int isKeyChar(int c) {
    return std::isalnum(c) || c == '_';
}

// Works backwards from the first slash, since the prefix has no fixed length. In
// "ad-unit-0000000000000000/0000000001" the slash is at 24, so the digits start at 8, the joining
// hyphen is at 7 and the prefix is the first 7 characters, "ad-unit".
bool isFirstSdkUnitId(const std::string& s) {
    // "<lowercase words joined by hyphens>-<16 digits>/<10 digits>"
    auto slash = s.find('/');
    // 18 is one prefix character, the hyphen and 16 digits; a smaller index would make the
    // subtractions below wrap around.
    if (slash == std::string::npos || slash < 18) return false;
    std::string prefix = s.substr(0, slash - 17);
    if (s[slash - 17] != '-' || !allOf(s.substr(slash - 16, 16), 16, isDigit) ||
        !allOf(s.substr(slash + 1), 10, isDigit))
        return false;
    return !prefix.empty() && prefix.front() != '-' && prefix.back() != '-' &&
           std::all_of(prefix.begin(), prefix.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

bool isLink(const std::string& s) {
    auto scheme = s.find("://");
    if (scheme == std::string::npos ||
        (s.compare(0, scheme, "https") != 0 && s.compare(0, scheme, "http") != 0))
        return false;
    return s.size() > scheme + 3 && std::none_of(s.begin(), s.end(), [](char c) {
               return std::isspace(static_cast<unsigned char>(c)) ||
                      std::iscntrl(static_cast<unsigned char>(c));
           });
}

bool isDisplayName(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::none_of(s.begin(), s.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c));
    });
}

// A value's required form: its check and the words an error uses for it.
struct Form {
    // A plain function pointer, so a lambda used as a check cannot capture anything.
    bool (*valid)(const std::string&);
    const char* text;
};

const Form kName{isDisplayName, "a name of 1 to 64 printable characters"};
const Form kFirstUnitId{isFirstSdkUnitId, "an ad unit id of the form prefix-<16 digits>/<10 digits>"};
const Form kFiveDigits{[](const std::string& s) { return allOf(s, 5, isDigit); }, "5 decimal digits"};
const Form kSdkKey{[](const std::string& s) { return allOf(s, 86, isKeyChar); },
                   "86 letters, digits or underscores"};
const Form kHexUnitId{[](const std::string& s) { return allOf(s, 16, isLowerHex); },
                      "16 lowercase hexadecimal digits"};
const Form kGameId{[](const std::string& s) { return allOf(s, 7, isDigit); }, "7 decimal digits"};
const Form kLink{isLink, "an absolute http(s) link"};
const Form kRewardType{[](const std::string& s) {
                           return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](char c) {
                               return isKeyChar(static_cast<unsigned char>(c)) != 0;
                           });
                       },
                       "1 to 32 letters, digits or underscores"};
// Checks the text rather than a converted number, so signs, exponents and spaces are refused. "10"
// and "0.5" pass; ".5" has no whole part, "10." has an empty fraction, and in "1.2.3" the second
// point lands in the fraction and is not a digit.
bool isRewardAmount(const std::string& s) {
    const auto point = s.find('.');
    const std::string whole = s.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : s.substr(point + 1);
    if (whole.empty() || whole.size() > 9 || !allOf(whole, whole.size(), isDigit)) return false;
    if (point != std::string::npos &&
        (fraction.empty() || fraction.size() > 6 || !allOf(fraction, fraction.size(), isDigit)))
        return false;
    // A character other than zero or the point must be present, which turns away "0" and "0.000".
    return s.find_first_not_of("0.") != std::string::npos;  // above 0
}
const Form kRewardAmount{isRewardAmount,
                         "a decimal number above 0 (up to 9 digits, then up to 6 after a point)"};

// One row ties a TOML key to the Settings member that receives it and to the form it must have.
// The form is held by reference, so it has to be an object that lives as long as the table.
struct Field {
    const char* table;
    const char* key;
    std::string Settings::*member;
    const Form& form;
};

// To add a setting, add its member and a row here, and raise the count: the array does not compile
// with too many rows, nor with too few, because the reference in Field needs an initialiser. The
// table name is part of a key's identity, as InterstitialUnitId appears under two tables.
const std::array<Field, 15> kFields{{
    {"app", "DisplayName", &Settings::displayName, kName},
    {"first_ad_sdk", "BannerUnitId", &Settings::bannerUnitId, kFirstUnitId},
    {"first_ad_sdk", "InterstitialUnitId", &Settings::interstitialUnitId, kFirstUnitId},
    {"first_ad_sdk", "RewardedVideoUnitId", &Settings::rewardedVideoUnitId, kFirstUnitId},
    {"first_ad_sdk", "AdsGameID", &Settings::AdsGameID, kFiveDigits},
    {"first_ad_sdk", "RewardType", &Settings::RewardType, kRewardType},
    {"first_ad_sdk", "RewardAmount", &Settings::RewardAmount, kRewardAmount},
    {"second_ad_sdk", "SecondSdkKey", &Settings::SecondSdkKey, kSdkKey},
    {"second_ad_sdk", "InterstitialUnitId", &Settings::secondInterstitialUnitId, kHexUnitId},
    {"third_ad_sdk", "InitGameId", &Settings::InitGameId, kGameId},
    {"third_ad_sdk", "ScriptGameId", &Settings::ScriptGameId, kGameId},
    {"third_ad_sdk", "MenuGameId", &Settings::MenuGameId, kGameId},
    {"links", "GameplayRateLink", &Settings::GameplayRateLink, kLink},
    {"links", "MainMenuRateLink", &Settings::MainMenuRateLink, kLink},
    {"links", "MoreGamesLink", &Settings::MoreGamesLink, kLink},
}};

int lineOf(const toml::node& n) {
    return static_cast<int>(n.source().begin.line);
}

// A parse error comes without a key; the key written on the failing line is the best guide, and
// toml++'s description is left out because it can quote the text of a value.
std::string keyOnLine(const std::string& fileText, int line) {
    std::istringstream in(fileText);
    std::string text;
    std::string table;
    for (int i = 0; i < line && std::getline(in, text); ++i) {
        if (i + 1 < line && text.size() > 2 && text.front() == '[' && text.back() == ']')
            table = text.substr(1, text.size() - 2) + ".";
    }
    auto eq = text.find('=');
    if (eq == std::string::npos) return "";
    std::string key = text.substr(0, eq);
    auto notSpace = [](char c) { return !std::isspace(static_cast<unsigned char>(c)); };
    key.erase(key.begin(), std::find_if(key.begin(), key.end(), notSpace));
    key.erase(std::find_if(key.rbegin(), key.rend(), notSpace).base(), key.end());
    // Only text that looks like a bare key is reported. Anything else before the "=", such as a
    // quoted piece of a value, gives an empty key instead of leaking into the message.
    bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
    return bare ? table + key : "";
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::string text;
    // An empty answer from read means success. The comparison depends on its exact wording for an
    // absent file; with other wording the error would still be thrown, only phrased the general
    // way.
    if (std::string why = InputFile::read(file, kMaxFileBytes, "a settings file", text); !why.empty())
        throw SettingsError(name, 0, "",
                            why == "does not exist" ? "no such settings file" : "the settings file " + why);
    return parse(text, name);
}

// Unknown names are looked for before missing ones, so a misspelt "MoreGameLink" is reported as
// unknown on its own line rather than as a missing MoreGamesLink. The first problem found ends the
// parse.
Settings Settings::parse(const std::string& text, const std::string& name) {
    toml::table root;
    try {
        root = parseTomlText(text, name);
    } catch (const toml::parse_error& e) {
        int line = static_cast<int>(e.source().begin.line);
        throw SettingsError(name, line, keyOnLine(text, line),
                            "malformed TOML at column " + std::to_string(e.source().begin.column));
    }

    // Anything else in the file is a typo of a key we know, or a stale key: both deserve a stop.
    for (const auto& [tableKey, tableNode] : root) {
        const auto* table = tableNode.as_table();
        const std::string_view tableName = tableKey.str();  // lambdas may not capture a binding
        bool knownTable =
            std::any_of(kFields.begin(), kFields.end(), [&](const Field& f) { return tableName == f.table; });
        // A plain value at the top level, or an array of tables such as [[links]], is not a table
        // and stops here too.
        if (!table || !knownTable)
            throw SettingsError(name, lineOf(tableNode), std::string(tableKey.str()), "unknown table or key");
        for (const auto& [key, node] : *table) {
            const std::string_view keyName = key.str();
            bool known = std::any_of(kFields.begin(), kFields.end(), [&](const Field& f) {
                return tableName == f.table && keyName == f.key;
            });
            if (!known)
                throw SettingsError(name, lineOf(node),
                                    std::string(tableKey.str()) + "." + std::string(key.str()),
                                    "unknown key");
        }
    }

    Settings s;
    for (const Field& f : kFields) {
        const std::string dotted = std::string(f.table) + "." + f.key;
        const toml::table* table = root[f.table].as_table();
        // A known name that is not a table was refused above, so a null here means the table is
        // absent and there is no line to give.
        if (!table) throw SettingsError(name, 0, dotted, std::string("missing table [") + f.table + "]");
        const toml::node* node = table->get(f.key);
        // The key has no line of its own, so the error points at its table.
        if (!node) throw SettingsError(name, lineOf(*table), dotted, "missing");
        const auto* value = node->as_string();
        // Ids and amounts must be quoted as well: as a TOML integer, an id could not keep leading
        // zeros such as those in "0000001".
        if (!value) throw SettingsError(name, lineOf(*node), dotted, "must be a string");
        // The message states the wanted form and leaves out the value that failed.
        if (!f.form.valid(value->get()))
            throw SettingsError(name, lineOf(*node), dotted, std::string("must be ") + f.form.text);
        s.*f.member = value->get();
    }

    const std::array<std::pair<const char*, const std::string*>, 3> gameIds{{
        {"third_ad_sdk.InitGameId", &s.InitGameId},
        {"third_ad_sdk.ScriptGameId", &s.ScriptGameId},
        {"third_ad_sdk.MenuGameId", &s.MenuGameId},
    }};
    // Compares each pair once and blames the later id. If InitGameId and MenuGameId are both
    // "0000001", the error is on MenuGameId's line and says it must differ from
    // third_ad_sdk.InitGameId.
    for (std::size_t i = 0; i < gameIds.size(); ++i) {
        for (std::size_t j = i + 1; j < gameIds.size(); ++j) {
            if (*gameIds[i].second == *gameIds[j].second) {
                const auto* node = root.at_path(gameIds[j].first).node();
                throw SettingsError(name, node ? lineOf(*node) : 0, gameIds[j].first,
                                    std::string("must differ from ") + gameIds[i].first);
            }
        }
    }
    return s;
}

// These values do not pass through parse(), so whoever edits them must keep to the forms in
// kFields and keep the three game ids different.
Settings Settings::defaults() {
    Settings s;
    s.displayName = "Haulroad";
    s.bannerUnitId = "ad-unit-0000000000000000/0000000001";
    s.interstitialUnitId = "ad-unit-0000000000000000/0000000002";
    s.rewardedVideoUnitId = "ad-unit-0000000000000000/0000000003";
    s.AdsGameID = "00000";
    s.RewardType = "coins";
    s.RewardAmount = "10";
    // The prefix is 20 characters long, and 66 more make the 86 that kSdkKey requires.
    s.SecondSdkKey = "placeholder_sdk_key_" + std::string(66, '0');
    s.secondInterstitialUnitId = "0000000000000000";
    s.InitGameId = "0000001";
    s.ScriptGameId = "0000002";
    s.MenuGameId = "0000003";
    s.GameplayRateLink = "https://store.example.invalid/apps/details?id=com.example.haulroad";
    s.MainMenuRateLink = "https://store.example.invalid/apps/details?id=com.example.othergame";
    s.MoreGamesLink = "https://store.example.invalid/apps/developer?id=Example+Publisher";
    return s;
}

// Converts the stored text on every call, so the result follows a changed RewardAmount; v starts
// at 0 to be defined even if nothing is read into it.
double Settings::rewardAmount() const {
    double v = 0;
    readFloatText(RewardAmount, v);
    return v;
}

}  // namespace haulroad
