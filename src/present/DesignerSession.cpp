/*
 * Settles two requests before a frame runs: the start of the chosen level, tried each frame until
 * startLevel() accepts it, and a content reload, done once per asking. A reload either reports its
 * problems and leaves the textures and look alone, or hands both to the window and shows what was
 * restarted.
 */
#include "present/DesignerSession.h"

#include <ostream>

#include "game/ContentReload.h"
#include "platform/services/TerminalText.h"
#include "present/WindowSession.h"

namespace haulroad::present {

void DesignerSession::beforeFrame() {
    // level_ is read only while levelPending_ is set, which the constructor allows only when there
    // is a level.
    if (levelPending_) levelPending_ = !game::startLevel(window_.session(), *level_);
    if (!reloadAsked_) return;
    // Cleared first, so a reload that fails is not repeated until asked for again.
    reloadAsked_ = false;
    reload();
}

void DesignerSession::reload() {
    game::ReloadOutcome r = game::reloadContent(window_.session(), level_);
    DesktopOverlays& overlays = window_.presenter().overlays();
    if (!r.problems.empty()) {
        err_ << "haulroad play: the content was not reloaded; the game runs on with what it had\n";
        printProblems(err_, r.problems);
        overlays.showProblems(
            "The content was not reloaded: the game runs on with what it had. Mend it "
            "and reload again.",
            std::move(r.problems));
        return;
    }
    // A level started by the reload is not started again by a pending start.
    levelPending_ = false;
    window_.presenter().setTextureFiles(std::move(r.textures));
    window_.reloadLook(err_);
    const std::string done = "Content reloaded; " + r.restarted + " starts again";
    err_ << "haulroad play: " << printable(done) << '\n';
    overlays.showToast("Reloaded: " + r.restarted, window_.engine().unscaledTime());
    // Printed before the card below takes the warnings by move.
    printWarnings(err_, r.warnings);
    if (r.warnings.empty()) {
        overlays.clearProblems();
    } else {
        overlays.showProblems("Content reloaded; what check will refuse:", std::move(r.warnings));
    }
}

}  // namespace haulroad::present
