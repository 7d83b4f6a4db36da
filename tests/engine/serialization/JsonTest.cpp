/*
 * Checks the conversion between C++ objects and JSON text. A type lists its members once, in a
 * Fields template, and the same list drives writing, reading and any other visitor. The sample
 * types come first; the tests then cover round trips, the pretty and compact forms, null handling,
 * exact error messages, number limits and dates. Reading has two modes: the strict one stops at
 * the first value that does not fit, the tolerant one records an issue and carries on. Profile is
 * the main sample, so a change to its members also affects the expected key order and the member
 * count further down.
 */
#include "engine/serialization/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::JsonValue;
using Engine::TimeSpan;
namespace Json = Engine::Json;

// A type we cannot edit, listed by a free function found through its namespace.
namespace Vendor {
struct Point {
    int a = 0, b = 0;
};
template <class V>
void Fields(V& v, Point& p) {
    v("a", p.a);
    v("b", p.b);
}
}  // namespace Vendor

namespace JsonSample {

// The values are 0, 1 and 2 in this order, which is what the compact form writes.
enum class Zone { NewZealand, Japan, Spain };
ENGINE_ENUM(Zone, NewZealand, Japan, Spain)

enum GameMode : int { Invalid = -1, quick_race = 0, time_trial = 1 };
ENGINE_ENUM(GameMode, Invalid, quick_race, time_trial)

struct Wallet {
    enum class Currency { GOLD, GEMS };
    int gold = 0;
    std::int64_t gems = 0;

    // The visitor decides what happens: it gets the JSON key and a reference to the member, so one
    // list can serve both for reading and for writing.
    template <class V>
    void Fields(V& v) {
        v("gold", gold);
        v("gems", gems);
    }
};
ENGINE_ENUM(Wallet::Currency, GOLD, GEMS)

struct Record {
    std::string id = "record";

    template <class V>
    void Fields(V& v) {
        v("id", id);
    }
};

// One sample for many kinds of member: nested and inherited records, enums, optionals, both smart
// pointers, containers, dates and math types. Several defaults are not zero, so a test can tell a
// member that kept its default from one that was read as zero.
struct Profile : Record {
    std::string name = "player";
    Zone zone = Zone::Japan;
    GameMode mode = Invalid;
    Wallet wallet;
    // Empty until read; a JSON null empties it again, unlike a plain member, which keeps its
    // value.
    std::optional<int> level;
    std::shared_ptr<Wallet> bonus;
    std::unique_ptr<Wallet> spare;
    std::vector<int> scores{1, 2};
    std::vector<bool> flags;
    std::array<float, 3> tuning{};
    std::map<std::string, int> counts;
    std::map<int, std::string> byId;
    // The keys are enum values and appear in JSON as names, in the compact form too.
    std::map<Wallet::Currency, int> prices;
    DateTime created;
    TimeSpan best;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Color tint;
    Engine::Color32 tint32;
    Engine::Matrix4x4 matrix;
    JsonValue extra;
    double ratio = 0;
    bool vip = false;
    // An 8-bit member is treated as a number from 0 to 255, not as a character.
    std::uint8_t small = 0;

    template <class V>
    void Fields(V& v) {
        // The base class lists its own members. Calling it first puts "id" at the front of the
        // written object, because the order of these calls is the order of the keys.
        Record::Fields(v);
        v("name", name);
        v("zone", zone);
        v("mode", mode);
        v("wallet", wallet);
        v("level", level);
        v("bonus", bonus);
        v("spare", spare);
        v("scores", scores);
        v("flags", flags);
        v("tuning", tuning);
        v("counts", counts);
        v("byId", byId);
        v("prices", prices);
        v("created", created);
        v("best", best);
        v("position", position);
        v("rotation", rotation);
        v("tint", tint);
        v("tint32", tint32);
        v("matrix", matrix);
        v("extra", extra);
        v("ratio", ratio);
        v("vip", vip);
        v("small", small);
    }
};

// Points to its own type, so nodes can be linked into a loop.
struct Node {
    std::string name;
    std::shared_ptr<Node> next;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("next", next);
    }
};

struct Small {
    Zone zone = Zone::Spain;
    GameMode mode = Invalid;
    std::map<Wallet::Currency, int> prices{{Wallet::Currency::GEMS, 3}};
    // The value 7 has no name in Zone; it shows what the pretty form does with such an element.
    std::vector<Zone> zones{Zone::NewZealand, static_cast<Zone>(7)};

    template <class V>
    void Fields(V& v) {
        v("zone", zone);
        v("mode", mode);
        v("prices", prices);
        v("zones", zones);
    }
};

// Sets null members, which are left out when written, against nulls inside a list or map, which
// stay.
struct Nullable {
    std::optional<int> none;
    std::shared_ptr<Wallet> noWallet;
    std::unique_ptr<Vendor::Point> noPoint;
    JsonValue nothing;
    std::vector<std::optional<int>> list{1, std::nullopt};
    std::map<std::string, std::shared_ptr<Wallet>> byName{{"empty", nullptr}};
    std::optional<Vendor::Point> point = Vendor::Point{1, 2};

    template <class V>
    void Fields(V& v) {
        v("none", none);
        v("noWallet", noWallet);
        v("noPoint", noPoint);
        v("nothing", nothing);
        v("list", list);
        v("byName", byName);
        v("point", point);
    }
};

// Limits and special values of the number types. It is an aggregate, and a test fills it with
// eight values in order of declaration, so the order and number of members matter there.
struct Numbers {
    std::int64_t big = std::numeric_limits<std::int64_t>::max();
    std::int64_t low = std::numeric_limits<std::int64_t>::min();
    std::uint64_t ubig = std::numeric_limits<std::uint64_t>::max();
    std::int64_t odd = (1LL << 53) + 1;  // not representable as a double
    float f = 0.1f;
    double nan = std::numeric_limits<double>::quiet_NaN();
    // Negative, so that the sign has to survive the round trip as well.
    float inf = -std::numeric_limits<float>::infinity();
    int whole = 0;

    template <class V>
    void Fields(V& v) {
        v("big", big);
        v("low", low);
        v("ubig", ubig);
        v("odd", odd);
        v("f", f);
        v("nan", nan);
        v("inf", inf);
        v("whole", whole);
    }
};

}  // namespace JsonSample

using namespace JsonSample;

namespace {

// Returns the keys in the order the object stores them, so the tests can check order as well as
// presence.
std::vector<std::string> Keys(const JsonValue& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Gives all 25 members a value, so that a member lost on the way would show up in the round trip.
Profile FilledProfile() {
    Profile p;
    p.id = "p-1";
    p.name = "Kea";
    p.zone = Zone::Spain;
    p.mode = time_trial;
    p.wallet = {1500, std::numeric_limits<std::int64_t>::max()};
    p.level = 7;
    p.bonus = std::make_shared<Wallet>(Wallet{5, -6});
    p.spare = std::make_unique<Wallet>(Wallet{-1, std::numeric_limits<std::int64_t>::min()});
    p.scores = {3, -4, 5};
    p.flags = {true, false, true};
    p.tuning = {0.1f, -2.5f, 1e-7f};
    p.counts = {{"zeta", 1}, {"alpha", 2}};
    p.byId = {{-3, "minus"}, {12, "twelve"}};
    p.prices = {{Wallet::Currency::GEMS, 40}};
    // A tick is 100 ns: 123 ms plus 4567 ticks make a fraction of .1234567 s, which uses all seven
    // digits of the written form.
    p.created = DateTime(2026, 12, 26, 4, 50, 33, 123, DateTimeKind::Utc).AddTicks(4567);
    // Days, hours, minutes, seconds, milliseconds: the text form is 00:01:23.4560000.
    p.best = TimeSpan(0, 0, 1, 23, 456);
    p.position = {1.5f, -2.25f, 3};
    // A quarter turn about the y axis; 0.70710677 is the float nearest to the sine and cosine of
    // 45 degrees.
    p.rotation = {0, 0.70710677f, 0, 0.70710677f};
    p.tint = {1, 0.5f, 0.25f, 0.75f};
    p.tint32 = {255, 128, 0, 7};
    // Uses p.rotation, so the rotation has to be assigned before this line.
    p.matrix = Engine::Matrix4x4::TRS({1, 2, 3}, p.rotation, {2, 2, 2});
    // The keys are deliberately not in alphabetical order, and a null sits deep inside, to show
    // that free-form JSON is kept as it is.
    p.extra = JsonValue::parse(R"({"z":[1,{"q":null}],"a":"b"})");
    // The sum is not the double nearest to 0.3, so it only survives if enough digits are written.
    p.ratio = 0.1 + 0.2;
    p.vip = true;
    p.small = 200;
    return p;
}

}  // namespace

TEST(Json, RoundTripKeepsEveryValueAndTheFieldOrder) {
    const Profile original = FilledProfile();
    const std::string text = Json::ToPretty(original);

    Profile back;
    back.scores = {9, 9, 9, 9};  // arrays and maps are replaced, not merged
    back.counts = {{"old", 1}};
    Engine::JsonReadResult r = Json::FromString(text, back);
    ASSERT_TRUE(r.ok) << r.error;
    // Writing the copy again and comparing the texts covers all the members at once. The separate
    // checks below name the values that are easiest to lose.
    EXPECT_EQ(Json::ToPretty(back), text);

    EXPECT_EQ(back.wallet.gems, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(back.spare->gems, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back.scores, original.scores);
    EXPECT_EQ(back.flags, original.flags);
    EXPECT_EQ(back.counts, original.counts);
    EXPECT_EQ(back.tuning, original.tuning);
    EXPECT_EQ(back.matrix, original.matrix);
    // Compares ticks, the finest unit, so a fraction cut to milliseconds would be noticed.
    EXPECT_EQ(back.created.Ticks(), original.created.Ticks());
    EXPECT_EQ(back.best, original.best);
    EXPECT_EQ(back.ratio, original.ratio);
    EXPECT_EQ(back.extra, original.extra);

    const JsonValue json = Json::Write(original);
    // Must match the calls in Profile::Fields, with the inherited "id" first.
    const std::vector<std::string> order = {
        "id",    "name",   "zone",   "mode",  "wallet", "level",   "bonus", "spare",    "scores",
        "flags", "tuning", "counts", "byId",  "prices", "created", "best",  "position", "rotation",
        "tint",  "tint32", "matrix", "extra", "ratio",  "vip",     "small"};
    EXPECT_EQ(Keys(json), order);
    // counts was filled with "zeta" first, but std::map sorts its keys. The free-form object in
    // the next check keeps z before a.
    EXPECT_EQ(Keys(json["counts"]), (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_EQ(Keys(json["extra"]), (std::vector<std::string>{"z", "a"}));
    // Floats are written with the fewest digits that read back to the same float, not with the
    // longer digits of the double they widen to.
    EXPECT_EQ(json["rotation"].dump(), R"({"x":0.0,"y":0.70710677,"z":0.0,"w":0.70710677})");
    EXPECT_EQ(json["tint32"].dump(), R"({"r":255,"g":128,"b":0,"a":7})");
    EXPECT_EQ(json["matrix"]["e03"], 1.0);  // translation x, row by row
    EXPECT_EQ(json["matrix"]["e13"], 2.0);
    EXPECT_EQ(json["best"], "00:01:23.4560000");
    EXPECT_EQ(json["tuning"].dump(), "[0.1,-2.5,1e-07]");
}

TEST(Json, PrettyWritesEnumNamesAndCompactWritesNumbers) {
    // Enum values become names here, but 7 has none and is written as a number. The compact form
    // below writes the numbers: Spain is 2, Invalid is -1.
    EXPECT_EQ(Json::ToPretty(Small{}), R"({
  "zone": "Spain",
  "mode": "Invalid",
  "prices": {
    "GEMS": 3
  },
  "zones": [
    "NewZealand",
    7
  ]
})");
    // Map keys stay names in both forms.
    EXPECT_EQ(Json::ToCompact(Small{}), R"({"zone":2,"mode":-1,"prices":{"GEMS":3},"zones":[0,7]})");
}

TEST(Json, NullMembersAreLeftOut) {
    // The empty optional, the two null pointers and the null JSON value vanish together with their
    // keys. The null in the list has to stay because it holds a position, and the one in the map
    // because its key is data.
    EXPECT_EQ(Json::ToCompact(Nullable{}),
              R"({"list":[1,null],"byName":{"empty":null},"point":{"a":1,"b":2}})");
    // A null at the root has no key that could be left out, so it is written as null.
    EXPECT_EQ(Json::ToCompact(std::shared_ptr<Wallet>()), "null");
}

TEST(Json, ReadingIgnoresUnknownAndKeepsDefaultsForMissingOrNull) {
    Profile p;
    // Both are set beforehand so that the nulls in the text have something to clear.
    p.level = 3;
    p.bonus = std::make_shared<Wallet>();
    auto r = Json::FromString(R"({"unknown": {"deep": [1, 2]}, "name": null, "zone": "NewZealand", "mode": 1,
                                  "wallet": {"gems": 12, "other": true}, "level": null, "bonus": null,
                                  "spare": {"gold": 4}, "created": "2026-12-26T06:50:33.5+02:00"})",
                              p);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(p.id, "record");
    // Null leaves a plain string at its default; for the optional and the shared pointer below it
    // means empty.
    EXPECT_EQ(p.name, "player");
    EXPECT_EQ(p.zone, Zone::NewZealand);
    EXPECT_EQ(p.mode, time_trial);
    // The wallet object names only gems and an unknown key, so gold keeps its own default inside
    // the nested record.
    EXPECT_EQ(p.wallet.gold, 0);
    EXPECT_EQ(p.wallet.gems, 12);
    EXPECT_FALSE(p.level.has_value());
    EXPECT_EQ(p.bonus, nullptr);
    // The pointer was null before; reading an object creates the Wallet it points to.
    ASSERT_NE(p.spare, nullptr);
    EXPECT_EQ(p.spare->gold, 4);
    EXPECT_EQ(p.scores, (std::vector<int>{1, 2}));
    // Dates are read as the UTC instant.
    EXPECT_EQ(p.created.Kind(), DateTimeKind::Utc);
    // 06:50:33.5 at an offset of +02:00 is 04:50:33.5 in UTC.
    EXPECT_EQ(p.created, DateTime(2026, 12, 26, 4, 50, 33, 500));
}

TEST(Json, ValuesThatDoNotFitReportTheFieldPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The path joins member names with dots and puts list positions in brackets, and a failure at
    // the root has no path. Range cases go one step past the limit: 2147483648 is one more than
    // the largest int, 256 one more than the largest 8-bit value. The number -1e19 does not fit a
    // 64-bit integer and is reported in floating form, as -1e+19.
    const Case cases[] = {
        {R"({"wallet": {"gold": "x"}})", "wallet.gold: expected a number"},
        {R"({"wallet": {"gold": 1.5}})", "wallet.gold: expected an integer"},
        {R"({"wallet": {"gold": 2147483648}})",
         "wallet.gold: 2147483648 is out of range [-2147483648, 2147483647]"},
        {R"({"wallet": {"gems": 9223372036854775808}})",
         "wallet.gems: 9223372036854775808 is out of range [-9223372036854775808, 9223372036854775807]"},
        {R"({"wallet": {"gems": -1e19}})",
         "wallet.gems: -1e+19 is out of range [-9223372036854775808, 9223372036854775807]"},
        {R"({"small": 256})", "small: 256 is out of range [0, 255]"},
        {R"({"small": -1})", "small: -1 is out of range [0, 255]"},
        {R"({"wallet": []})", "wallet: expected an object"},
        {R"({"spare": {"gold": true}})", "spare.gold: expected a number"},
        {R"({"zone": "Mars"})", "zone: unknown enum name \"Mars\""},
        {R"({"zone": "japan"})", "zone: unknown enum name \"japan\""},
        {R"({"zone": 7})", "zone: 7 is not a value of the enum"},
        {R"({"zone": true})", "zone: expected an enum name or number"},
        {R"({"scores": [1, "a"]})", "scores[1]: expected a number"},
        {R"({"scores": {}})", "scores: expected an array"},
        {R"({"tuning": [1, 2, 3, 4]})", "tuning: expected at most 3 elements"},
        {R"({"position": {"x": 1e39}})", "position.x: 1e+39 is out of range for a float"},
        {R"({"prices": {"SILVER": 1}})", "prices.SILVER: invalid key"},
        {R"({"byId": {"7x": "a"}})", "byId.7x: invalid key"},
        {R"({"counts": {"a": {}}})", "counts.a: expected a number"},
        {R"({"name": 5})", "name: expected a string"},
        {R"({"vip": 1})", "vip: expected true or false"},
        {R"({"created": "yesterday"})", "created: expected an ISO 8601 date, got \"yesterday\""},
        {R"({"created": 0})", "created: expected a date text"},
        {R"({"best": "25:00:00"})", "best: expected a time span such as \"1.02:03:04.5\", got \"25:00:00\""},
        {R"([])", "expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so nothing a failed read left behind can affect the next
        // one.
        Profile p;
        Engine::JsonReadResult r = Json::FromString(c.json, p);
        EXPECT_FALSE(r.ok) << c.json;
        EXPECT_EQ(r.error, c.error) << c.json;
        EXPECT_EQ(r.line, 0u);
    }
}

TEST(Json, MalformedTextReportsWhereItBroke) {
    struct Case {
        std::string text;
        // The offset counts bytes from 0, whereas line and column count from 1.
        std::size_t offset, line, column;
    };
    // In the first case the third line starts at byte 11 and the error is placed at byte 15, the
    // end of the key "b", hence column 5. Text that breaks off, as in "[1,2", is reported just
    // past its last byte. The last case shows the nesting limit: 512 open brackets are accepted,
    // and the next one, at offset 512, is refused.
    const Case cases[] = {
        {"{\n  \"a\": 1\n  \"b\": 2}", 15, 3, 5},
        {"[1,2", 4, 1, 5},
        {"", 0, 1, 1},
        {"{\"é\": tru}", 10, 1, 10},  // the column counts the two-byte letter once
        {std::string(600, '[') + std::string(600, ']'), 512, 1, 513},
    };
    for (const Case& c : cases) {
        Wallet w;
        Engine::JsonReadResult r = Json::FromString(c.text, w);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.offset, c.offset) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(r.column, c.column) << c.text;
        // rfind with position 0 checks that the message begins with the place. The rest of the
        // wording is left open.
        EXPECT_EQ(r.error.rfind(
                      "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": ", 0),
                  0u)
            << r.error;
    }
    Wallet w;
    // 1e400 is too large even for a double, so the parse itself fails.
    EXPECT_FALSE(Json::FromString("[1e400]", w).ok);
    // The three bytes in front are the UTF-8 byte order mark, which is skipped.
    EXPECT_TRUE(Json::FromString("\xEF\xBB\xBF{\"gold\": 2}", w).ok);
    EXPECT_EQ(w.gold, 2);
}

TEST(Json, NumbersKeepTheirExactValues) {
    const std::string text = Json::ToCompact(Numbers{});
    // JSON has no numbers for NaN and infinity, so they are written as strings and recognised
    // again when read. The 64-bit limits keep all their digits, which they would lose on the way
    // through a double.
    EXPECT_EQ(text, R"({"big":9223372036854775807,"low":-9223372036854775808,"ubig":18446744073709551615,)"
                    R"("odd":9007199254740993,"f":0.1,"nan":"NaN","inf":"-Infinity","whole":0})");
    // Starts from zeros instead of the defaults, so the values checked below can only have come
    // from the text.
    Numbers back{0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Json::FromString(text, back).ok);
    EXPECT_EQ(back.big, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(back.low, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(back.ubig, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(back.odd, (1LL << 53) + 1);
    EXPECT_EQ(back.f, 0.1f);
    EXPECT_TRUE(std::isnan(back.nan));
    EXPECT_EQ(back.inf, -std::numeric_limits<float>::infinity());
    // Written with an exponent, but the value is whole, so an int member takes it; a number such
    // as 1.5 would be refused.
    ASSERT_TRUE(Json::FromString(R"({"whole": 3e2})", back).ok);
    EXPECT_EQ(back.whole, 300);

    // The largest float, as written, reads back as itself in both reads, without a repair; beyond
    // what rounds to it is out of range.
    for (float extreme : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}) {
        Numbers big{};
        big.f = extreme;
        const std::string written = Json::ToCompact(big);
        Numbers read{};
        ASSERT_TRUE(Json::FromString(written, read).ok) << written;
        EXPECT_EQ(read.f, extreme);
        Numbers tolerant{};
        // The tolerant read records each repair as an issue, so an empty list shows that the limit
        // itself was not treated as out of range.
        Engine::JsonReadResult r = Json::Read(JsonValue::parse(written), tolerant, {.tolerant = true});
        EXPECT_TRUE(r.issues.empty()) << written;
        EXPECT_EQ(tolerant.f, extreme);
    }
    // The largest float is about 3.4028235e38. This number is more than half a step beyond it, so
    // it no longer rounds to that float.
    EXPECT_FALSE(Json::FromString(R"({"f": 3.4028236e+38})", back).ok);
}

TEST(Json, DatesAreWrittenInUtc) {
    // Central European time, restored afterwards.
    struct Zone {
        // Stays empty when TZ was not set at all, so the destructor can tell "unset it" from
        // "restore this text".
        std::optional<std::string> saved;
        Zone() {
            if (const char* tz = std::getenv("TZ")) saved = tz;
            // In this POSIX form the sign is reversed: CET-1 is one hour ahead of UTC. Summer time
            // runs from the last Sunday of March to the last Sunday of October.
            setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
            // The C library takes up the changed variable when tzset is called; the destructor
            // repeats the call for the same reason.
            tzset();
        }
        // Being a destructor, it also runs when a failed ASSERT leaves the test early, so later
        // tests do not inherit the zone.
        ~Zone() {
            saved ? setenv("TZ", saved->c_str(), 1) : unsetenv("TZ");
            tzset();
        }
    };
    // A day in July, so that summer time applies: 10:00 UTC is 12:00 local time.
    const DateTime utc(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc);
    {
        Zone zone;
        EXPECT_EQ(Json::ToCompact(utc), R"("2026-07-01T10:00:00.0000000Z")");
        ASSERT_EQ(utc.ToLocalTime().Hour(), 12);
        EXPECT_EQ(Json::ToCompact(utc.ToLocalTime()), R"("2026-07-01T10:00:00.0000000Z")");
        // A date without a zone is taken as UTC already.
        EXPECT_EQ(Json::ToCompact(DateTime(2026, 7, 1, 10, 0, 0)), R"("2026-07-01T10:00:00.0000000Z")");
    }

    DateTime back;
    // Text without a zone is read as UTC, in line with how a date without a zone is written.
    ASSERT_TRUE(Json::FromString(R"("2026-07-01T10:00:00")", back).ok);
    EXPECT_EQ(back, utc);
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
}

TEST(Json, PointerLoopsAreLeftOut) {
    auto a = std::make_shared<Node>(Node{"a", nullptr});
    auto b = std::make_shared<Node>(Node{"b", a});
    a->next = b;  // a -> b -> a
    // When b is written, its next leads back to a, which is still being written. The member is
    // dropped there, and the output stays finite.
    EXPECT_EQ(Json::ToCompact(*a), R"({"name":"a","next":{"name":"b"}})");
    a->next = nullptr;  // break the cycle so the nodes are freed
}

TEST(Json, InvalidUtf8IsReplacedWhenDumped) {
    Record r;
    // The byte FF cannot occur in UTF-8. It is replaced by the character U+FFFD, whose three bytes
    // are EF BF BD, and the text around it is untouched.
    r.id = "bad \xFF byte";
    EXPECT_EQ(Json::ToCompact(r), "{\"id\":\"bad \xEF\xBF\xBD byte\"}");
}

TEST(Reflection, AnyCallableIsAVisitor) {
    std::vector<std::string> names;
    int floats = 0;
    // Taking the field as auto& lets one lambda accept members of every type.
    auto collect = [&](const char* name, auto& field) {
        names.push_back(name);
        // decltype gives a reference type for field, so the reference has to be stripped before
        // the comparison with float.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, float>) ++floats;
    };
    Profile p;
    Engine::VisitFields(collect, p);
    // Only the direct members are counted: a visitor sees position as one field and not as x, y
    // and z. No direct member of Profile is a plain float, so floats is still 0 here and the 16
    // below come from the matrix alone.
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), "id");
    Engine::Matrix4x4 m;
    Engine::VisitFields(collect, m);
    EXPECT_EQ(floats, 16);
    EXPECT_EQ(names.back(), "e33");

    // A string is a class, but it has no list of fields, so it counts as a plain value just like
    // int.
    static_assert(Engine::HasFields<Vendor::Point> && Engine::HasFields<Engine::Vector3>);
    static_assert(!Engine::HasFields<int> && !Engine::HasFields<std::string>);
    Vendor::Point point;
    // The missing "a" keeps its default of 0, also for a type whose fields are listed from
    // outside.
    ASSERT_TRUE(Json::FromString(R"({"b": 4})", point).ok);
    EXPECT_EQ(Json::ToCompact(point), R"({"a":0,"b":4})");
}

namespace JsonSample {

// Counts with ranges; a record inside a ranged member keeps its own (here none).
struct Ranged {
    // Its default of 1 lies inside the range, so the expected 0 can only come from the clamped -5.
    int count = 1;
    std::vector<int> perZone;
    std::map<std::string, int> byName;
    float volume = 0.5f;
    Wallet inner;

    template <class V>
    void Fields(V& v) {
        // The optional third argument gives the range. On a list or a map it applies to the
        // elements, so a single entry can be corrected by itself.
        v("count", count, Engine::kNonNegative);
        v("perZone", perZone, Engine::kNonNegative);
        v("byName", byName, Engine::kNonNegative);
        v("volume", volume, Engine::FieldRange{0.0, 1.0});
        v("inner", inner, Engine::kNonNegative);
    }
};

}  // namespace JsonSample

TEST(Json, TheTolerantReadKeepsEveryOtherMemberAndNamesEachBadOne) {
    struct Case {
        const char* member;  // one member's text; every case also holds a good "name"
        const char* path;
        // True when an out-of-range number was set to the nearest bound. False when nothing usable
        // could be made of the value, so it was skipped, left at its default or cut short.
        bool repaired;
        std::function<void(const Profile&)> check;
    };
    // Static, so that the lambdas below can use both limits without capturing them.
    static constexpr int kMax = std::numeric_limits<int>::max();
    static constexpr int kMin = std::numeric_limits<int>::min();
    // Each case spoils exactly one place, so exactly one issue is expected. The checks show what
    // becomes of the bad value and that its neighbours are still read.
    const std::vector<Case> cases = {
        {R"("wallet": {"gold": "x", "gems": 4})", "wallet.gold", false,
         [](const Profile& p) {
             EXPECT_EQ(p.wallet.gold, 0);
             EXPECT_EQ(p.wallet.gems, 4);
         }},
        {R"("wallet": {"gold": 2147483648})", "wallet.gold", true,
         [](const Profile& p) { EXPECT_EQ(p.wallet.gold, kMax); }},
        {R"("wallet": {"gold": -2147483649})", "wallet.gold", true,
         [](const Profile& p) { EXPECT_EQ(p.wallet.gold, kMin); }},
        {R"("wallet": {"gold": "NaN"})", "wallet.gold", false,
         [](const Profile& p) { EXPECT_EQ(p.wallet.gold, 0); }},
        {R"("small": 256)", "small", true, [](const Profile& p) { EXPECT_EQ(p.small, 255); }},
        {R"("zone": "Mars")", "zone", false, [](const Profile& p) { EXPECT_EQ(p.zone, Zone::Japan); }},
        {R"("scores": [1, "a", 3])", "scores[1]", false,
         [](const Profile& p) {
             // The bad element is kept as 0 rather than removed, so the 3 stays at index 2.
             EXPECT_EQ(p.scores, (std::vector<int>{1, 0, 3}));
         }},
        {R"("prices": {"SILVER": 1, "GEMS": 2})", "prices.SILVER", false,
         [](const Profile& p) {
             // A key that is not a known name cannot be stored in the map, so this entry is
             // dropped.
             EXPECT_EQ(p.prices, (std::map<Wallet::Currency, int>{{Wallet::Currency::GEMS, 2}}));
         }},
        {R"("counts": {"a": {}, "b": 2})", "counts.a", false,
         [](const Profile& p) {
             // Here the key is good and only the value is bad, so the entry stays with the value
             // 0.
             EXPECT_EQ(p.counts, (std::map<std::string, int>{{"a", 0}, {"b", 2}}));
         }},
        {R"("tuning": [1, 2, 3, 4])", "tuning", false,
         [](const Profile& p) {
             // The array has room for three; the fourth element is reported and discarded.
             EXPECT_EQ(p.tuning, (std::array<float, 3>{1, 2, 3}));
         }},
        {R"("position": {"x": 1e39, "y": 2})", "position.x", true,
         [](const Profile& p) {
             // 1e39 is above the largest float and is set to it.
             EXPECT_EQ(p.position.x, std::numeric_limits<float>::max());
             EXPECT_EQ(p.position.y, 2.0f);
         }},
        {R"("level": "high")", "level", false, [](const Profile& p) { EXPECT_FALSE(p.level.has_value()); }},
        {R"("wallet": [])", "wallet", false, [](const Profile& p) { EXPECT_EQ(p.wallet.gold, 0); }},
        {R"("spare": {"gold": true, "gems": 3})", "spare.gold", false,
         [](const Profile& p) {
             ASSERT_NE(p.spare, nullptr);
             // The bad gold does not cost the whole object: spare is still created and its gems
             // are read.
             EXPECT_EQ(p.spare->gems, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Profile p;
        // Builds a full object around the member, such as {"name": "Kea", "small": 256}.
        const std::string text = std::string(R"({"name": "Kea", )") + c.member + "}";
        JsonValue json = JsonValue::parse(text);
        Engine::JsonReadResult r = Json::Read(json, p, {.tolerant = true});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(p.name, "Kea");
        ASSERT_EQ(r.issues.size(), 1u);
        EXPECT_EQ(r.issues[0].path, c.path);
        EXPECT_EQ(r.issues[0].repaired, c.repaired) << r.issues[0].message;
        // Runs only after the general checks, so a case can concentrate on its own member.
        c.check(p);
        // The strict read stops at the same member.
        Profile strict;
        EXPECT_FALSE(Json::Read(json, strict).ok);
    }

    Profile p;
    Engine::JsonReadResult root = Json::Read(JsonValue::parse("[]"), p, {.tolerant = true});
    EXPECT_FALSE(root.ok) << "only a root of the wrong kind fails";
    EXPECT_EQ(root.error, "expected an object");
}

TEST(Json, NumbersOutsideTheirFieldRangeTakeTheNearestBoundInBothReads) {
    const JsonValue json = JsonValue::parse(
        R"({"count": -5, "perZone": [3, -1], "byName": {"a": -2}, "volume": 1.5, "inner": {"gold": -3}})");
    // Leaving a field's own range is no error even in the strict read. Both modes must succeed
    // with the same values and the same issues.
    for (bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant);
        Ranged r;
        Engine::JsonReadResult result = Json::Read(json, r, {.tolerant = tolerant});
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(r.count, 0);
        // Only the second element is below 0; the 3 stays as it was.
        EXPECT_EQ(r.perZone, (std::vector<int>{3, 0}));
        EXPECT_EQ(r.byName.at("a"), 0);
        EXPECT_EQ(r.volume, 1.0f);
        EXPECT_EQ(r.inner.gold, -3) << "a record's members carry their own ranges";
        std::vector<std::string> paths;
        for (const auto& issue : result.issues) {
            EXPECT_TRUE(issue.repaired);
            paths.push_back(issue.path);
        }
        // The issues follow the order in which the members are visited. inner.gold is not among
        // them, because the range given for inner does not reach into the record.
        EXPECT_EQ(paths, (std::vector<std::string>{"count", "perZone[1]", "byName.a", "volume"}));
        EXPECT_EQ(result.issues[0].message, "-5 is below 0; set to 0");
    }
    // NaN has no nearest bound: the strict read fails, the tolerant one keeps the default.
    const JsonValue nan = JsonValue::parse(R"({"volume": "NaN"})");
    // Two separate objects, so that the failed strict read cannot touch the one whose default is
    // checked.
    Ranged strict, tolerant;
    EXPECT_FALSE(Json::Read(nan, strict).ok);
    EXPECT_TRUE(Json::Read(nan, tolerant, {.tolerant = true}).ok);
    EXPECT_EQ(tolerant.volume, 0.5f);
}
