/*
 * Reads a fighter's present hit points and stat totals and hands them, with its stat node and
 * layout, to StatDisplay. The four stat updates share one path, which sets the number before it
 * updates the area the stat belongs to.
 */
#include "battle/ShownCharacter.h"

#include "app/GameManager.h"

#include "engine/Director.h"

float ShownCharacter::battleY(float layoutY) {
    float screenHeight = eng::Director::getInstance()->getWinSize().height;
    // Shifts a height laid out for a 1920-high screen: with a window 2000 high, layoutY 100 and a
    // getRivisionHeight of 30, the result is 150.
    return screenHeight - 1920 + layoutY -
           static_cast<float>(GameManager::getInstance()->getRivisionHeight());
}

void ShownCharacter::updateLabelHp() const {
    StatDisplay::updateHp(getStatNode(), getHp());
}

void ShownCharacter::updateLabelDef() const {
    showStat(CHARACTER_TAG_ICON_DEF, CHARACTER_TAG_LABEL_DEF, getTotalDef(), true);
}

void ShownCharacter::updateLabelMrg() const {
    showStat(CHARACTER_TAG_ICON_MRG, CHARACTER_TAG_LABEL_MRG, getTotalMrg(), true);
}

void ShownCharacter::updateLabelAtk() const {
    showStat(CHARACTER_TAG_ICON_ATK, CHARACTER_TAG_LABEL_ATK, getTotalAtk(), false);
}

void ShownCharacter::updateLabelMgc() const {
    showStat(CHARACTER_TAG_ICON_MGC, CHARACTER_TAG_LABEL_MGC, getTotalMgc(), false);
}

void ShownCharacter::showStat(int iconTag, int labelTag, int total, bool topArea) const {
    StatDisplay::updateStat(getStatNode(), iconTag, labelTag, total);
    // DEF and MRG pass true, ATK and MGC false, so only the area holding the changed number is
    // updated.
    if (topArea) {
        updateTopArea();
    } else {
        updateBotArea();
    }
}

void ShownCharacter::updateBotArea() const {
    StatDisplay::updateBotArea(getStatNode(), getStatLayout());
}

void ShownCharacter::updateTopArea() const {
    StatDisplay::updateTopArea(getStatNode(), getStatLayout());
}

void ShownCharacter::statUpdateAction(int tag, int delta) {
    StatDisplay::floatingNumber(getStatNode(), tag, delta, getStatLayout());
}
