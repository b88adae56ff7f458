/*
 * Holds the limits for four JSON data files and reports the first value that breaks one. CheckFile
 * loads and parses a file, then makes a Checker for each rule in its table and walks the rule's
 * path down from the root. The walk ends in a test of kind and range; a failure travels back as
 * false while its message waits in the Checker. Rules are tried in table order, so where a
 * container has a rule of its own, that rule stands before those of its members. An empty string
 * means that no problem was found.
 */
#include "scenes/asset_check.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/resources.h"

namespace sg {
namespace {

enum class Kind { Whole, Number, Text, Object, List };

/// One member and its limits. A path is dot-separated; "name[]" stands for every element of the
/// list "name". For a list, min and max bound its length.
struct Rule {
    const char* path;
    Kind kind;
    // Both limits are inclusive. They are read for numbers and lists only, so the zeros in a Text
    // or Object rule restrict nothing.
    double min = 0;
    double max = 0;
    // Applies to each step of the path: a required rule fails at the first member not found, an
    // optional one passes there. A car may therefore leave out physics.mass, while physics itself
    // has a required rule.
    bool required = false;
};

constexpr double kMoney = 1e9; // prices and rewards, well inside the 32-bit balances

// Counts are bounded by what was measured to run (traffic at 1,000 cars, a city of 32 x 32 blocks);
// everything else only by what keeps its arithmetic sound.
const Rule kCars[] = {
    {"roster", Kind::List, 2, 500, true},
    {"roster[]", Kind::Object, 0, 0, true},
    {"roster[].name", Kind::Text, 0, 0, true},
    {"roster[].ItemName", Kind::Text, 0, 0, true},
    {"roster[].OP", Kind::Whole, 0, kMoney},
    {"roster[].TuningPrice", Kind::Whole, 0, kMoney},
    {"roster[].physics", Kind::Object, 0, 0, true},
    {"roster[].physics.mass", Kind::Number, 50, 100000},
    {"roster[].physics.length", Kind::Number, 0.5, 30},
    {"roster[].physics.width", Kind::Number, 0.5, 10},
    {"roster[].physics.height", Kind::Number, 0.3, 10},
    {"roster[].physics.wheelRadius", Kind::Number, 0.05, 3},
    {"roster[].physics.torque", Kind::Number, 1, 100000},
    {"roster[].physics.topSpeed", Kind::Number, 1, 1000},
    {"roster[].physics.brake", Kind::Number, 0, 1e6},
    {"roster[].physics.maxRpm", Kind::Number, 100, 50000},
    {"roster[].physics.fuelTank", Kind::Number, 0, 10000},
    {"roster[].physics.fuelConsumption", Kind::Number, 0, 1000},
};

// Nothing in this table or the two after it is required: an absent member passes, and one that is
// present must keep its limits.
const Rule kGarage[] = {
    {"tuning.TurboPrice", Kind::Whole, 0, kMoney},
    {"tuning.NosPrice", Kind::Whole, 0, kMoney},
    {"tuning.FlamePrice", Kind::Whole, 0, kMoney},
    {"tuning.PenuPrice", Kind::Whole, 0, kMoney},
    {"tuning.SmokePrice", Kind::Whole, 0, kMoney},
    {"afterMarket.HeadersPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.BlockPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.KitMakeshPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.PortCPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.ExhaustPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.PoliPrice", Kind::Whole, 0, kMoney},
    {"afterMarket.levels", Kind::Whole, 1, 100},
    {"trafficCount.min", Kind::Number, 0, 1000},
    {"trafficCount.max", Kind::Number, 0, 1000},
    {"stickerNames", Kind::List, 0, 1000},
    {"stickerNames[]", Kind::Text},
};

const Rule kWorld[] = {
    {"blocks", Kind::Whole, 1, 32},
    {"blockSize", Kind::Number, 10, 1000},
    {"roadWidth", Kind::Number, 2, 100},
    {"laneOffset", Kind::Number, 0, 50},
    {"policeBehind", Kind::Number, 0, 10000},
    {"traffic.count", Kind::Whole, 0, 1000},
    {"traffic.minKmh", Kind::Number, 0, 400},
    {"traffic.maxKmh", Kind::Number, 0, 400},
    {"traffic.nearMissKmh", Kind::Number, 0, 400},
    {"speedCameras", Kind::List, 0, 1000},
    {"speedCameras[].limit", Kind::Whole, 0, 1000},
    {"barriers", Kind::List, 0, 10000},
    {"barriers[].length", Kind::Number, 0, 10000},
    {"missions", Kind::List, 0, 1000},
    {"missions[].time", Kind::Whole, 1, 86400},
    {"missions[].money", Kind::Whole, 0, kMoney},
    {"missions[].gems", Kind::Whole, 0, kMoney},
    {"missions[].xp", Kind::Whole, 0, kMoney},
};

const Rule kConfig[] = {
    {"privacyPolicyUrl", Kind::Text},
    {"serviceUrl", Kind::Text},
    {"devAdverts.fillRate", Kind::Number, 0, 1},
    {"devAdverts.failureRate", Kind::Number, 0, 1},
    {"devAdverts.latency", Kind::Number, 0, 60},
    {"devAdverts.advertSeconds", Kind::Number, 0, 3600},
    {"devAdverts.closeAfter", Kind::Number, 0, 3600},
};

// Whole values print without an exponent, so 1e9 reads 1000000000 where %g would give 1e+09.
// Fractions such as 0.05 go through %g, which keeps six significant digits.
std::string Number(double v)
{
    // The size test guards the cast below: converting a double outside the range of long long is
    // undefined, and 1e15 is well inside it.
    if (std::fabs(v) >= 1e15 || v != std::floor(v)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    return std::to_string(static_cast<long long>(v));
}

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Whole: return "a whole number";
    case Kind::Number: return "a number";
    case Kind::Text: return "a text";
    case Kind::Object: return "an object";
    case Kind::List: return "a list";
    }
    return "?";
}

// Whole goes by value, so 3.0 passes and 3.5 does not. Infinity equals its own floor, so only the
// finite test keeps it out. NaN has to stop here as well: both range comparisons in Value are
// false for it, and a Number rule would let it through.
bool HasKind(const json::Value& v, Kind k)
{
    switch (k) {
    case Kind::Whole: return v.IsNumber() && std::isfinite(v.AsNumber()) && v.AsNumber() == std::floor(v.AsNumber());
    case Kind::Number: return v.IsNumber() && std::isfinite(v.AsNumber());
    case Kind::Text: return v.IsString();
    case Kind::Object: return v.IsObject();
    case Kind::List: return v.IsArray();
    }
    return false;
}

// Serves one walk of one rule. The problem text has a meaning only after Walk has returned false.
struct Checker {
    std::string_view file;
    const Rule& rule;
    std::string problem;

    bool Fail(const std::string& where, const std::string& what)
    {
        problem = std::string(file) + ": \"" + where + "\" " + what;
        return false;
    }

    bool Value(const json::Value& v, const std::string& where)
    {
        const Rule& r = rule;
        if (!HasKind(v, r.kind)) return Fail(where, std::string("must be ") + KindName(r.kind));
        if (r.kind == Kind::Whole || r.kind == Kind::Number) {
            const double n = v.AsNumber();
            if (n < r.min || n > r.max)
                return Fail(where, "is " + Number(n) + "; the game holds " + Number(r.min) + " to " + Number(r.max));
        }
        // A list rule whose max is 0 leaves the length unbounded.
        if (r.kind == Kind::List && r.max > 0 && (double(v.Size()) < r.min || double(v.Size()) > r.max))
            return Fail(where, "has " + std::to_string(v.Size()) + " entries; the game holds " + Number(r.min) +
                                   " to " + Number(r.max));
        return true;
    }

    // Walks the rest of the path from `at`; every element of a "[]" segment is visited.
    bool Walk(const json::Value& at, std::string_view rest, const std::string& where)
    {
        // The path is used up, so this is the value the rule describes. For "roster[]" that is
        // each element in turn, since nothing follows the brackets.
        if (rest.empty()) return Value(at, where);
        const std::size_t dot = rest.find('.');
        std::string_view segment = rest.substr(0, dot);
        // The last segment has no dot. Without this case npos + 1 would wrap to 0 and the same
        // segment would be looked up again inside its own value.
        const std::string_view next = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        const bool each = segment.ends_with("[]");
        if (each) segment.remove_suffix(2);
        // Builds the path shown in the message, with real indexes for the brackets: a mass of 20
        // in the fourth car is reported at roster[3].physics.mass with the limits 50 to 100000.
        const std::string here = where.empty() ? std::string(segment) : where + "." + std::string(segment);
        const json::Value* member = at.Find(segment);
        if (!member) return rule.required ? Fail(here, "is missing") : true;
        if (!each) return Walk(*member, next, here);
        if (!member->IsArray()) return true; // the list's own rule says so
        for (std::size_t i = 0; i < member->Size(); ++i)
            if (!Walk(member->Items()[i], next, here + "[" + std::to_string(i) + "]")) return false;
        return true;
    }
};

template <std::size_t N> std::string CheckFile(const Resources& resources, std::string_view file, const Rule (&rules)[N])
{
    const std::optional<std::string> text = resources.LoadText(file);
    if (!text) return std::string(file) + " is missing from the game's files";
    json::ParseError error;
    const std::optional<json::Value> root = json::Parse(*text, &error);
    if (!root) return std::string(file) + ": " + error.ToString();
    if (!root->IsObject()) return std::string(file) + ": the file must hold an object";
    for (const Rule& rule : rules) {
        Checker c{file, rule, {}};
        if (!c.Walk(*root, rule.path, {})) return c.problem;
    }
    return {};
}

} // namespace

std::string CheckAssets(const Resources& resources)
{
    // The braced list is complete before the loop starts, so all four files are checked even if
    // the first has a problem; their order decides which message is returned.
    for (std::string problem : {CheckFile(resources, "cars.json", kCars), CheckFile(resources, "garage.json", kGarage),
                                CheckFile(resources, "world.json", kWorld), CheckFile(resources, "config.json", kConfig)})
        if (!problem.empty()) return problem;
    return {};
}

} // namespace sg
