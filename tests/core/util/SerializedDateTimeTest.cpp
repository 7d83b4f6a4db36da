/*
 * Checks a date wrapper that is saved as text and must come back as the same instant. There are
 * two text forms: a short ISO one from ToIsoText, and the one in saved JSON, which has a fixed
 * number of fraction digits. Loading is lenient about unreadable dates but strict about a value of
 * the wrong JSON type.
 */
#include "core/util/SerializedDateTime.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/serialization/Json.h"

using Engine::DateTime;
using Engine::DateTimeKind;
using Pellucor::Quarnvane::Utils::SerializedDateTime;

namespace {

// One Fields method names the members for both saving and loading, so the two directions cannot
// drift apart.
struct Offer {
    SerializedDateTime startTime;
    std::vector<SerializedDateTime> history;
    template <class V>
    void Fields(V& v) {
        v("startTime", startTime);
        v("history", history);
    }
};

TEST(SerializedDateTime, TextFormIsUtcIsoWithOnlyTheFractionThatIsThere) {
    EXPECT_EQ(SerializedDateTime::ToIsoText(DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc)),
              "2024-05-01T12:00:00Z");
    // 1,250,000 ticks of 100 ns are 0.125 s; the zeros after .125 are not written.
    DateTime fraction = DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc).AddTicks(1'250'000);
    EXPECT_EQ(SerializedDateTime::ToIsoText(fraction), "2024-05-01T12:00:00.125Z");

    SerializedDateTime value = fraction;
    value.OnBeforeSerialize();
    // Wiping the date shows that the second hook restores it from what OnBeforeSerialize stored
    // inside the object.
    value.dateTime = DateTime();
    value.OnAfterDeserialize();
    EXPECT_EQ(value.dateTime, fraction);
    EXPECT_EQ(static_cast<DateTime>(value), fraction);
}

TEST(SerializedDateTime, SavedJsonHasOnlyTheDateAndReadsBadTextAsTheMinimum) {
    Offer offer;
    offer.startTime = DateTime(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);
    offer.history = {DateTime(2023, 1, 2, 3, 4, 5, DateTimeKind::Utc)};
    std::string json = Engine::Json::ToCompact(offer);
    // Here the fraction has seven digits even when it is zero, unlike in ToIsoText, so the two
    // forms are not interchangeable as text.
    EXPECT_EQ(json, R"({"startTime":{"dateTime":"2024-05-01T12:00:00.0000000Z"},)"
                    R"("history":[{"dateTime":"2023-01-02T03:04:05.0000000Z"}]})");

    Offer back;
    ASSERT_TRUE(Engine::Json::FromString(json, back));
    EXPECT_EQ(back.startTime, offer.startTime);
    EXPECT_EQ(back.history, offer.history);

    Offer bad;
    // Starting from a real date proves that unreadable text overwrites the old value with the
    // minimum instead of leaving it alone.
    bad.startTime = DateTime(2020, 1, 1);
    ASSERT_TRUE(Engine::Json::FromString(R"({"startTime":{"dateTime":"yesterday"},"history":[{}]})", bad));
    EXPECT_EQ(bad.startTime.dateTime, DateTime::MinValue());
    ASSERT_EQ(bad.history.size(), 1u);
    EXPECT_EQ(bad.history[0].dateTime, DateTime::MinValue());

    EXPECT_FALSE(Engine::Json::FromString(R"({"startTime":17})", bad));
}

TEST(SerializedDateTime, ComparesByTheInstant) {
    SerializedDateTime earlier = DateTime(2024, 5, 1);
    SerializedDateTime later = DateTime(2024, 5, 2);
    EXPECT_LT(earlier, later);
    // A date without a zone equals the UTC date with the same clock reading; no conversion takes
    // place.
    EXPECT_EQ(earlier, SerializedDateTime(DateTime(2024, 5, 1, 0, 0, 0, DateTimeKind::Utc)));
}

}  // namespace
