#include "platform/AdMediation.h"

#include <sstream>

namespace Platform {
namespace {

class AbsentMediation : public AdMediation {
public:
    void SetSdkKey(std::string) override {}
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    void SetHasUserConsent(bool) override {}
    void SetIsAgeRestrictedUser(bool) override {}
    void Load(AdKind, const std::string&) override {}
    bool IsReady(AdKind, const std::string&) const override { return false; }
    void Show(AdKind, const std::string&, const std::string&) override {}
    void ShowMediationDebugger() override {}
};

// Never destroyed: advert managers that outlive main() still remove their listeners from it.
AbsentMediation& Absent() {
    static auto* absent = new AbsentMediation;
    return *absent;
}
AdMediation* current = nullptr;

}  // namespace

std::string AdInfo::ToString() const {
    std::ostringstream out;
    out << "[unit " << adUnitId << ", placement " << placement << ", network " << networkName << ", revenue "
        << revenue << "]";
    return out.str();
}

int AdMediation::AddInitializedListener(std::function<void(bool)> listener) {
    const int id = nextId_++;
    initialized_[id] = std::move(listener);
    return id;
}

int AdMediation::AddListeners(AdKind kind, AdListeners listeners) {
    const int id = nextId_++;
    ads_[id] = {kind, std::move(listeners)};
    return id;
}

void AdMediation::RemoveListener(int id) {
    initialized_.erase(id);
    ads_.erase(id);
}

void AdMediation::RaiseInitialized(bool success) {
    std::map<int, std::function<void(bool)>> listeners = initialized_;
    for (auto& [id, listener] : listeners)
        if (listener) listener(success);
}

AdMediation& AdMediation::Current() {
    return current ? *current : Absent();
}

void AdMediation::SetCurrent(AdMediation* mediation) {
    current = mediation;
}

}  // namespace Platform
