/*
 * Separates a window script into plain scenario text and the steps that need a window, then works
 * out where those steps fall among the scenario's own. splitScreenshots lexes the text one line at
 * a time and either keeps the line or turns it into a step or an error. The caller parses the text
 * that is left and hands the line numbers of its steps to placeScreenshots; until then afterStep
 * is 0 and says nothing about order.
 */
#include "present/ScriptWithScreenshots.h"

#include <SDL.h>

#include "app/ScenarioLexer.h"
#include "present/ScreenshotLayout.h"
#include "present/ShotFolder.h"

namespace haulroad::present {
namespace {

bool endsWithPng(const std::string& p) {
    // At least one character must stand before the extension, so ".png" alone is refused. The
    // check also keeps size() - 4 from wrapping below zero.
    if (p.size() < 5) return false;
    std::string tail = p.substr(p.size() - 4);
    // std::tolower is undefined for negative values, hence the cast to unsigned char. "Menu.PNG"
    // passes.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

SplitScript splitScreenshots(std::string_view text, std::string_view scriptName) {
    SplitScript out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        ++lineNo;
        // A line the lexer refuses matches none of the three kinds below and stays in the scenario
        // text, as does one whose first word is quoted.
        const scenario::ScenarioLexer lex(line);
        const bool isShot = lex.ok() && !lex.tokens().empty() && !lex.tokens()[0].quoted &&
                            lex.tokens()[0].text == "screenshot";
        const bool isPointer = lex.ok() && !lex.tokens().empty() && !lex.tokens()[0].quoted &&
                               isPointerStep(lex.tokens()[0].text);
        const bool isKey =
            lex.ok() && !lex.tokens().empty() && !lex.tokens()[0].quoted && lex.tokens()[0].text == "key";
        if (isKey) {
            const std::string where = std::string(scriptName) + ":" + std::to_string(lineNo) + ": ";
            if (lex.tokens().size() != 2) {
                // The line is still blanked when the step is wrong, so the error is told once,
                // here, and the scan goes on to gather later ones.
                out.errors.push_back(where + "key takes one operand, the key's name (key Escape)");
            } else if (SDL_GetScancodeFromName(lex.tokens()[1].text.c_str()) == SDL_SCANCODE_UNKNOWN) {
                out.errors.push_back(where + "key: no key is named '" + lex.tokens()[1].text +
                                     "' (names as SDL spells them: Escape, F3, Up)");
            } else {
                out.screenshots.push_back({lineNo, {}, 0, std::nullopt, lex.tokens()[1].text});
            }
        } else if (isPointer) {
            std::vector<std::string> words;
            for (const auto& t : lex.tokens()) words.push_back(t.text);
            std::string why;
            if (std::optional<PointerStep> step = readPointerStep(words, why)) {
                out.screenshots.push_back({lineNo, {}, 0, *step, {}});
            } else {
                out.errors.push_back(std::string(scriptName) + ":" + std::to_string(lineNo) + ": " + why);
            }
        } else if (isShot) {
            const std::string where = std::string(scriptName) + ":" + std::to_string(lineNo) + ": ";
            if (lex.tokens().size() != 2) {
                out.errors.push_back(where + "screenshot takes one operand, the file to write (FILE.png)");
            } else if (!endsWithPng(lex.tokens()[1].text)) {
                out.errors.push_back(where + "screenshot writes PNG files: the name must end in .png");
            } else if (std::string why = ShotFolder::nameProblem(lex.tokens()[1].text); !why.empty()) {
                out.errors.push_back(where + "screenshot: the name " + why);
            } else {
                out.screenshots.push_back({lineNo, lex.tokens()[1].text, 0, std::nullopt, {}});
            }
        } else {
            out.scenarioText.append(line);
        }
        if (end < text.size()) out.scenarioText.push_back('\n');
        pos = end + 1;
        if (end == text.size()) break;
    }
    return out;
}

void placeScreenshots(std::vector<ScreenshotStep>& shots, const std::vector<int>& stepLines) {
    for (ScreenshotStep& s : shots) {
        int before = 0;
        for (int l : stepLines) before += l < s.line ? 1 : 0;
        s.afterStep = before;
    }
}

}  // namespace haulroad::present
