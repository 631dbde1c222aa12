#pragma once

// The keys of the flags the game keeps in the settings store beside the
// save, each written here once: which tutorial is done, whether a save reset
// was asked for, and the town lesson's gift and first clear. The switches
// have theirs in SettingOption, the ads counts theirs in AdsManager.
struct SettingsKeys {
    static constexpr const char* GAME_TUTORIAL =
        "GAME_TUTORIAL";                               // battle tutorial done: the first scene is the town
    static constexpr const char* INIT_DB = "INIT_DB";  // a save reset is asked for (default true)
    static constexpr const char* MAIN_TUTORIAL =
        "MAIN_TUTORIAL";  // town tour done (false resets the save at launch)
    static constexpr const char* FIRST_CLEAR =
        "FIRST_CLEAR";  // the guide quest complete, its reward not collected
    static constexpr const char* FIRST_GIFT = "FIRST_GIFT";  // the town lesson's gift was given
};
