// The menu framework's costs, headless: one screen change over a canvas of 50 panels with the
// garage door taking the request (the visibility rule of every panel, the door's decision and one
// step of its motion), and one layout of the menu canvas with 200 elements after its size changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/MenuVisibility.h"

namespace {

using namespace Pellucor::Quarnvane;
using UI::MenuScreen;

// Times two menu operations without a window: a screen change seen by 50 panels and the door, and
// a canvas layout after a change of size. Both build their object tree and run one frame before
// the loop, so construction is not timed. Each loop flips a flag to alternate between two targets,
// because repeating the same screen or size would leave little or nothing to change. The screen
// benchmark makes the door's calls and the manager's change directly, in sequence, instead of
// running frames until the door has finished moving.
void BM_ScreenChangeWith50PanelsAndTheDoor(benchmark::State& state) {
    Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
    auto* canvas = Engine::RectTransform::Create("MenuCanvas");
    // The canvas stays inactive while the tree is built, so the panels, the door and the manager
    // become active together once their fields are filled in.
    canvas->gameObject()->SetActive(false);
    const MenuScreen screens[] = {MenuScreen::MainMenu, MenuScreen::Store, MenuScreen::Garage,
                                  MenuScreen::InAllMainMenuScreens, MenuScreen::Leaderboard};
    for (int i = 0; i < 50; ++i) {
        auto* panel = Content::Menus::Fill("Panel" + std::to_string(i), canvas);
        Content::Menus::Solid(panel, Content::Menus::Palette::panel);
        panel->gameObject()->AddComponent<Engine::CanvasGroup>();
        auto* visibility = panel->gameObject()->AddComponent<UI::MenuVisibility>();
        // The five screens are dealt out in turn, ten panels to each: panel 7 gets index 7 % 5 =
        // 2, Garage.
        visibility->menuScreen = screens[i % 5];
        visibility->alsoShownAtScreen = {MenuScreen::Events};
    }
    auto* door = Content::Menus::Fill("Door", canvas)->gameObject()->AddComponent<UI::GarageDoor>();
    door->image = Content::Menus::Fill("Curtain", door->transform());
    auto* manager = canvas->gameObject()->AddComponent<UI::MenuManager>();
    canvas->gameObject()->SetActive(true);
    runtime.RunFrames(1);
    // The door is told the starting screen, so the first request, for the store, is a real change
    // from the main menu.
    door->OnMenuDidChange(MenuScreen::MainMenu);
    bool toStore = true;
    for (auto _ : state) {
        const MenuScreen next = toStore ? MenuScreen::Store : MenuScreen::Garage;
        door->GoToMenu(next);
        // A single update gives the one step of motion. The screen is then changed at once,
        // without waiting for the door to close.
        door->Update();
        manager->ChangeScreen(next);
        door->OnMenuDidChange(next);
        // The state is forced back to Open so that the next iteration's request meets the door in
        // the same state as this one did.
        door->setState(UI::GarageDoor::State::Open);
        toStore = !toStore;
    }
    // The figure is written by hand and has to follow the loop bound above if that changes.
    state.counters["panels"] = 50;
}
BENCHMARK(BM_ScreenChangeWith50PanelsAndTheDoor)->Unit(benchmark::kMicrosecond);

void BM_MenuCanvasLayoutOf200Elements(benchmark::State& state) {
    Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
    Engine::Screen::SetResolution(1080, 1920);
    auto* canvas = Engine::RectTransform::Create("MenuCanvas");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    // 20 rows of a card, its icon, its label and seven chips: 200 elements.
    for (int row = 0; row < 20; ++row) {
        // Rows start every 0.05 of the canvas height and are 0.045 tall, which leaves a gap of
        // 0.005. The last one, row 19, spans 0.95 to 0.995 and so stays inside.
        const float y0 = static_cast<float>(row) / 20.0f;
        auto* card =
            Content::Menus::Rect("Row" + std::to_string(row), canvas, {0.05f, y0}, {0.95f, y0 + 0.045f});
        Content::Menus::Solid(card, Content::Menus::Palette::panel, true);
        Content::Menus::Solid(Content::Menus::Rect("Icon", card, {0, 0}, {0.1f, 1}),
                              Content::Menus::Palette::accent);
        Content::Menus::Label(Content::Menus::Rect("Name", card, {0.1f, 0}, {0.4f, 1}),
                              "Row " + std::to_string(row), 28);
        for (int chip = 0; chip < 7; ++chip) {
            // Chips start every 0.08 of the card's width and are 0.07 wide, beginning right of the
            // name, which ends at 0.4. Chip 6 spans 0.90 to 0.97.
            const float x0 = 0.42f + 0.08f * static_cast<float>(chip);
            Content::Menus::Solid(
                Content::Menus::Rect("Chip" + std::to_string(chip), card, {x0, 0.2f}, {x0 + 0.07f, 0.8f}),
                Content::Menus::Palette::secondary, true);
        }
    }
    runtime.RunFrames(1);
    bool wide = false;
    for (auto _ : state) {
        // A new screen size moves every stretched rectangle.
        wide = !wide;
        // True selects 1080 by 1920 and false 1170 by 2532, so two consecutive iterations never
        // set the same size. ForceUpdateCanvases then does the layout inside the timed loop
        // instead of leaving it to a later frame.
        canvas->SetSizeDelta(wide ? Engine::Vector2{1080, 1920} : Engine::Vector2{1170, 2532});
        Engine::Canvas::ForceUpdateCanvases();
    }
    state.counters["elements"] = 200;
}
BENCHMARK(BM_MenuCanvasLayoutOf200Elements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
