/*
 * Polls once a frame for a refused save and shows it as a pop-up on the running scene. With no
 * scene, or a loading layer on it, the look ends before takeNotice is called, so the notice is
 * left for a later frame.
 */
#include "app/SaveNoticePresenter.h"

#include "app/LoadingScene.h"
#include "app/PopupLayer.h"
#include "db/SaveRefusals.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <string>

namespace {
const char* const kKey = "saveNoticePresenter";
int installed = 0;  // the scheduler's target: any address of our own
}  // namespace

void SaveNoticePresenter::install(eng::Scheduler* scheduler) {
    if (!scheduler) return;
    scheduler->schedule([](float) { presentWaiting(eng::Director::getInstance()->getRunningScene()); },
                        &installed, 0.0f, eng::Scheduler::REPEAT_FOREVER, 0.0f, false, kKey);
}

bool SaveNoticePresenter::presentWaiting(eng::Scene* running) {
    if (!running || running->getChildByTag(LoadingScene::TAG_LOADING_LAYER)) return false;
    std::string reason;
    if (!SaveRefusals::takeNotice(reason)) return false;
    std::string text = SaveRefusals::message(reason);
    // The log gets a copy with its line breaks turned to spaces, to stay one line; the pop-up
    // keeps the breaks.
    std::string line = text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    eng::log("Save notice shown: %s", line.c_str());
    return PopupLayer::showOn(running, nullptr, nullptr, POPUP_NOTICE, text) != nullptr;
}
