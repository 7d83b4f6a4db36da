/*
 * Checks that a listener component is subscribed to its channel exactly while it is enabled.
 * Enabling adds one listener to the channel, and disabling or destroying removes it. The channel
 * has to be assigned before the component is enabled, so the tests start from an inactive object
 * or disable the listener first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/FloatEventListener.h"
#include "core/events/IntEventListener.h"
#include "core/events/VoidEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Pellucor::Quarnvane;

namespace {

class EventListenerTest : public ::testing::Test {
protected:
    Engine::Runtime rt;
};

TEST_F(EventListenerTest, ForwardsWhileEnabledOnly) {
    IntEventChannel channel;
    // Created inactive so that the component does not enable itself before its channel is set.
    auto* object = Engine::GameObject::CreateInactive("listener");
    auto* listener = object->AddComponent<IntEventListener>();
    listener->eventChannel = &channel;
    std::vector<std::string> responses;
    listener->OnEventRaised.AddListener(
        [&](int v, bool force) { responses.push_back(std::to_string(v) + (force ? "!" : "")); });

    channel.RaiseEvent(1, false);  // not yet enabled
    object->SetActive(true);
    channel.RaiseEvent(2, true);
    listener->SetEnabled(false);
    channel.RaiseEvent(3, false);
    // Checked on the channel itself: the listener has left the list, and is not merely ignoring
    // the raise.
    EXPECT_FALSE(channel.OnEventRaised.HasListeners());
    listener->SetEnabled(true);
    channel.RaiseEvent(4, false);
    // Values 1 and 3 were raised while disabled and are lost, not delivered later.
    EXPECT_EQ(responses, (std::vector<std::string>{"2!", "4"}));
    EXPECT_EQ(channel.OnEventRaised.Count(), 1u);
}

TEST_F(EventListenerTest, WithoutChannelOrResponsesNothingHappens) {
    auto* object = Engine::GameObject::Create("lonely");
    auto* noChannel = object->AddComponent<FloatEventListener>();
    // Switching off and on runs both the unsubscribing and the subscribing path without a channel.
    noChannel->SetEnabled(false);
    noChannel->SetEnabled(true);

    VoidEventChannel channel;
    auto* empty = Engine::GameObject::Create("empty")->AddComponent<VoidEventListener>();
    // This object is active from the start, so the listener is switched off while the channel is
    // assigned; enabling it again subscribes.
    empty->SetEnabled(false);
    empty->eventChannel = &channel;
    empty->SetEnabled(true);
    EXPECT_EQ(channel.OnEventRaised.Count(), 1u);
    EXPECT_NO_THROW(channel.RaiseEvent());  // an empty response list ignores the raise
}

TEST_F(EventListenerTest, DestroyedListenerLeavesItsChannel) {
    VoidEventChannel channel;
    auto* object = Engine::GameObject::CreateInactive("listener");
    object->AddComponent<VoidEventListener>()->eventChannel = &channel;
    object->SetActive(true);
    ASSERT_EQ(channel.OnEventRaised.Count(), 1u);
    Engine::Destroy(object);
    rt.StepFrame();
    EXPECT_FALSE(channel.OnEventRaised.HasListeners());
}

}  // namespace
