#pragma once

#include "engine/Texture.h"

#include <SDL.h>

#include <map>

// The plain SDL loop's own copy of each picture the benchmarks draw beside the
// engine: the very pixels the engine draws from (the resampled copy where it
// uses one), made once and destroyed with the loop.
class PlainPictures {
public:
    explicit PlainPictures(SDL_Renderer* sdl) : sdl_(sdl) {}
    ~PlainPictures() {
        for (auto& [k, t] : made_) SDL_DestroyTexture(t);
    }
    PlainPictures(const PlainPictures&) = delete;
    PlainPictures& operator=(const PlainPictures&) = delete;

    SDL_Texture* get(eng::Texture* texture, float pictureScale) {
        auto it = made_.find(texture);
        if (it != made_.end()) return it->second;
        SDL_Surface* source = texture->getSurface();
        if (pictureScale < 0.95f && texture->hasScaledSurface(pictureScale))
            source = texture->getScaledSurface(pictureScale);
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, source);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        made_[texture] = t;
        return t;
    }

private:
    SDL_Renderer* sdl_;
    std::map<eng::Texture*, SDL_Texture*> made_;
};
