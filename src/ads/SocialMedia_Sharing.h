// Shares the game through the Android send intent: a plain-text intent with the store link as its
// text and `name` as its subject, started directly (the system offers it to the apps that take
// plain text). A share that Android refuses is logged and the game goes on.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace haulroad {

template <class T>
class TypeBuilder;

class SocialMedia_Sharing : public Behaviour {
  public:
    static constexpr const char* kTypeName = "SocialMedia_Sharing";
    static void describe(TypeBuilder<SocialMedia_Sharing>& t);

    /// The text of the share: a link to the game's store page. Left empty in the scene, it is the
    /// deployment setting GameplayRateLink (this game's own store page).
    std::string AppstoreLink;
    /// The subject of the share.
    std::string name;

    /// Starts Android's send intent with `name` as subject and AppstoreLink as text.
    void ShareOnAllAppsInstalled();

    void onCreated() override;
};

}  // namespace haulroad
