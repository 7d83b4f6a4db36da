/*
 * Checks the listener list behind the event channels: order, equality, removal, changes during a
 * raise, exceptions, copying and the handles that unsubscribe on their own. Receivers and tagged
 * callbacks append to one shared record, and the tests compare that record with the expected
 * sequence. A listener's identity is its receiver and operation, or receiver and key, never the
 * function body. Subscriptions remove by that same identity, and must cope with being moved, reset
 * twice or outliving the channel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/events/IntEventChannel.h"
#include "core/events/MulticastCallback.h"
#include "core/events/VoidEventChannel.h"

using namespace Pellucor::Quarnvane;

namespace {

// Shared by all receivers, so it shows the order across them. SetUp clears it, and tests with
// several raises clear it in between.
std::vector<std::string> g_calls;

struct Receiver {
    std::string id;
    void OnA() { g_calls.push_back(id + ".A"); }
    void OnB() { g_calls.push_back(id + ".B"); }
    void OnValue(int v, bool force) { g_calls.push_back(id + ".V" + std::to_string(v) + (force ? "!" : "")); }
    void OnConst() const { g_calls.push_back(id + ".C"); }
};

struct DerivedReceiver : Receiver {};

// A listener known by receiver and key, recording a tag of its own.
Callback<> Tagged(const void* receiver, const std::string& key, const std::string& tag) {
    // The tag is captured by value, since the callback runs after this function's parameters are
    // gone. It takes no part in equality.
    return Callback<>(receiver, key, [tag] { g_calls.push_back(tag); });
}

class MulticastCallbackTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Receiver r1{"r1"}, r2{"r2"};
};

TEST_F(MulticastCallbackTest, RunsInSubscriptionOrderAndDuplicatesTwice) {
    MulticastCallback<> cb;
    cb.Add(&r1, &Receiver::OnA);
    cb.Add(&r2, &Receiver::OnA);
    // An equal listener is added again and not merged, so r1.A runs twice, each time at its own
    // place.
    cb.Add(&r1, &Receiver::OnA);
    cb.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.A", "r2.A", "r1.A"}));
}

TEST_F(MulticastCallbackTest, EqualityIsReceiverAndOperation) {
    MulticastCallback<> cb;
    cb.Add(&r1, &Receiver::OnA);
    cb.Add(&r1, &Receiver::OnConst);
    EXPECT_FALSE(cb.Remove(&r1, &Receiver::OnB));  // same receiver, other operation
    EXPECT_FALSE(cb.Remove(&r2, &Receiver::OnA));  // same operation, other receiver
    EXPECT_EQ(cb.Count(), 2u);
    EXPECT_TRUE(cb.Remove(&r1, &Receiver::OnConst));
    EXPECT_TRUE(cb.Remove(&r1, &Receiver::OnA));
    EXPECT_FALSE(cb.HasListeners());

    // A base-class operation through a derived receiver is the same listener either way.
    DerivedReceiver d;
    // The id is set by assignment because the record is made by OnA, which would read it; the
    // derived type adds nothing of its own.
    d.id = "d";
    cb.Add(&d, &Receiver::OnA);
    // Added through the derived pointer and removed through the base pointer: both must reduce to
    // the same receiver address.
    EXPECT_TRUE(cb.Remove(static_cast<Receiver*>(&d), &Receiver::OnA));
}

TEST_F(MulticastCallbackTest, RemoveTakesTheMostRecentEqualListener) {
    MulticastCallback<> cb;
    cb.Add(Tagged(&r1, "k", "first"));
    cb.Add(Tagged(&r2, "k", "other"));
    cb.Add(Tagged(&r1, "k", "second"));
    // Only receiver and key are compared, so the tag "ignored" does not matter. The search runs
    // from the end: "second" goes, "first" stays, and "other" has a different receiver.
    EXPECT_TRUE(cb.Remove(Tagged(&r1, "k", "ignored")));
    cb.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "other"}));

    // Never added: nothing changes. Added twice, removed once: one stays.
    g_calls.clear();
    EXPECT_FALSE(cb.Remove(Tagged(&r1, "nope", "")));
    EXPECT_EQ(cb.Count(), 2u);
    MulticastCallback<> twice;
    twice.Add(&r1, &Receiver::OnB);
    twice.Add(&r1, &Receiver::OnB);
    twice.Remove(&r1, &Receiver::OnB);
    twice.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.B"}));
}

TEST_F(MulticastCallbackTest, ChangesDuringARaiseCountFromTheNextRaise) {
    VoidEventChannel channel;
    // This listener runs first and edits the list being raised, which is the case where iterating
    // over the live list would go wrong.
    channel.OnEventRaised.Add(Callback<>(&r1, "remover", [&] {
        g_calls.push_back("remover");
        channel.OnEventRaised.Remove(&r2, &Receiver::OnA);
        channel.OnEventRaised.Add(&r2, &Receiver::OnB);
    }));
    channel.OnEventRaised.Add(&r2, &Receiver::OnA);

    channel.RaiseEvent();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"remover", "r2.A"}));  // removed one still ran, added one not yet

    g_calls.clear();
    // A fresh callback with the same receiver and key is enough to remove the first one; its empty
    // body is never run.
    channel.OnEventRaised.Remove(Callback<>(&r1, "remover", [] {}));
    channel.RaiseEvent();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r2.B"}));
}

TEST_F(MulticastCallbackTest, AThrowingListenerEndsTheRaiseAndReachesTheRaiser) {
    IntEventChannel channel;
    channel.OnEventRaised.Add(
        Callback<int, bool>(&r1, "ok", [](int v, bool) { g_calls.push_back("ok" + std::to_string(v)); }));
    channel.OnEventRaised.Add(
        Callback<int, bool>(&r1, "throws", [](int, bool) { throw std::runtime_error("boom"); }));
    channel.OnEventRaised.Add(Callback<int, bool>(&r2, "late", [](int, bool) { g_calls.push_back("late"); }));
    // The list is left at the throwing listener: "ok" has already run and "late" is never reached.
    EXPECT_THROW(channel.RaiseEvent(3, true), std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ok3"}));
}

TEST_F(MulticastCallbackTest, IntChannelKeepsItsTwoCallbacksApart) {
    IntEventChannel channel;
    channel.OnEventRaised.Add(&r1, &Receiver::OnValue);
    channel.OnLevelUpEventRaised.Add(Callback<int, int>(&r2, "levels", [](int xp, int levels) {
        g_calls.push_back(std::to_string(xp) + "/" + std::to_string(levels));
    }));
    channel.RaiseEvent(10, true);
    // The type of the second argument picks the overload: true selects the bool version, while the
    // int 0 selects the level-up version and reaches only its list.
    channel.RaiseEvent(40, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.V10!", "40/0"}));
}

TEST_F(MulticastCallbackTest, ACopiedChannelStartsWithoutListeners) {
    VoidEventChannel channel;
    channel.name = "C";
    channel.OnEventRaised.Add(&r1, &Receiver::OnA);
    // The copy takes over plain data such as the name, but listeners belong to the original;
    // otherwise r1 would be called by a channel it never joined.
    auto copy = Engine::Instantiate(channel);
    EXPECT_EQ(copy->name, "C");
    EXPECT_FALSE(copy->OnEventRaised.HasListeners());
    EXPECT_TRUE(channel.OnEventRaised.HasListeners());
}

TEST_F(MulticastCallbackTest, ASubscriptionRemovesItsListenerWhenDestroyedOrReset) {
    VoidEventChannel channel;
    {
        // The handle has to be kept in a variable, as its destructor is what removes the listener.
        Subscription scoped = channel.OnEventRaised.Subscribe(&r1, &Receiver::OnA);
        EXPECT_TRUE(scoped.IsActive());
        channel.RaiseEvent();
    }
    channel.RaiseEvent();  // gone with the handle
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.A"}));

    // Reset removes once, as Remove would: the latest equal listener, so a plain Add of the same
    // pair made earlier stays, and a second Reset does nothing.
    g_calls.clear();
    channel.OnEventRaised.Add(Tagged(&r1, "k", "added"));
    Subscription handle = channel.OnEventRaised.Subscribe(Tagged(&r1, "k", "subscribed"));
    channel.OnEventRaised.Add(&r2, &Receiver::OnA);
    // Both "k" listeners are equal, so the later one, "subscribed", goes. If the second call
    // removed again, it would take "added" as well.
    handle.Reset();
    handle.Reset();
    EXPECT_FALSE(handle.IsActive());
    channel.RaiseEvent();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"added", "r2.A"}));

    // An empty listener gives an empty handle.
    EXPECT_FALSE(channel.OnEventRaised.Subscribe(Callback<>()).IsActive());
    // The empty listener was not put in the list: the two counted are "added" and r2.A.
    EXPECT_EQ(channel.OnEventRaised.Count(), 2u);
}

TEST_F(MulticastCallbackTest, AMovedSubscriptionRemovesOnceFromItsNewPlace) {
    VoidEventChannel channel;
    Subscription target = channel.OnEventRaised.Subscribe(&r2, &Receiver::OnB);
    {
        Subscription first = channel.OnEventRaised.Subscribe(&r1, &Receiver::OnA);
        // Ownership passes to the new handle. Were the old one still active, both destructors
        // would remove at the end of the block.
        Subscription moved(std::move(first));
        EXPECT_FALSE(first.IsActive());
        EXPECT_TRUE(moved.IsActive());
        // Assigning over an active handle first releases what it held, so r2.B is gone before the
        // raise below.
        target = std::move(moved);  // removes r2.B, takes over r1.A
    }
    channel.RaiseEvent();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r1.A"}));
    // Assigning an empty handle is another way to unsubscribe.
    target = Subscription();
    EXPECT_FALSE(channel.OnEventRaised.HasListeners());

    // A list removes all of its handles at once.
    SubscriptionList list;
    list += channel.OnEventRaised.Subscribe(&r1, &Receiver::OnA);
    list += channel.OnEventRaised.Subscribe(&r2, &Receiver::OnA);
    EXPECT_EQ(channel.OnEventRaised.Count(), 2u);
    list.Clear();
    EXPECT_FALSE(channel.OnEventRaised.HasListeners());
    EXPECT_TRUE(list.Empty());
}

TEST_F(MulticastCallbackTest, ASubscriptionOutlivingItsChannelDoesNothing) {
    auto channel = std::make_unique<VoidEventChannel>();
    Subscription handle = channel->OnEventRaised.Subscribe(&r1, &Receiver::OnA);
    SubscriptionList list;
    list += channel->OnEventRaised.Subscribe(&r2, &Receiver::OnA);

    // A copy of the channel has its own listeners: the handles stay with the original.
    auto copy = Engine::Instantiate(*channel);
    // Equal to the listener held by handle but in another channel, so a handle that followed the
    // copy would remove it.
    copy->OnEventRaised.Add(&r1, &Receiver::OnA);
    channel.reset();
    // The handle notices that its channel is gone without being told, so callers need no
    // particular order of destruction.
    EXPECT_FALSE(handle.IsActive());
    handle.Reset();  // must not touch the freed channel (the sanitizer build checks)
    list.Clear();
    EXPECT_EQ(copy->OnEventRaised.Count(), 1u);
}

}  // namespace
