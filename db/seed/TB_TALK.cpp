#include "db/seed/SeedRows.h"

const SeedTable* seed::talkChunk(int chunk) {
    switch (chunk) {
        case 0: return &TB_TALK_0();
        case 1: return &TB_TALK_1();
        case 2: return &TB_TALK_2();
        case 3: return &TB_TALK_3();
        case 4: return &TB_TALK_4();
        case 5: return &TB_TALK_5();
        case 6: return &TB_TALK_6();
        case 7: return &TB_TALK_7();
        case 8: return &TB_TALK_8();
        case 9: return &TB_TALK_9();
        case 10: return &TB_TALK_10();
        case 11: return &TB_TALK_11();
        case 12: return &TB_TALK_12();
        default: return nullptr;
    }
}
