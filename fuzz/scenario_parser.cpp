// Fuzz target: the scenario parser answers any text with steps or located errors; it never crashes,
// and every step it accepts can be written back as text (the runner narrates steps that way).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace scenario = haulroad::scenario;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const scenario::ParsedScenario parsed = scenario::parseScenario(text, "fuzz.scn");
    for (const scenario::Step& step : parsed.steps) (void)scenario::formatStep(step.action);
    return 0;
}
