/*
 * Holds the texts of the two help sets and hands out one page by its number. Each set is a table
 * inside its own function, built the first time that function runs and kept until the program
 * ends. The lookup picks a table, checks the number against its size and returns a reference into
 * it, so callers read the shared page without a copy.
 */
#include "tutorial/GuidePage.h"

#include <vector>

namespace {

// A page's place in this list is the number callers pass: 0 is "Your cards", 5 is "Gear and
// revival". Inserting a page shifts the number of each one after it, and GuidePage::BATTLE_PAGES
// has to be changed by hand to match.
const std::vector<GuidePage>& battlePages() {
    static const std::vector<GuidePage> pages = {
        {"Your cards",
         "Your next cards wait in the row at the bottom. Drag a weapon, a shield or food onto one of your "
         "two hands; drag a skill or a tool up onto the room to use it there. A card that does nothing in "
         "this room is dimmed.\n\nThe row fills up again from your deck."},
        {"Trading blows",
         "Tap the monster to strike with what you hold: your attack and your magic. The faster of you "
         "strikes first (at equal speed a coin decides), then the other strikes back.\n\nDefence takes its "
         "number off every attack, magic resistance off every magic. A skill or a card thrown at the monster "
         "takes the place of your blow."},
        {"Your hands",
         "A weapon adds its attack and magic while you hold it, a shield its defence and magic resistance. "
         "Food is eaten when it reaches a hand and heals you.\n\nThrown weapons, rockfalls and breaking "
         "skills wear a weapon or shield down: the big number on its hand slot is the durability left, and "
         "at 0 it breaks."},
        {"Events",
         "Some rooms hold an event instead of a monster: a locked chest, a spider web, a blocked way, a "
         "grail.\n\nThe tool made for it (key, torch, digg, holy water) gets you past without harm and pays "
         "more. Anything else makes you suffer the event."},
        {"Coin and floors",
         "The coin at the top counts the gold picked up in this run: only a clear takes it home.\n\n\"1F\" "
         "is "
         "the floor you are on, the small number under it the stage's last floor; five rooms make a floor. "
         "In a cleared room you have two free moves, then the arrow walks on."},
        {"Gear and revival",
         "Worn gear adds defence and bonuses, and some charges a skill of its own: open the gear bar and use "
         "it when it is full.\n\nAt 0 HP the run ends, unless you pay for its one revival. Dying takes none "
         "of the run's gold home."},
    };
    return pages;
}

// Numbered the same way, from 0 "Weapons and shields" to 4 "Decks and packs", in step with
// CARD_PAGES.
const std::vector<GuidePage>& cardPages() {
    static const std::vector<GuidePage> pages = {
        {"Weapons and shields",
         "Lower left, what it gives while held: swords are attack, the swirl magic (on a shield: defence and "
         "magic resistance).\n\nUpper right, what it does thrown at a monster: its damage. A red \"-N\" "
         "badge "
         "is its wear. In a hand the big number is the durability left."},
        {"Skills",
         "Lower left, what its amount comes from: \"x0.50\" times a stat, or \"+3\" on it; a monster's head "
         "means the monster's stat.\n\nUpper right, what it does (damage, healing, a broken weapon or "
         "shield) "
         "with the amount once the battle knows it, then its effect: turns on the icon, strength under it. "
         "An arrow raises or lowers a stat."},
        {"Tools",
         "A tool gets past the event it is made for: its picture at the upper right, with the charges "
         "left.\n\nHeld in a hand, a tool adds its attack or magic as a weapon does, without wearing "
         "down. A tool is used up at 0 charges."},
        {"Food",
         "Put food in a hand to eat it: the heart at the lower left is the HP it heals.\n\nSome food gives "
         "an effect as well, at the upper right: its icon carries the turns, the number under it the "
         "strength. Food is used up at 0 charges."},
        {"Decks and packs",
         "An adventurer takes four decks into a dungeon: weapons, skills, tools and food, up to four cards "
         "each and twelve cards at least.\n\nPacks from dungeons and the shop bring new cards. Tap a card in "
         "the deck page to read all it does in words."},
    };
    return pages;
}

}  // namespace

const GuidePage& GuidePage::of(bool cardPictures, int page) {
    // Static because a reference to it is returned; an ordinary local would be gone before the
    // caller read it.
    static const GuidePage none("", "");
    // Only the chosen function runs, so asking for one set does not build the other.
    const std::vector<GuidePage>& pages = cardPictures ? cardPages() : battlePages();
    // The sign has to be tested before the cast below, since a negative number turned into size_t
    // becomes a huge index. Page 5 shows how the sets differ: the battle help returns its last
    // page, the card help the blank one.
    if (page < 0 || page >= static_cast<int>(pages.size())) return none;
    return pages[static_cast<size_t>(page)];
}
