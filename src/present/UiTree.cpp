#include "present/UiTree.h"

#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/UiImage.h"
#include "platform/engine/UiText.h"

namespace haulroad::present {
namespace {

bool hasWidget(const SceneObject& o) {
    if (!o.activeSelf()) return false;
    if (o.component<UiText>() || o.component<UiButton>() || o.component<UiImage>()) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (hasWidget(*o.child(i))) return true;
    }
    return false;
}

// The caption a button shows: the first active text under it, else its name.
std::string buttonCaption(const SceneObject& o) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        if (!c.activeSelf()) continue;
        if (UiText* t = c.component<UiText>(); t && t->enabled() && !t->text().empty()) return t->text();
        std::string inner = buttonCaption(c);
        if (!inner.empty() && inner != UiTree::humanName(c.name())) return inner;
    }
    return UiTree::humanName(o.name());
}

bool lockShowing(const SceneObject& o) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject& c = *o.child(i);
        if (c.activeSelf() && c.name().find("Lock") != std::string::npos) return true;
    }
    return false;
}

std::optional<UiRect::Box> rectOf(const SceneObject& o) {
    // The rects are fractions of their parents now; this automatic layout does not read them.
    (void)o;
    return std::nullopt;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string UiTree::humanName(const std::string& name) {
    std::string base = name;
    for (const char* tail : {"Button", "Pannel", "Panel"}) {
        if (endsWith(base, tail)) {
            base.resize(base.size() - std::string(tail).size());
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const auto c = static_cast<unsigned char>(base[i]);
        const auto prev = i > 0 ? static_cast<unsigned char>(base[i - 1]) : 0;
        const bool wordStart = i > 0 && ((std::isupper(c) && std::islower(prev)) ||
                                         (std::isdigit(c) && std::isalpha(prev)) || (c == '_'));
        if (wordStart && !out.empty() && out.back() != ' ') out += ' ';
        if (c == '_' || c == '-') continue;
        out += static_cast<char>(c);
    }
    return out.empty() ? name : out;
}

void UiTree::collect(const Engine& engine) {
    panels_.clear();
    for (const auto& root : engine.sceneRoots()) collectRoot(*root);
    for (const auto& root : engine.persistentRoots()) collectRoot(*root);
}

void UiTree::collectRoot(const SceneObject& root) {
    if (!root.activeSelf() || root.isDestroyed()) return;
    // Widgets on the root itself, or directly under it, form one panel named after the root.
    UiPanel loose{&root, humanName(root.name()), {}, rectOf(root)};
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const SceneObject& group = *root.child(i);
        if (!hasWidget(group)) continue;
        const bool isWidget =
            group.component<UiText>() || group.component<UiButton>() || group.component<UiImage>();
        if (isWidget) {
            addWidgets(group, loose, 0);
            continue;
        }
        UiPanel panel{&group, humanName(group.name()), {}, rectOf(group)};
        for (std::size_t k = 0; k < group.childCount(); ++k) addWidgets(*group.child(k), panel, 0);
        if (!panel.widgets.empty()) panels_.push_back(std::move(panel));
    }
    if (!loose.widgets.empty()) panels_.push_back(std::move(loose));
}

void UiTree::addWidgets(const SceneObject& o, UiPanel& panel, int depth) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    if (UiButton* b = o.component<UiButton>(); b) {
        UiWidget w;
        w.kind = UiWidget::Kind::Button;
        w.object = &o;
        w.label = buttonCaption(o);
        w.button.reset(b);
        w.enabled = b->enabled() && b->interactable;
        w.locked = lockShowing(o);
        w.depth = depth;
        w.rect = rectOf(o);
        panel.widgets.push_back(std::move(w));
        return;  // a button's children are its caption and overlays, not widgets of their own
    }
    if (UiText* t = o.component<UiText>(); t && t->enabled() && !t->text().empty()) {
        panel.widgets.push_back({UiWidget::Kind::Text, &o, t->text(), {}, true, false, depth, rectOf(o)});
    } else if (UiImage* img = o.component<UiImage>(); img && img->enabled()) {
        panel.widgets.push_back(
            {UiWidget::Kind::Image, &o, humanName(o.name()), {}, true, false, depth, rectOf(o)});
    } else if (!o.component<UiText>() && !o.component<UiImage>() && o.childCount() > 0 && hasWidget(o)) {
        panel.widgets.push_back(
            {UiWidget::Kind::Section, &o, humanName(o.name()), {}, true, false, depth, {}});
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) addWidgets(*o.child(i), panel, depth + 1);
}

}  // namespace haulroad::present
