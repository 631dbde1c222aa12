/*
 * Assembles the dialogue of package 7, the longest of these talk chunks, and lends it to callers
 * as one constant table. Its 42 rows pass through the usual four timings, with 24 of them spent on
 * the offer. Many speakers take part, and one may talk for several rows running, so neither the
 * speaker nor the side of the screen can be worked out by simple alternation; both are stated in
 * every row. The first call does the building, and the result is kept for the rest of the run.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 7: package 7, Attack the fortress (Britol Canyon).
// clang-format off
const SeedTable& seed::TB_TALK_7() {
    // IDs 240 to 281 have no gap: TIMING 0 ends at 263, 1 at 266, 16 at 272 and 2 at 281. The
    // picture changes and then changes back within the offer: town up to 257, wagon for 258 to
    // 260, town again from 261. Grouping rows by background would therefore tear the scene apart.
    // Character 10 has face 4 in each of his rows and stands at position 0, except in the battle
    // row 269, where he is at 2, so copying one of his other rows into the fight would bring the
    // wrong side along.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {240, "Word of the Prince spread among those still loyal to the crown. By dawn a small army stood at Britol Canyon.", 6974, 1, "talk/bg_town.png", 0, 7, 0},
            {241, "Soldiers of King's Hold, reporting. We heard the Prince lives, and that a traitor holds him.", 30, 2, "talk/bg_town.png", 0, 7, 0},
            {242, "You came. I feared no one would answer an old tutor's letters.", 20, 2, "talk/bg_town.png", 3, 7, 0},
            {243, "Ha! Look who's leading armies now. When I trained you, you tripped over your own axe.", 10, 0, "talk/bg_town.png", 4, 7, 0},
            {244, "Old man! What are you doing here?", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {245, "The pub said my student was chasing a wizard across the whole valley. I couldn't miss that.", 10, 0, "talk/bg_town.png", 4, 7, 0},
            {246, "The fortress sat at the end of the canyon: one road in, and a golem on every bend.", 6974, 1, "talk/bg_town.png", 0, 7, 0},
            {247, "Then we go one bend at a time.", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {248, "The soldiers will hold the canyon mouth so that nothing gets out. The fortress itself is yours to take.", 20, 2, "talk/bg_town.png", 3, 7, 0},
            {249, "Remember what I taught you. Golems are slow. Hit first, hit hard, and mind your weapon on the stone.", 10, 0, "talk/bg_town.png", 4, 7, 0},
            {250, "Mind my weapon?", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {251, "Their hearts are made of stone and iron. Every blow you land grinds your blade down. Carry a spare.", 10, 0, "talk/bg_town.png", 4, 7, 0},
            {252, "Captain, the scouts are back! Golems, at least a dozen!", 22, 2, "talk/bg_town.png", 0, 7, 0},
            {253, "A dozen golems and one wizard. I've had worse mornings.", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {254, "Above the canyon walls, thin black smoke rose from the fortress towers.", 6974, 1, "talk/bg_town.png", 0, 7, 0},
            {255, "He's burning his papers. He knows we're coming.", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {256, "Let him know. Let him be afraid, for once.", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            {257, "That's the spirit! Now go, before I get jealous and charge in myself.", 10, 0, "talk/bg_town.png", 4, 7, 0},
            {258, "I brought the supplies you asked for. Bread, bandages and a barrel of something that smells strong.", 24, 2, "talk/bg_wagon.png", 0, 7, 0},
            {259, "That barrel is mine.", 10, 0, "talk/bg_wagon.png", 4, 7, 0},
            {260, "Keep the bread coming. I'll be hungry when this is over.", 6914, 0, "talk/bg_wagon.png", 0, 7, 0},
            {261, "For the Prince!", 30, 2, "talk/bg_town.png", 0, 7, 0},
            {262, "For the crown! For King's Hold!", 23, 2, "talk/bg_town.png", 0, 7, 0},
            {263, "For the boy who trusted nobody. Let's show him he can trust us.", 6914, 0, "talk/bg_town.png", 0, 7, 0},
            // in progress
            {264, "The canyon mouth is holding. How goes the fortress?", 31, 2, "talk/bg_town.png", 0, 7, 1},
            {265, "Slowly. These golems hit like falling walls.", 6914, 0, "talk/bg_town.png", 0, 7, 1},
            {266, "Then don't stand where the walls fall!", 10, 0, "talk/bg_town.png", 4, 7, 1},
            // in battle: the last room of the stage ending in 4
            {267, "At the fortress gate, a golem twice the size of the others woke with a sound like a landslide.", 6974, 1, "talk/bg_dungeon.png", 0, 7, 16},
            {268, "That's the biggest one yet...", 6914, 0, "talk/bg_dungeon.png", 0, 7, 16},
            {269, "Big means slow! Hit it before it moves!", 10, 2, "talk/bg_dungeon.png", 4, 7, 16},
            {270, "GRRRROOOOOMMM...", 150, 2, "talk/bg_dungeon.png", 0, 7, 16},
            {271, "Somewhere above, a window slammed shut, and a black figure ran along the wall toward the far tower.", 6974, 1, "talk/bg_dungeon.png", 0, 7, 16},
            {272, "Bargle! Don't you run away again!", 6914, 0, "talk/bg_dungeon.png", 0, 7, 16},
            // complete, before the reward
            {273, "The golem is rubble and the fortress is ours. But Bargle escaped through the far tower.", 6914, 0, "talk/bg_town.png", 0, 7, 2},
            {274, "In the dungeon the soldiers found a row of cells. The straw in one of them was still warm.", 6974, 1, "talk/bg_town.png", 0, 7, 2},
            {275, "He was here this morning... We were so close.", 6914, 0, "talk/bg_town.png", 0, 7, 2},
            {276, "Close is something. Yesterday you didn't even know which canyon to climb.", 10, 0, "talk/bg_town.png", 4, 7, 2},
            {277, "In the ashes of Bargle's study lay one unburned page: a tide chart of Patrol Port, with one night circled in red.", 6974, 1, "talk/bg_town.png", 0, 7, 2},
            {278, "He's going to sail from Patrol Port, on the night of the new moon.", 6914, 0, "talk/bg_town.png", 0, 7, 2},
            {279, "The new moon is in three days. He means to cross the sea before anyone can stop him.", 6914, 0, "talk/bg_town.png", 0, 7, 2},
            {280, "Then get going, student! I'll follow with the soldiers as fast as my old knees allow.", 10, 0, "talk/bg_town.png", 4, 7, 2},
            {281, "Three days. That's enough.", 6914, 0, "talk/bg_town.png", 0, 7, 2},
        });
    // What leaves the function is a reference to the one static table, not a fresh set of 42 rows.
    // Binding it to a const reference avoids a copy at the call site. A long speech is split into
    // rows of its own, as with 278 and 279, both spoken by 6914 with the same position, picture
    // and timing; only their IDs keep the two halves in order. Renumbering one of them can reverse
    // what is said.
    return table;
}
// clang-format on
