#pragma once

#include <string>

// The words of one help page: a title and a few lines that say what the
// page's picture is about. The battle help (shown before the first battle,
// and from the settings' "Battle Description") explains the room, how blows
// are traded, the hands, events, the coin and floor labels and gear; the
// card help ("Card Description") what each badge and number on a card means.
// BattleGuide lays them on its page picture.
class GuidePage {
public:
    static constexpr int BATTLE_PAGES = 6;
    static constexpr int CARD_PAGES = 5;

    // The page of the battle help (cardPictures false) or of the card help;
    // a page outside the set has an empty title and body.
    static const GuidePage& of(bool cardPictures, int page);

    const std::string& getTitle() const { return title_; }
    const std::string& getBody() const { return body_; }

    GuidePage(std::string title, std::string body) : title_(std::move(title)), body_(std::move(body)) {}

private:
    std::string title_;
    std::string body_;
};
