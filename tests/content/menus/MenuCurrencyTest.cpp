// The menu scene's top bar shows the player's wallet, and a reward's icons fly into it: the amount
// is held back when they start and counts up to the wallet as they land, while the icons' camera
// and screen image are on only during the flight. The amounts follow the selected language's
// number format, with glyphs the font has.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Utf8.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/render/Camera.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationFunctions.h"
#include "presentation/effects/CoinParticleController.h"
#include "presentation/effects/CurrencyParticleView.h"
#include "presentation/effects/MenuCurrencyParticles.h"
#include "profile/PlayerProfile.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/MenuManager.h"
#include "ui/menus/WalletAmountsDisplay.h"

namespace {

using namespace Pellucor::Quarnvane;

class MenuCurrencyTest : public ::testing::Test {
protected:
    MenuCurrencyTest() {
        wallet = &DVAssets::PlayerProfile()->inventory()->wallet;
        scene = Content::Menus::BuildMenuScene();
        scene.menuManager->ChangeScreen(UI::MenuScreen::MainMenu);  // the top bar shows
        view = scene.currencyParticles->GetComponent<CurrencyParticleView>();
    }
    ~MenuCurrencyTest() override { Engine::Destroy(scene.root); }

    static std::string Shown(long long amount) {
        return Localization::LocalizationFunctions::FormatNumber(static_cast<int>(amount));
    }
    std::string CoinsText() const { return scene.walletAmounts->coinsText->text(); }
    std::string GemsText() const { return scene.walletAmounts->gemsText->text(); }
    bool ViewOn() const { return view->particleCamera->enabled() && view->screenImage->enabled(); }

    TestSupport::TestWorld world{{.tag = "qv-menu-currency"}};
    Wallet* wallet = nullptr;
    Content::Menus::MenuScene scene;
    CurrencyParticleView* view = nullptr;
};

TEST_F(MenuCurrencyTest, TheTopBarShowsTheWalletAndARewardCountsUpAsItsIconsLand) {
    ASSERT_EQ(MenuCurrencyParticles::instance, scene.currencyParticles);
    wallet->GainCurrency(1250, 40, 0, "test", true);
    EXPECT_EQ(CoinsText(), Shown(wallet->gold)) << "the wallet channel shows the new amounts";
    EXPECT_EQ(GemsText(), Shown(wallet->gems));
    world.runtime->RunFrames(2);
    EXPECT_FALSE(ViewOn()) << "nothing flies";

    // The store pays 300 gold: the wallet has it, the counter starts from before.
    const int before = wallet->gold;
    wallet->GainGold(300, "test");
    MenuCurrencyParticles::instance->PlayCoinsEffect(300, Engine::Vector3{540, 900, 0}, false, 0.0f, {});
    EXPECT_EQ(CoinsText(), Shown(before));
    std::vector<long long> seen;
    CoinParticleController* coins = scene.currencyParticles->coinParticles;
    for (int frame = 0; frame < 60 * 8 && coins->isPlaying; ++frame) {
        world.runtime->RunFrames(1);
        seen.push_back(scene.walletAmounts->Shown(Currency::GOLD));
        if (frame == 10) {
            EXPECT_TRUE(ViewOn()) << "the icons are drawn while they fly";
        }
    }
    ASSERT_FALSE(coins->isPlaying) << "the icons arrive";
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.front(), before + 300);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only counts up";
    EXPECT_GT(std::adjacent_find(seen.begin(), seen.end(), std::not_equal_to<>()), seen.begin())
        << "in steps, not at once";
    EXPECT_EQ(seen.back(), before + 300);
    EXPECT_EQ(CoinsText(), Shown(wallet->gold));
    world.runtime->RunFrames(1);
    EXPECT_FALSE(ViewOn());

    // Gems after a delay: held back at once, still held while waiting.
    const int gems = wallet->gems;
    wallet->GainGems(25, "test");
    MenuCurrencyParticles::instance->PlayGemsEffect(25, Engine::Vector3{540, 900, 0}, true, 0.5f, {});
    EXPECT_EQ(GemsText(), Shown(gems));
    world.runtime->RunFrames(20);
    EXPECT_EQ(GemsText(), Shown(gems));
}

// A language chosen while the menus show rewrites the amounts in its own format: the groups of
// digits as that language writes them, in every language of the string table.
TEST_F(MenuCurrencyTest, TheAmountsAreWrittenInTheSelectedLanguage) {
    using Engine::LocalizationSystem;
    LocalizationSystem::Reset();
    LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
    wallet->GainCurrency(48250 - wallet->gold, 0, 0, "test", true);
    ASSERT_EQ(wallet->gold, 48250);
    struct Case {
        const char* code;
        const char* text;
    };
    // U+00A0 (no-break space) and U+202F (narrow no-break space) group the digits in some.
    const Case cases[] = {{"de", "48.250"}, {"it", "48.250"},      {"ja", "48,250"},
                          {"ko", "48,250"}, {"pt", "48.250"},      {"ru", "48\u00a0250"},
                          {"es", "48.250"}, {"sv", "48\u00a0250"}, {"fr", "48\u202f250"},
                          {"en", "48,250"}};
    ASSERT_EQ(LocalizationSystem::AvailableLocales().size(), std::size(cases)) << "a case per language";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(LocalizationSystem::SetSelectedLocale(c.code));
        EXPECT_EQ(CoinsText(), c.text);
        for (char32_t codePoint : Engine::Utf8::Decode(CoinsText()))
            EXPECT_GE(Engine::FontLibrary::Default().FamilyFor(codePoint), 0)
                << "U+" << std::hex << +codePoint;
    }
    LocalizationSystem::Reset();
}

}  // namespace
