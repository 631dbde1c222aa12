#include "app/ContactSheet.h"
#include "app/Gallery.h"
#include "app/GameApplication.h"
#include "app/OpenPlace.h"
#include "engine/Runtime.h"

#include <memory>

int main(int argc, char** argv) {
    eng::Runtime::Hooks hooks;
    hooks.extraOptions = {"--contact-sheet", "--gallery", "--open"};
    hooks.check = [](const eng::LaunchOptions& options, std::string& error) {
        auto open = options.extras.find("--open");
        if (open == options.extras.end()) return true;
        OpenPlace place;
        if (!OpenPlace::parse(open->second, place, error)) return false;
        OpenPlace::setRequested(place);
        return true;
    };
    hooks.createApplication = [] { return std::make_unique<GameApplication>(); };
    hooks.command = [](const eng::LaunchOptions& options) {
        auto sheet = options.extras.find("--contact-sheet");
        if (sheet != options.extras.end()) return ContactSheet::write(sheet->second) ? 0 : 1;
        auto gallery = options.extras.find("--gallery");
        if (gallery != options.extras.end()) return Gallery::write(gallery->second);
        return -1;  // play the game
    };
    return eng::Runtime::main(argc, argv, hooks);
}
