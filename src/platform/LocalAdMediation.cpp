/*
 * Simulates an advert's life with delayed events. Load moves an advert unit from loading_ to
 * ready_, Show takes it out again, and Play raises the events from display to closing. Every
 * delayed step goes through After, so listeners are answered in a later frame and not inside the
 * call that caused the event. Initialize has to complete first, because Load does nothing before
 * that.
 */
#include "platform/LocalAdMediation.h"

#include <cmath>

#include "engine/io/Debug.h"
#include "engine/tasks/Tasks.h"
#include "platform/LocalOverlays.h"
#include "platform/OverlayTexts.h"

namespace Platform {
namespace {

// Runs `then` after `seconds` of real time unless the SDK is gone by then.
Engine::Task<void> After(double seconds, std::weak_ptr<bool> alive, std::function<void()> then) {
    // Even a zero delay yields once, so `then` does not run inside the caller.
    if (seconds > 0)
        co_await Engine::Tasks::Delay(seconds);
    else
        co_await Engine::Tasks::Yield();
    // The check is whether the shared flag still exists, not the value it holds; `then` may use a
    // captured `this` only because of it.
    if (alive.lock()) then();
}

}  // namespace

LocalAdMediation::LocalAdMediation() : LocalAdMediation(Settings{}) {}

LocalAdMediation::LocalAdMediation(Settings settings) : settings_(std::move(settings)) {}

LocalAdMediation::~LocalAdMediation() {
    *alive_ = false;
    // Dropping the only lasting owner makes every weak copy expire, which turns the pending steps
    // into no-ops.
    alive_.reset();
}

void LocalAdMediation::Initialize() {
    // A repeated call while starting or once started is ignored, so the initialised event is
    // raised once.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    After(0, alive_, [this] {
        initializing_ = false;
        // The local SDK serves without a key too (a build without the account's key), and says so.
        if (!hasKey_) Engine::Debug::LogWarning("Advert SDK: started without an SDK key.");
        // Set before the event, so a listener can call Load straight away.
        initialized_ = true;
        RaiseInitialized(true);
    }).Forget();
}

void LocalAdMediation::Load(AdKind kind, const std::string& adUnitId) {
    if (!initialized_) return;
    const Key key{kind, adUnitId};
    // One advert per kind and unit: a second Load while the first is pending or unused raises no
    // event and does not count towards the fill rate.
    if (ready_.count(key) || loading_.count(key)) return;
    loading_.insert(key);
    // Fills are spread evenly by the fill rate, so runs repeat.
    ++loadCount_;
    const double rate = std::fmin(1.0, std::fmax(0.0, settings_.fillRate));
    // A load fills when the running total of fills reaches a new whole number. With a rate of 0.5,
    // load 1 compares 0 with 0 and fails, and load 2 compares 1 with 0 and fills.
    const bool fills = std::floor(loadCount_ * rate) > std::floor((loadCount_ - 1) * rate);
    After(settings_.fillSeconds, alive_, [this, key, fills] {
        // Leaves loading_ before the listeners hear of it, so a loadFailed handler can load the
        // same unit again.
        loading_.erase(key);
        if (fills) {
            ready_.insert(key);
            AdInfo info{key.second, "", settings_.networkName, -1.0, ""};
            Raise(key.first, [&](AdListeners& l) {
                if (l.loaded) l.loaded(key.second, info);
            });
        } else {
            Raise(key.first, [&](AdListeners& l) {
                if (l.loadFailed) l.loadFailed(key.second, "No fill");
            });
        }
    }).Forget();
}

bool LocalAdMediation::IsReady(AdKind kind, const std::string& adUnitId) const {
    return initialized_ && ready_.count({kind, adUnitId}) > 0;
}

void LocalAdMediation::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
    const Key key{kind, adUnitId};
    AdInfo info{adUnitId, placement, settings_.networkName, settings_.revenue, "local-creative"};
    // Erasing both tests for and uses up the advert, so each Show needs a Load of its own; without
    // one only displayFailed is raised.
    if (!ready_.erase(key)) {
        After(0, alive_, [this, kind, adUnitId, info] {
            Raise(kind, [&](AdListeners& l) {
                if (l.displayFailed) l.displayFailed(adUnitId, "No advert is loaded", info);
            });
        }).Forget();
        return;
    }
    Play(kind, adUnitId, placement);
}

void LocalAdMediation::Play(AdKind kind, std::string adUnitId, std::string placement) {
    AdInfo info{adUnitId, placement, settings_.networkName, settings_.revenue, "local-creative"};
    After(0, alive_, [this, kind, adUnitId, info] {
        Raise(kind, [&](AdListeners& l) {
            if (l.displayed) l.displayed(adUnitId, info);
            // Revenue is paid on display, so an advert closed early has paid as well.
            if (l.revenuePaid) l.revenuePaid(adUnitId, info);
            if (kind == AdKind::Interstitial && l.reviewCreativeIdGenerated)
                l.reviewCreativeIdGenerated(adUnitId, info.creativeId, info);
        });
    }).Forget();
    // Watched to the end, a rewarded advert gives its reward before it closes.
    auto finish = [this, kind, adUnitId, info](bool watched) {
        if (watched)
            Raise(kind, [&](AdListeners& l) {
                if (kind == AdKind::Rewarded && l.rewardReceived)
                    l.rewardReceived(adUnitId, "coins", 1, info);
            });
        Raise(kind, [&](AdListeners& l) {
            if (l.hidden) l.hidden(adUnitId, info);
        });
    };
    if (!settings_.overlay) {
        // Without an overlay nobody can close the advert, so it always counts as watched.
        After(settings_.showSeconds, alive_, [finish] { finish(true); }).Forget();
        return;
    }
    // The overlay opens after the displayed event, as the advert appears.
    const std::string headline =
        OverlayTextFor(kind == AdKind::Rewarded ? OverlayText::RewardedAdvert : OverlayText::Advert);
    const double seconds = settings_.showSeconds;
    After(0, alive_, [this, headline, seconds, finish] {
        // The overlay can outlive the SDK, so its completion carries a weak flag and checks it
        // before finish touches `this`.
        std::weak_ptr<bool> alive = alive_;
        AdOverlay::Show(headline, seconds, [alive, finish](bool watched) {
            if (alive.lock()) finish(watched);
        });
    }).Forget();
}

void LocalAdMediation::ShowMediationDebugger() {
    Engine::Debug::Log("Advert SDK: the local mediation has no debugger; " + std::to_string(ready_.size()) +
                       " adverts are loaded.");
}

}  // namespace Platform
