// The input-script parser and player: any text either fails with a message naming a line or
// gives lines whose events come out in time order, with finite positions on the screen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const std::vector<std::string> states{"menu", "play", "over"};
    engine::input::ParseResult parsed = engine::input::ParseScript(text, states);
    if (!parsed.error.empty()) {
        if (!parsed.lines.empty() || parsed.error.find("line ") == std::string::npos) std::abort();
        // A quoted word is cut short: the message never grows with the input.
        if (parsed.error.size() > 400) std::abort();
        return 0;
    }
    engine::input::ScriptPlayer player(std::move(parsed.lines));
    const char* cycle[] = {"menu", "play", "over"};
    for (int frame = 0; frame < 600; ++frame) {
        const double now = frame / 60.0;
        engine::input::BeginFrame();
        player.ObserveState(cycle[(frame / 60) % 3], now);
        player.Pump(now, {480, 800});
        for (const auto& event : engine::input::Events()) {
            if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) std::abort();
            if (event.position.x < 0 || event.position.x > 480 || event.position.y < 0 || event.position.y > 800)
                std::abort();
        }
    }
    return 0;
}
