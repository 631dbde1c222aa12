/*
 * Supplies the talk of package 4 as a constant table, created on the first call and shared by
 * later ones. One package covers several places here, so the offered group alone moves from the
 * pub to the wagon, and the scene is carried by each row's BACKGROUND and not by its TIMING. The
 * groups follow the order of play: 17 rows for the offer, 2 during progress, 7 in battle and 10 on
 * completion. The rows go under the same table name as the other talk chunks, which makes the ID
 * ranges a matter shared between them.
 */
#include "db/seed/SeedRows.h"

// Talk lines, chunk 4: package 4, Trap (the pub, the wagon, Blue-cairn City).
// clang-format off
const SeedTable& seed::TB_TALK_4() {
    // IDs run from 130 to 168 but skip 136, 150 and 162, so the 36 rows can't be counted from the
    // first and last ID, and code must not expect the next line at ID + 1. The range starts above
    // 121, where chunk 3 ends, and stops below 170, where chunk 5 begins. A new row needs an
    // unused number that also fits its place in the conversation: 150 would fall between the
    // progress row 149 and the battle row 151, so its TIMING would decide which of the two groups
    // it joins.
    static const SeedTable table("TB_TALK",
        {"ID", "TALK", "CHARACTER_ID", "SEL_POSITION", "BACKGROUND", "SEL_FACE", "PACKAGE_ID", "TIMING"},
        {
            // offered
            {130, "Three days later a letter reached the pub. It bore no seal at all.", 6974, 1, "talk/bg_pub.png", 0, 4, 0},
            {131, "'The Prince is held in Blue-cairn City, in the old tax house. Come alone.' It is not signed.", 20, 2, "talk/bg_pub.png", 3, 4, 0},
            {132, "Not signed, not sealed, and it asks me to come alone. That smells like a trap.", 6914, 0, "talk/bg_pub.png", 0, 4, 0},
            {133, "I know. But if there is even a small chance that he is there, I cannot ignore it.", 20, 2, "talk/bg_pub.png", 3, 4, 0},
            {134, "Don't go! He's not there. I... I just know he isn't!", 21, 0, "talk/bg_pub.png", 3, 4, 0},
            {135, "You again? You've been following me like a shadow since the milestone.", 6914, 0, "talk/bg_pub.png", 0, 4, 0},
            {137, "If it's a trap, I'll spring it and see who comes running. Kid, stay here with the old gentleman.", 6914, 0, "talk/bg_pub.png", 0, 4, 0},
            {138, "No way. If you're going, I'm going. Somebody has to watch your back.", 21, 0, "talk/bg_pub.png", 3, 4, 0},
            {139, "Nothing anyone said could change the boy's mind, so in the end all three set out for Blue-cairn City.", 6974, 1, "talk/bg_wagon.png", 0, 4, 0},
            {140, "Blue-cairn? Climb aboard. Mind the cabbages, they're for the market.", 24, 2, "talk/bg_wagon.png", 0, 4, 0},
            {141, "Do you drive to the city often?", 6914, 0, "talk/bg_wagon.png", 0, 4, 0},
            {142, "Every week. Lately the guards there have new faces. Nobody knows where they came from.", 24, 2, "talk/bg_wagon.png", 0, 4, 0},
            {143, "Fresh cabbages! Best in the valley!", 23, 2, "talk/bg_wagon.png", 0, 4, 0},
            {144, "New guards, an unsigned letter... Adventurer, keep your blade loose in its sheath.", 20, 2, "talk/bg_wagon.png", 3, 4, 0},
            {145, "It's been loose since we left.", 6914, 0, "talk/bg_wagon.png", 0, 4, 0},
            {146, "The boy held on to the side of the wagon, quiet for once, watching the city walls grow closer.", 6974, 1, "talk/bg_wagon.png", 0, 4, 0},
            {147, "As the gates of Blue-cairn City closed behind them, the guards on the walls began to smile.", 6974, 1, "talk/bg_wagon.png", 0, 4, 0},
            // in progress
            {148, "The city is full of false guards. Have you found the tax house?", 20, 2, "talk/bg_town.png", 3, 4, 1},
            {149, "Not yet. Every street I take, more of them come.", 6914, 0, "talk/bg_town.png", 0, 4, 1},
            // in battle: the last room of the stage ending in 4
            {151, "Welcome to the tax house, hero. There's no Prince here. There never was.", 33, 2, "talk/bg_dungeon.png", 0, 4, 16},
            {152, "I know. Whoever wrote that letter wanted me out of the way. Why?", 6914, 0, "talk/bg_dungeon.png", 0, 4, 16},
            {153, "To keep your hands busy, of course. While you fought our guards, the Master's men took what he really wanted.", 33, 2, "talk/bg_dungeon.png", 0, 4, 16},
            {154, "...The boy. You took the boy!", 6914, 0, "talk/bg_dungeon.png", 0, 4, 16},
            {155, "The boy? Ha! Ask your old friend who that 'boy' really is.", 33, 2, "talk/bg_dungeon.png", 0, 4, 16},
            {156, "Hold the door! Don't let the hero out!", 22, 2, "talk/bg_dungeon.png", 0, 4, 16},
            {157, "Nobody holds this door. Out of my way!", 6914, 0, "talk/bg_dungeon.png", 0, 4, 16},
            // complete, before the reward
            {158, "The robbers are beaten, but the boy is gone. They took him in the middle of the fight.", 6914, 0, "talk/bg_town.png", 0, 4, 2},
            {159, "It is my fault. I should have seen it from the first day, at the milestone...", 20, 2, "talk/bg_town.png", 3, 4, 2},
            {160, "Seen what?", 6914, 0, "talk/bg_town.png", 0, 4, 2},
            {161, "The way he holds his head. His eyes, the eyes of his mother. That boy is the Prince.", 20, 2, "talk/bg_town.png", 3, 4, 2},
            {163, "The Prince? Then he escaped from Bargle once already, and hid among common folk...", 6914, 0, "talk/bg_town.png", 0, 4, 2},
            {164, "And trusted no one, not even me. Bargle was one of us, after all. Whom could the boy trust?", 20, 2, "talk/bg_town.png", 3, 4, 2},
            {165, "The old gentleman sat down on the steps of the tax house and did not speak for a long while.", 6974, 1, "talk/bg_town.png", 0, 4, 2},
            {166, "Bargle had the boy again, and this time he would not let him slip away.", 6974, 1, "talk/bg_town.png", 0, 4, 2},
            {167, "Then we'll take him back. Where would Bargle go?", 6914, 0, "talk/bg_town.png", 0, 4, 2},
            {168, "East, to Crash Hold. The whole road is in chaos. Lizardmen have come down from the swamps.", 20, 2, "talk/bg_town.png", 3, 4, 2},
        });
    // Later calls skip the construction and reach this line directly, so they return the same
    // object as the first call. Since C++11 the language also makes concurrent first calls wait
    // until one of them has finished building the table. Character 21 stands at position 0 in rows
    // 134 and 138, though at 2 throughout chunk 3: SEL_POSITION belongs to the row, not to the
    // character.
    return table;
}
// clang-format on
